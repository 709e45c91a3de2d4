// The package's examples (web/examples/) as a user runs them, each against a
// copy of the staged package in its node_modules: the page ones served by
// web/server.mjs (a plain page, a Vite build, a webpack and an esbuild
// bundle) and from Vite's dev server, in each browser; the Node one under
// Node, and require(); the declarations under tsc --strict. The package's
// README shows these files byte for byte.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { serve } from '../server.mjs';
import { browserNames, launchBrowser, packageDir, root } from './helpers.mjs';

const examples = join(root, 'web/examples');
const work = join(root, 'build-wasm/examples');
const tools = join(root, 'web/node_modules/.bin');

// A folder of work/ as a user's project: the example's files, the shared
// app, and the package as npm installs it.
function project(name, files = []) {
  const dir = join(work, name);
  mkdirSync(join(dir, 'node_modules'), { recursive: true });
  if (!['node', 'types'].includes(name)) cpSync(join(examples, name), dir, { recursive: true });
  for (const file of files) cpSync(join(examples, file), join(dir, file));
  cpSync(packageDir, join(dir, 'node_modules/morvane'), { recursive: true });
  return dir;
}

// Runs a command line in a project, `npx` being the bundlers of web/'s
// lockfile (never a download).
function run(dir, script) {
  const result = spawnSync('bash', ['-euo', 'pipefail', '-c', `npx() { "$@"; }\n${script}`], {
    cwd: dir,
    encoding: 'utf8',
    timeout: 120000,
    env: { ...process.env, PATH: `${tools}:${process.env.PATH}` },
  });
  assert.equal(result.status, 0, `${script} in ${dir}:\n${result.stdout}\n${result.stderr}`);
  return result.stdout;
}

const readme = readFileSync(join(packageDir, 'README.md'), 'utf8');

