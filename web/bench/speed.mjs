// The web engines against the native one, measured side by side in one run:
// nodes per second of the native engine and of both web builds (threaded,
// and one-threaded as pages without cross-origin isolation get it) under
// Node, in chromium and in Firefox, over the bench positions at "go
// movetime 1000", best of ROUNDS alternating rounds; how long
// "isready" and "stop" wait during a "go infinite" in each (the worst of
// STOPS tries, timed where the engine runs: in the page for a browser); and
// the page's load to "readyok" and the bytes the server sent for it.
// Prints figures, passes or fails nothing. FIREFOX names Firefox (default
// /usr/bin/firefox-esr); BROWSERS=chromium leaves it out.
import { spawn } from 'node:child_process';
import { join } from 'node:path';

import { serve } from '../server.mjs';
import { launchChromium, nativeEngine, packageDir, pageDir } from '../test/helpers.mjs';
import { commandLine } from '../test/clients/cli.mjs';

// It takes no arguments: only -h or --help.
commandLine(import.meta.url);

// The bench positions (search/BenchPositions.h) as the native engine's
// "bench" prints them: the list the search signature counts.
async function benchPositions() {
  const carrier = await processCarrier(nativeEngine);
  const lines = await carrier.talk('bench', 'info string bench nodes ');
  carrier.close();
  return lines.filter((l) => l.startsWith('info string bench position ')).map((l) => l.slice(l.indexOf(' fen ') + 5));
}
const POSITIONS = await benchPositions();
const ROUNDS = Number(process.env.ROUNDS ?? 3);
const STOPS = Number(process.env.STOPS ?? 5);
const BROWSERS = (process.env.BROWSERS ?? 'chromium,firefox').split(',');

// One round over the positions through `talk(line, prefix)`, which sends a
// line and resolves with the lines up to one starting with the prefix.
async function round(talk) {
  let nodes = 0;
  let ms = 0;
  for (const fen of POSITIONS) {
    await talk('ucinewgame');
    await talk(`position fen ${fen}`);
    await talk('isready', 'readyok');
    const lines = await talk('go movetime 1000', 'bestmove');
    const last = lines.filter((l) => / nodes \d+/.test(l) && / time \d+/.test(l)).at(-1);
    nodes += Number(/ nodes (\d+)/.exec(last)[1]);
    ms += Number(/ time (\d+)/.exec(last)[1]);
  }
  return Math.round((nodes * 1000) / ms);
}

// A line-by-line conversation over any carrier.
function conversation(send) {
  let pending = [];
  let waiting = null;
  const receive = (line) => {
    pending.push(line);
    if (waiting && line.startsWith(waiting.prefix)) {
      const { resolve } = waiting;
      waiting = null;
      const lines = pending;
      pending = [];
      resolve(lines);
    }
  };
  const talk = (line, prefix) => {
    if (!prefix) {
      send(line);
      return Promise.resolve([]);
    }
    const reply = new Promise((resolve) => {
      waiting = { prefix, resolve };
    });
    send(line);
    return reply;
  };
  return { receive, talk };
}

// "isready" and "stop" a second into each of STOPS "go infinite" searches:
// the longest wait for "readyok" and for "bestmove", in milliseconds. Runs
// as it is wherever the engine is (here, or inside a page).
async function latencies(talk, tries) {
  let ready = 0;
  let stop = 0;
  for (let i = 0; i < tries; ++i) {
    await talk('position startpos');
    await talk('isready', 'readyok');
    await talk('go infinite');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    let at = performance.now();
    await talk('isready', 'readyok');
    ready = Math.max(ready, performance.now() - at);
    at = performance.now();
    await talk('stop', 'bestmove');
    stop = Math.max(stop, performance.now() - at);
  }
  return { ready, stop };
}

// An engine as a child process: the native one, or the package's UCI
// commands under Node (timed from outside, as a GUI sees them: inside Node's
// process the one-threaded engine holds the event loop that would time it).
async function processCarrier(file, args = []) {
  const child = spawn(file, args, { stdio: ['pipe', 'pipe', 'ignore'] });
  const { receive, talk } = conversation((line) => child.stdin.write(`${line}\n`));
  let partial = '';
  child.stdout.setEncoding('utf8');
  child.stdout.on('data', (chunk) => {
    const parts = (partial + chunk).split('\n');
    partial = parts.pop();
    parts.forEach(receive);
  });
  await talk('isready', 'readyok');
  return { talk, latencies: (tries) => latencies(talk, tries), close: () => child.stdin.end('quit\n') };
}

// The Worker lives in the page; each line goes there and its answer comes
// back. The page's isolation decides the build, as for any page.
async function browserCarrier(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  const isolated = await page.evaluate(() => crossOriginIsolated);
  await page.evaluate((source) => {
    const worker = new Worker('morvane/morvane.js');
    const pending = [];
    let waiting = null;
    worker.onmessage = (event) => {
      pending.push(event.data);
      if (waiting && event.data.startsWith(waiting.prefix)) {
        const { resolve } = waiting;
        waiting = null;
        resolve(pending.splice(0));
      }
    };
    window.talk = (line, prefix) =>
      new Promise((resolve) => {
        if (prefix) waiting = { prefix, resolve };
        worker.postMessage(line);
        if (!prefix) resolve([]);
      });
    window.latencies = eval(`(${source})`);
  }, latencies.toString());
  const talk = (line, prefix) => page.evaluate((l, p) => window.talk(l, p), line, prefix);
  return {
    isolated,
    talk,
    latencies: (tries) => page.evaluate((n) => window.latencies(window.talk, n), tries),
    close: async () => {
      await page.evaluate(() => window.talk('quit'));
      await page.close();
    },
  };
}

