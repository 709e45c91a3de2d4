// The web build in chromium and Firefox, on pages served by web/server.mjs
// (the server of scripts/web.sh): the package's Worker against the native
// engine, a game played by clicks on the page, a page without isolation, and
// what the API does at the end and when a file is missing.
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { Chess } from 'chess.js';

import { ISOLATION_HEADERS, serve } from '../server.mjs';
import {
  artifactDir,
  browserNames,
  compareCommands,
  launchBrowser,
  normalize,
  packageDir,
  pageDir,
  root,
  runNative,
} from './helpers.mjs';

// MORVANE_BROWSERS=firefox (a comma-separated list) runs the tests in those only.
const wanted = process.env.MORVANE_BROWSERS?.split(',') ?? browserNames;

for (const browserName of browserNames.filter((name) => wanted.includes(name))) {
  describe(browserName, () => {
    let browser;
    let site;
    // The same pages without the isolation headers, as most hosting serves them.
    let bareSite;

    before(async () => {
      site = await serve(pageDir);
      bareSite = await serve(pageDir, { isolated: false });
      browser = await launchBrowser(browserName);
    });

    after(async () => {
      await browser?.close();
      site?.server.close();
      bareSite?.server.close();
    });

    // A page of the site with every console error and uncaught error recorded.
    async function open(path, url = site.url) {
      const page = await browser.newPage();
      const errors = [];
      page.on('console', (message) => {
        if (message.type() === 'error') errors.push(message.text());
      });
      page.on('pageerror', (error) => errors.push(error.message));
      await page.setViewport({ width: 1200, height: 900 });
      await page.goto(new URL(path, url).href, { waitUntil: 'load' });
      return { page, errors };
    }

    // The threaded build on an isolated page, the one-threaded build without
    // isolation: the same lines.
    for (const [build, isolated] of [
      ['threads', true],
      ['single', false],
    ]) {
      const where = isolated ? 'with' : 'without';
      test(`new Worker("morvane.js") on a page ${where} isolation (${build}) answers the compare list as the native engine does, and "isready" and "stop" at once`, async () => {
        const native = await runNative(compareCommands);
        const { page, errors } = await open('notices.html', isolated ? site.url : bareSite.url);
        assert.equal(await page.evaluate(() => crossOriginIsolated), isolated);
        const result = await page.evaluate(async (commands) => {
          // As the package README advises for a Worker made by hand: one that
          // has written nothing after a few seconds (Firefox sometimes leaves
          // one stuck making its threads) is made again.
          let worker;
          let banner;
          let restarts = 0;
          for (;;) {
            worker = new Worker('morvane/morvane.js');
            const first = new Promise((resolve) => {
              worker.onmessage = resolve;
            });
            banner = await Promise.race([first, new Promise((resolve) => setTimeout(resolve, 5000))]);
            if (banner) break;
            worker.terminate();
            ++restarts;
          }
          const lines = [banner.data];
          let waiting = null;
          worker.onmessage = (event) => {
            lines.push(event.data);
            if (waiting && event.data.startsWith(waiting.prefix)) {
              const { resolve } = waiting;
              waiting = null;
              resolve(event.data);
            }
          };
          const reply = (prefix) =>
            new Promise((resolve) => {
              waiting = { prefix, resolve };
            });
          // As scripts/cross-check.sh: each "go" answered before the next command (and
          // each "isready", so that nothing is still on its way at the end).
          for (const command of commands) {
            if (command === 'quit') break;
            const prefix = { go: 'bestmove', isready: 'readyok' }[command.split(' ')[0]];
            const answer = prefix ? reply(prefix) : null;
            worker.postMessage(command);
            if (answer) await answer;
          }
          const output = lines.splice(0);
          // "go infinite", then "stop" once it is well under way.
          worker.postMessage('position startpos');
          const deep = reply('info depth 8');
          worker.postMessage('go infinite');
          await deep;
          const ready = reply('readyok');
          let at = performance.now();
          worker.postMessage('isready');
          await ready;
          const readyMs = performance.now() - at;
          const stopped = reply('bestmove');
          at = performance.now();
          worker.postMessage('stop');
          const bestmove = await stopped;
          const stopMs = performance.now() - at;
          worker.postMessage('quit');
          return { output, bestmove, readyMs, stopMs, restarts, processors: navigator.hardwareConcurrency };
        }, compareCommands);
        // The processors a page may use are what the browser reports, not what the
        // system has online (they differ when the browser is pinned to some).
        const threads = /^(option name Threads type spin default )\d+/;
        const expected = normalize(native).map((line) => line.replace(threads, '$1P'));
        assert.deepEqual(
          normalize(result.output).map((line) => line.replace(threads, '$1P')),
          expected,
        );
        assert.ok(
          result.output.includes(`option name Threads type spin default ${Math.min(result.processors, 8)} min 1 max 8`),
        );
        assert.match(result.bestmove, /^bestmove [a-h][1-8][a-h][1-8]/);
        // Reported for Firefox; chromium keeps its loose bounds.
        if (browserName === 'chromium') {
          assert.ok(result.readyMs < 1000, `readyok ${result.readyMs} ms after "isready"`);
          assert.ok(result.stopMs < 1000, `bestmove ${result.stopMs} ms after "stop"`);
        }
        console.log(
          `${browserName} (${build}): "isready" during "go infinite" answered after ${result.readyMs.toFixed(1)} ms, "stop" after ${result.stopMs.toFixed(1)} ms` +
            (result.restarts ? `; the Worker was made ${result.restarts + 1} times` : ''),
        );
        assert.deepEqual(errors, []);
        await page.close();
      });
    }

    // The UCI moves the page's move list shows, in order.
    const movesShown = (page) => page.$$eval('#moves span[data-uci]', (spans) => spans.map((s) => s.dataset.uci));
    // The board may draw its squares afresh between finding one and clicking
    // it (seen on a loaded machine): then the square is found again.
    const clickSquare = async (page, square) => {
      for (let attempt = 1; ; ++attempt) {
        try {
          await page.click(`#board [data-square="${square}"]`);
          return;
        } catch (error) {
          if (attempt === 3 || !/detached/i.test(error.message)) throw error;
        }
      }
    };

    test('a game played by clicks: legal answers in time, the analysis shown, "stop" answered, no console error', async () => {
      const { page, errors } = await open('index.html');
      await page.waitForFunction(() => document.body.dataset.readyMs, { timeout: 60000 });
      const readyMs = Number(await page.evaluate(() => document.body.dataset.readyMs));
      await page.select('#time', 'movetime 500');
      await page.waitForFunction(() => document.getElementById('status').textContent === 'Your move.');

      const game = new Chess();
      const wanted = ['e2e4', 'g1f3', 'f1c4', 'd2d4', 'b1c3', 'd2d3', 'b2b3', 'a2a3'];
      const bars = [await page.$eval('#evalbar-white', (bar) => bar.style.height)];
      for (let move = 1; move <= 3; ++move) {
        const legal = game.moves({ verbose: true }).map((m) => m.lan);
        const mine = wanted.find((m) => legal.includes(m));
        const shown = (await movesShown(page)).length;
        const at = Date.now();
        await clickSquare(page, mine.slice(0, 2));
        await clickSquare(page, mine.slice(2, 4));
        await page.waitForFunction(
          (n) => document.querySelectorAll('#moves span[data-uci]').length >= n,
          { timeout: 20000 },
          shown + 2,
        );
        const answerMs = Date.now() - at;
        const moves = await movesShown(page);
        assert.equal(moves[shown], mine);
        game.move(mine);
        const reply = moves[shown + 1];
        assert.ok(
          game.moves({ verbose: true }).some((m) => m.lan === reply),
          `${reply} after ${moves.join(' ')}`,
        );
        game.move(reply);
        // 500 ms a move; the bound is loose for a busy machine.
        assert.ok(answerMs < 10000, `answer after ${answerMs} ms`);
        await page.waitForFunction(() => document.getElementById('status').textContent.endsWith('Your move.'));
        assert.notEqual(await page.$eval('#pv', (pv) => pv.textContent), '');
        bars.push(await page.$eval('#evalbar-white', (bar) => bar.style.height));
        if (move === 2) {
          mkdirSync(artifactDir, { recursive: true });
          await page.screenshot({ path: join(artifactDir, `page-mid-game-${browserName}.png`) });
        }
      }
      assert.ok(new Set(bars).size > 1, `the bar stood still: ${bars.join(' ')}`);
      assert.equal(await page.$eval('#fen', (fen) => fen.value), game.fen());
      assert.match(await page.$eval('#pgn', (pgn) => pgn.value), /^1\. e4 /m);

      // The analysis board, on the game so far: a line and a score as they come, then "Stop".
      await page.select('#mode', 'analyse');
      await page.waitForFunction(() => document.getElementById('status').textContent === 'Analysing…');
      await page.waitForFunction(() => Number(document.getElementById('depth').textContent) >= 6, { timeout: 20000 });
      assert.match(await page.$eval('#pv', (pv) => pv.textContent), /^4\. \S+/);
      const at = Date.now();
      await page.click('#stop');
      await page.waitForFunction(() => document.getElementById('status').textContent === 'Analysis stopped.', {
        timeout: 5000,
      });
      const stopMs = Date.now() - at;
      assert.ok(stopMs < 2000, `stopped after ${stopMs} ms`);

      assert.deepEqual(errors, []);
      console.log(
        `${browserName}: page load to "readyok" ${readyMs} ms, the page's "Stop" answered after ${stopMs} ms`,
      );
      await page.close();
    });

    test('without isolation the page plays on the one-threaded build; the threaded one, asked for by name, says what it needs', async () => {
      const { page, errors } = await open('index.html', bareSite.url);
      await page.waitForFunction(() => document.body.dataset.readyMs, { timeout: 60000 });
      const said = await page.evaluate(
        () =>
          new Promise((resolve) => {
            const worker = new Worker('morvane/morvane.js?build=threads');
            worker.onmessage = (event) => resolve(event.data);
            worker.onerror = (event) => event.preventDefault();
          }),
      );
      assert.match(said, /^info string .*Cross-Origin-Opener-Policy: same-origin/);
      assert.match(said, /Cross-Origin-Embedder-Policy: require-corp/);
      assert.deepEqual(errors, []);
      await page.close();
    });

    // The API in a page of the site (the package beside it in morvane/).
    const withApi = (page, body, arg) =>
      page.evaluate(
        async (source, value) => {
          const api = await import('./morvane/browser.mjs');
          return new Function('api', 'value', `return (async () => { ${source} })();`)(api, value);
        },
        body,
        arg,
      );

    test('"quit" sent as a line, quit() and end() settle exited with 0; a wait after the end is rejected', async () => {
      const { page, errors } = await open('notices.html');
      const result = await withApi(
        page,
        `
        const settled = (promise) => Promise.race([
          promise.then((v) => 'resolved ' + v, (e) => 'rejected: ' + e.message),
          new Promise((resolve) => setTimeout(() => resolve('pending'), 5000)),
        ]);
        const out = {};
        for (const how of ['send', 'quit', 'end']) {
          const engine = await api.createEngine();
          engine.send('isready');
          await engine.waitFor('readyok');
          if (how === 'send') engine.send('quit');
          else if (how === 'quit') engine.quit();
          else engine.end();
          out[how] = await settled(engine.exited);
          out[how + ' waitFor'] = await settled(engine.waitFor('readyok'));
          try { engine.send('isready'); out[how + ' send'] = 'accepted'; } catch (e) { out[how + ' send'] = e.message; }
        }
        return out;
      `,
      );
      for (const how of ['send', 'quit', 'end']) {
        assert.equal(result[how], 'resolved 0', how);
        assert.match(result[`${how} waitFor`], /^rejected: the engine has ended/, how);
        assert.match(result[`${how} send`], /ended/, how);
      }
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('a file that is not there: createEngine() is rejected with its address', async () => {
      // The package with one file left out, for each file the Worker loads.
      const base = mkdtempSync(join(root, 'build-wasm', 'missing-'));
      try {
        const missing = ['morvane.js', 'morvane-engine.js', 'morvane-engine.wasm', 'morvane-engine.worker.js'];
        for (const file of missing) {
          cpSync(packageDir, join(base, file), { recursive: true });
          rmSync(join(base, file, file));
        }
        cpSync(join(pageDir, 'notices.html'), join(base, 'notices.html'));
        const bare = await serve(base);
        try {
          const page = await browser.newPage();
          await page.goto(`${bare.url}notices.html`);
          for (const file of missing) {
            const message = await page.evaluate(async (folder) => {
              const { createEngine } = await import(`./${folder}/browser.mjs`);
              return Promise.race([
                createEngine().then(
                  () => 'started',
                  (error) => error.message,
                ),
                new Promise((resolve) => setTimeout(() => resolve('no answer'), 20000)),
              ]);
            }, file);
            assert.ok(message.includes(`${bare.url}${file}/${file}`), `${file}: ${message}`);
          }
          await page.close();
        } finally {
          bare.server.close();
        }
      } finally {
        rmSync(base, { recursive: true, force: true });
      }
    });

    test('a Worker stuck making its threads is replaced by a fresh one', async () => {
      // The first morvane.js served says it is making its threads and never
      // comes back, as Firefox's Worker sometimes does; every later one is real.
      let stuck = 0;
      const server = createServer((request, response) => {
        const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
        const headers = { ...ISOLATION_HEADERS, 'Cache-Control': 'no-store' };
        const type = name.endsWith('.wasm')
          ? 'application/wasm'
          : name.endsWith('.html')
            ? 'text/html'
            : 'text/javascript';
        if (name === 'morvane.js' && stuck++ === 0) {
          response
            .writeHead(200, { ...headers, 'Content-Type': type })
            .end("postMessage({ morvaneStart: 'threads' });\n");
          return;
        }
        try {
          const body =
            name === 'index.html' ? '<!doctype html><title>fixture</title>' : readFileSync(join(packageDir, name));
          response.writeHead(200, { ...headers, 'Content-Type': type }).end(body);
        } catch {
          response.writeHead(404, headers).end();
        }
      });
      await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
      try {
        const page = await browser.newPage();
        await page.goto(`http://127.0.0.1:${server.address().port}/`);
        const reply = await page.evaluate(async () => {
          const { createEngine } = await import('./browser.mjs');
          const engine = await Promise.race([createEngine(), new Promise((resolve) => setTimeout(resolve, 20000))]);
          if (!engine) return 'no engine';
          engine.send('isready');
          const line = await engine.waitFor('readyok', { timeout: 10000 }).catch((error) => error.message);
          await engine.quit();
          return line;
        });
        assert.equal(reply, 'readyok');
        assert.equal(stuck, 2);
        await page.close();
      } finally {
        server.close();
      }
    });
  });
}