test('every code block of the package README is an example file, byte for byte', () => {
  const marked = [...readme.matchAll(/<!-- example: (\S+) -->\n```\w+\n([\s\S]*?)```\n/g)];
  assert.ok(marked.length >= 6, `${marked.length} examples`);
  for (const [, file, text] of marked) assert.equal(text, readFileSync(join(examples, file), 'utf8'), file);
  // Only the headers block is not a program.
  const blocks = readme.match(/^```\w+$/gm);
  assert.equal(blocks.length, marked.length, 'a code block without its example file');
});

let built;

before(() => {
  rmSync(work, { recursive: true, force: true });
  built = {
    plain: project('plain', ['app.js', 'worker.js']),
    vite: project('vite', ['app.js']),
    webpack: project('webpack', ['app.js']),
    esbuild: project('esbuild', ['app.js']),
  };
  for (const name of ['vite', 'webpack', 'esbuild'])
    run(built[name], readFileSync(join(built[name], 'build.sh'), 'utf8'));
  // Vite with nothing inlined, which once lost the engine's files.
  run(built.vite, 'npx vite build --assetsInlineLimit 0 --outDir dist-no-inline');
});

test('the Node example runs as written, and require() gives the same API', () => {
  const dir = project('node', ['node.mjs']);
  const output = run(dir, 'node node.mjs');
  assert.match(output, /^uciok$/m);
  assert.match(output, /^best move [a-h][1-8][a-h][1-8]/m);
  assert.match(output, /^exit status 0$/m);
  writeFileSync(
    join(dir, 'required.cjs'),
    [
      "const { createEngine } = require('morvane');",
      "createEngine().then(async (engine) => { engine.send('uci'); await engine.waitFor('uciok'); console.log('status', await engine.quit()); });",
    ].join('\n'),
  );
  assert.equal(run(dir, 'node required.cjs'), 'status 0\n');
});

test('the declarations pass tsc --strict for import and require, with the examples checked against them', () => {
  const dir = project('types', []);
  cpSync(join(examples, 'app.js'), join(dir, 'app.js'));
  cpSync(join(examples, 'node.mjs'), join(dir, 'node.mjs'));
  writeFileSync(join(dir, 'package.json'), '{ "type": "module", "private": true }\n');
  writeFileSync(
    join(dir, 'use.mts'),
    `import { createEngine, Engine, type EngineOptions } from 'morvane';
const options: EngineOptions = { maxMemoryMB: 512, onError: (line: string) => console.error(line), workerUrl: new URL('https://example.org/morvane.js') };
const engine: Engine = await createEngine(options);
const stop: () => boolean | void = engine.onLine((line: string) => console.log(line.length));
stop();
for await (const line of engine.lines()) if (line === 'uciok') break;
const move: string = await engine.go('depth 3');
const status: number = await engine.quit();
console.log(engine.banner, move, status, await engine.exited, engine instanceof Engine);
// @ts-expect-error: no such option
await createEngine({ threads: 2 });
`,
  );
  writeFileSync(
    join(dir, 'use.cts'),
    `import { createEngine, type Engine } from 'morvane';
export async function best(): Promise<string> {
  const engine: Engine = await createEngine({ maxMemoryMB: 256 });
  return engine.go('depth 3');
}
`,
  );
  writeFileSync(
    join(dir, 'tsconfig.json'),
    JSON.stringify({
      compilerOptions: {
        strict: true,
        noEmit: true,
        allowJs: true,
        checkJs: true,
        module: 'nodenext',
        target: 'es2022',
        lib: ['es2022', 'dom'],
        types: [],
        skipLibCheck: false,
      },
      files: ['use.mts', 'use.cts', 'app.js', 'node.mjs'],
    }),
  );
  run(dir, `node ${join(root, 'web/node_modules/typescript/bin/tsc')} -p tsconfig.json`);
});

// The lines a page logs until the engine has quit (or the Worker has
// answered "bestmove"), with every console error and uncaught error. A page
// that has logged nothing after 10 s is loaded once more, as the package
// README advises for a Worker made by hand (Firefox sometimes leaves one
// stuck making its threads; the API does this itself).
async function pageLines(browser, url, last) {
  const page = await browser.newPage();
  const lines = [];
  const errors = [];
  let done;
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
    else lines.push(message.text());
    if (message.text().startsWith(last)) done();
  });
  page.on('pageerror', (error) => {
    errors.push(error.message);
    done();
  });
  for (let load = 1; ; ++load) {
    const finished = new Promise((resolve) => {
      done = resolve;
    });
    await page.goto(url);
    const silent = setTimeout(() => {
      if (lines.length === 0 && load === 1) done('silent');
    }, 10000);
    const timer = setTimeout(done, 30000);
    const why = await finished;
    clearTimeout(silent);
    clearTimeout(timer);
    if (why !== 'silent') break;
    console.log(`${url}: nothing after 10 s, loaded again`);
  }
  const isolated = await page.evaluate(() => crossOriginIsolated);
  await page.close();
  return { lines, errors, isolated };
}

function assertAnswers({ lines, errors, isolated }, what) {
  assert.deepEqual(errors, [], what);
  assert.ok(isolated, what);
  for (const line of ['uciok', 'readyok'])
    assert.ok(lines.includes(line), `${what}: no ${line} in ${lines.join(' | ')}`);
  assert.ok(
    lines.some((line) => /^bestmove [a-h][1-8][a-h][1-8]/.test(line)),
    `${what}: no bestmove`,
  );
}

const wanted = process.env.MORVANE_BROWSERS?.split(',') ?? browserNames;

for (const browserName of browserNames.filter((name) => wanted.includes(name))) {
  describe(`the page examples in ${browserName}`, () => {
    let browser;
    const sites = [];
    const site = async (dir) => {
      const s = await serve(dir);
      sites.push(s);
      return s.url;
    };

    before(async () => {
      browser = await launchBrowser(browserName);
    });
    after(async () => {
      await browser?.close();
      for (const s of sites) s.server.close();
    });

    test('a plain page: the Worker as it is, and the API through an import map', async () => {
      const url = await site(built.plain);
      assertAnswers(await pageLines(browser, `${url}worker.html`, 'bestmove'), 'worker.html');
      const api = await pageLines(browser, url, 'exit status');
      assertAnswers(api, 'index.html');
      assert.ok(api.lines.includes('exit status 0'));
    });

    for (const [name, folder] of [
      ['a default Vite build', 'vite/dist'],
      ['a Vite build with nothing inlined', 'vite/dist-no-inline'],
      ['webpack', 'webpack'],
      ['esbuild and its copy line', 'esbuild'],
    ]) {
      test(name, async () => {
        const result = await pageLines(browser, await site(join(work, folder)), 'exit status');
        assertAnswers(result, name);
        assert.ok(result.lines.includes('exit status 0'), name);
      });
    }

    test("Vite's dev server with the example's config", async () => {
      const { createServer } = await import('vite');
      const server = await createServer({
        root: built.vite,
        logLevel: 'silent',
        server: { host: '127.0.0.1', port: 0 },
        cacheDir: join(built.vite, 'node_modules/.vite'),
      });
      await server.listen();
      try {
        assertAnswers(await pageLines(browser, server.resolvedUrls.local[0], 'exit status'), 'vite dev');
      } finally {
        await server.close();
      }
    });
  });
}