// Firefox over WebDriver BiDi, with a profile of puppeteer's that keeps it
// off the network.
async function launchFirefox() {
  const { default: puppeteer } = await import('puppeteer-core');
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    extraPrefsFirefox: {
      'app.update.enabled': false,
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'network.captive-portal-service.enabled': false,
      'network.connectivity-service.enabled': false,
      'toolkit.telemetry.enabled': false,
    },
    env: { ...process.env, ...(process.getuid?.() === 0 ? { MOZ_DISABLE_CONTENT_SANDBOX: '1' } : {}) },
  });
}

// Bytes the server writes, counted on its connections.
function countBytes(server) {
  const sockets = new Set();
  server.on('connection', (socket) => sockets.add(socket));
  let closed = 0;
  server.on('connection', (socket) =>
    socket.on('close', () => {
      closed += socket.bytesWritten;
      sockets.delete(socket);
    }),
  );
  return () => closed + [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
}

// The page from a fresh browser context (nothing cached): the engine's
// "readyok" as the page reports it, and the bytes served up to then.
async function pageLoad(browser, site) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const before = site.bytes();
  await page.goto(site.url);
  await page.waitForFunction(() => document.body.dataset.readyMs, { timeout: 60000 });
  const readyMs = Number(await page.evaluate(() => document.body.dataset.readyMs));
  const bytes = site.bytes() - before;
  await context.close();
  return { readyMs, bytes };
}

const isolatedSite = await serve(pageDir);
const bareSite = await serve(pageDir, { isolated: false });
for (const site of [isolatedSite, bareSite]) site.bytes = countBytes(site.server);
const browsers = {};
if (BROWSERS.includes('chromium')) browsers.chromium = await launchChromium();
if (BROWSERS.includes('firefox')) browsers.firefox = await launchFirefox();

const carriers = { native: () => processCarrier(nativeEngine) };
carriers['Node threads'] = () => processCarrier(process.execPath, [join(packageDir, 'bin/morvane.js')]);
carriers['Node single'] = () => processCarrier(process.execPath, [join(packageDir, 'bin/morvane-single.js')]);
for (const [name, browser] of Object.entries(browsers)) {
  carriers[`${name} threads`] = () => browserCarrier(browser, new URL('notices.html', isolatedSite.url).href);
  carriers[`${name} single`] = () => browserCarrier(browser, new URL('notices.html', bareSite.url).href);
}

const best = {};
const waits = {};
for (let r = 0; r < ROUNDS; ++r) {
  // Alternating the order spreads a busy spell of the machine over all.
  const names = Object.keys(carriers);
  for (const name of r % 2 === 0 ? names : names.reverse()) {
    const carrier = await carriers[name]();
    if (carrier.isolated !== undefined && carrier.isolated !== name.endsWith('threads')) {
      throw new Error(`${name}: the page's isolation is ${carrier.isolated}`);
    }
    best[name] = Math.max(best[name] ?? 0, await round(carrier.talk));
    if (r === 0) waits[name] = await carrier.latencies(STOPS);
    await carrier.close();
  }
}
const loads = {};
for (const [name, browser] of Object.entries(browsers)) {
  loads[`${name} threads (isolated page)`] = await pageLoad(browser, isolatedSite);
  loads[`${name} single (page without isolation)`] = await pageLoad(browser, bareSite);
}
for (const browser of Object.values(browsers)) await browser.close();
for (const site of [isolatedSite, bareSite]) site.server.close();

const width = Math.max(...Object.keys(best).map((n) => n.length));
console.log(`nodes per second, ${POSITIONS.length} positions x go movetime 1000, best of ${ROUNDS} rounds;`);
console.log(`the longest wait for "readyok" and "bestmove" a second into "go infinite", of ${STOPS}`);
for (const [name, nps] of Object.entries(best)) {
  const ratio = name === 'native' ? '' : ` ${(nps / best.native).toFixed(2)}x native`;
  const threaded = best[name.replace(/single$/, 'threads')];
  const against = name.endsWith('single') ? `, ${(nps / threaded).toFixed(2)}x threads` : '';
  const { ready, stop } = waits[name];
  console.log(
    `  ${name.padEnd(width)} ${String(nps).padStart(8)}${ratio}${against};` +
      ` isready ${ready.toFixed(1)} ms, stop ${stop.toFixed(1)} ms`,
  );
}
console.log('the page (index.html) from an empty cache: load to "readyok", bytes served');
for (const [name, { readyMs, bytes }] of Object.entries(loads)) {
  console.log(`  ${name}: ${readyMs} ms, ${bytes} bytes`);
}
