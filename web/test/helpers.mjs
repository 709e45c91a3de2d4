// What the web tests share: the project's paths, the native engine driven
// the way scripts/cross-check.sh drives it, and the browsers.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const nativeEngine = process.env.MORVANE_NATIVE ?? join(root, 'build/morvane');
export const packageDir = process.env.MORVANE_PACKAGE ?? join(root, 'build-wasm/package');
export const pageDir = process.env.MORVANE_PAGE ?? join(root, 'dist/web');
export const artifactDir = process.env.MORVANE_ARTIFACTS ?? join(root, 'build-wasm/test-artifacts');

// The fixed commands every build must answer alike.
export const compareCommands = readFileSync(join(root, 'tests/e2e/compare_commands.txt'), 'utf8')
  .split('\n')
  .filter((line) => line !== '');

// Times and speeds aside, and the "currmove" lines a search writes only
// after 1.5 s (so a slower build writes more of them), as scripts/cross-check.sh.
export function normalize(lines) {
  return lines
    .filter((line) => !line.startsWith('info currmove '))
    .map((line) =>
      line
        .replace(/ time \d+/g, ' time T')
        .replace(/ nps \d+/g, ' nps N')
        .replace(/^(Time: +)\d+$/, '$1T')
        .replace(/^(NPS: +)\d+$/, '$1N'),
    );
}

// The native engine's lines for the commands; each "go" is answered with its
// "bestmove" before the next command goes out.
export function runNative(commands) {
  return new Promise((done, fail) => {
    const child = spawn(nativeEngine, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    const lines = [];
    let partial = '';
    let waiting = null;
    let next = 0;
    const sendMore = () => {
      while (waiting === null && next < commands.length) {
        const command = commands[next++];
        child.stdin.write(`${command}\n`);
        if (command.startsWith('go')) waiting = 'bestmove';
      }
      if (next === commands.length && waiting === null) child.stdin.end();
    };
    child.stdout.setEncoding('utf8');
    child.stdout.on('data', (chunk) => {
      const text = partial + chunk;
      const parts = text.split('\n');
      partial = parts.pop();
      for (const line of parts) {
        lines.push(line);
        if (waiting !== null && line.startsWith(waiting)) {
          waiting = null;
          sendMore();
        }
      }
    });
    child.on('error', fail);
    child.on('close', (status) => (status === 0 ? done(lines) : fail(new Error(`native engine: status ${status}`))));
    sendMore();
  });
}

// The browsers the tests run in. Each is found by its setting (CHROMIUM,
// FIREFOX) or on PATH; the sandbox is turned off only for root, where
// chromium cannot start with it.
export const browserNames = ['chromium', 'firefox'];

const BROWSERS = {
  chromium: { setting: 'CHROMIUM', names: ['chromium', 'chromium-browser'], package: 'chromium' },
  firefox: { setting: 'FIREFOX', names: ['firefox-esr', 'firefox'], package: 'firefox-esr' },
};

// Starts one of browserNames headless, with a new profile and none of its
// own network traffic. Puppeteer speaks CDP to chromium and WebDriver BiDi
// to Firefox.
export async function launchBrowser(name) {
  const { default: puppeteer } = await import('puppeteer-core');
  const executablePath = browserPath(name);
  if (name === 'firefox') {
    // Puppeteer makes the profile; these prefs keep Firefox from reaching
    // out (updates, telemetry, safe browsing) on a machine without a network.
    return puppeteer.launch({
      browser: 'firefox',
      executablePath,
      headless: true,
      extraPrefsFirefox: FIREFOX_PREFS,
      env: { ...process.env, ...(process.getuid?.() === 0 ? { MOZ_DISABLE_CONTENT_SANDBOX: '1' } : {}) },
    });
  }
  const profile = mkdtempSync(join(tmpdir(), 'morvane-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath, args, headless: true });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

const FIREFOX_PREFS = {
  'app.update.enabled': false,
  'app.update.auto': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'browser.safebrowsing.downloads.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'extensions.update.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'toolkit.telemetry.enabled': false,
};

export const launchChromium = () => launchBrowser('chromium');

function browserPath(name) {
  const { setting, names, package: debianPackage } = BROWSERS[name];
  if (process.env[setting]) return process.env[setting];
  for (const dir of (process.env.PATH ?? '').split(':')) {
    for (const candidate of names.map((n) => join(dir, n))) {
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error(`no ${name} on PATH (apt-get install ${debianPackage}, or set ${setting})`);
}
