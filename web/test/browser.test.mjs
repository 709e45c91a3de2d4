// The web build in Debian's chromium, on pages served by web/server.mjs (the
// server of scripts/web.sh): the package's Worker against the native engine,
// a game played by clicks on the page, and a page without isolation.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { Chess } from 'chess.js';

import { serve } from '../server.mjs';
import { artifactDir, compareCommands, launchChromium, normalize, pageDir, runNative } from './helpers.mjs';

let browser;
let site;
// The same pages without the isolation headers, as most hosting serves them.
let bareSite;

before(async () => {
  site = await serve(pageDir);
  bareSite = await serve(pageDir, { isolated: false });
  browser = await launchChromium();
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
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport({ width: 1200, height: 900 });
  await page.goto(new URL(path, url).href, { waitUntil: 'load' });
  return { page, errors };
}

// The threaded build on an isolated page, the one-threaded build without
// isolation: the same lines.
for (const [build, isolated] of [['threads', true], ['single', false]]) {
  const where = isolated ? 'with' : 'without';
  test(`new Worker("morvane.js") on a page ${where} isolation (${build}) answers the compare list as the native engine does, and "isready" and "stop" at once`, async () => {
    const native = await runNative(compareCommands);
    const { page, errors } = await open('notices.html', isolated ? site.url : bareSite.url);
    assert.equal(await page.evaluate(() => crossOriginIsolated), isolated);
    const result = await page.evaluate(async (commands) => {
      const worker = new Worker('morvane/morvane.js');
      const lines = [];
      let waiting = null;
      worker.onmessage = (event) => {
        lines.push(event.data);
        if (waiting && event.data.startsWith(waiting.prefix)) {
          const { resolve } = waiting;
          waiting = null;
          resolve(event.data);
        }
      };
      const reply = (prefix) => new Promise((resolve) => { waiting = { prefix, resolve }; });
      // As compare-builds.sh: each "go" answered before the next command (and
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
      return { output, bestmove, readyMs, stopMs, processors: navigator.hardwareConcurrency };
    }, compareCommands);
    // The processors a page may use are what the browser reports, not what the
    // system has online (they differ when the browser is pinned to some).
    const threads = /^(option name Threads type spin default )\d+/;
    const expected = normalize(native).map((line) => line.replace(threads, '$1P'));
    assert.deepEqual(normalize(result.output).map((line) => line.replace(threads, '$1P')), expected);
    assert.ok(result.output.includes(
      `option name Threads type spin default ${Math.min(result.processors, 8)} min 1 max 8`));
    assert.match(result.bestmove, /^bestmove [a-h][1-8][a-h][1-8]/);
    assert.ok(result.readyMs < 1000, `readyok ${result.readyMs} ms after "isready"`);
    assert.ok(result.stopMs < 1000, `bestmove ${result.stopMs} ms after "stop"`);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// The UCI moves the page's move list shows, in order.
const movesShown = (page) => page.$$eval('#moves span[data-uci]', (spans) => spans.map((s) => s.dataset.uci));
const clickSquare = (page, square) => page.click(`#board [data-square="${square}"]`);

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
    await page.waitForFunction((n) => document.querySelectorAll('#moves span[data-uci]').length >= n,
      { timeout: 20000 }, shown + 2);
    const answerMs = Date.now() - at;
    const moves = await movesShown(page);
    assert.equal(moves[shown], mine);
    game.move(mine);
    const reply = moves[shown + 1];
    assert.ok(game.moves({ verbose: true }).some((m) => m.lan === reply), `${reply} after ${moves.join(' ')}`);
    game.move(reply);
    // 500 ms a move; the bound is loose for a busy machine.
    assert.ok(answerMs < 10000, `answer after ${answerMs} ms`);
    await page.waitForFunction(() => document.getElementById('status').textContent.endsWith('Your move.'));
    assert.notEqual(await page.$eval('#pv', (pv) => pv.textContent), '');
    bars.push(await page.$eval('#evalbar-white', (bar) => bar.style.height));
    if (move === 2) {
      mkdirSync(artifactDir, { recursive: true });
      await page.screenshot({ path: join(artifactDir, 'page-mid-game.png') });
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
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Analysis stopped.',
    { timeout: 5000 });
  const stopMs = Date.now() - at;
  assert.ok(stopMs < 2000, `stopped after ${stopMs} ms`);

  assert.deepEqual(errors, []);
  console.log(`# page load to "readyok": ${readyMs} ms`);
  await page.close();
});

test('without isolation the page plays on the one-threaded build; the threaded one, asked for by name, says what it needs', async () => {
  const { page, errors } = await open('index.html', bareSite.url);
  await page.waitForFunction(() => document.body.dataset.readyMs, { timeout: 60000 });
  const said = await page.evaluate(() => new Promise((resolve) => {
    const worker = new Worker('morvane/morvane.js?build=threads');
    worker.onmessage = (event) => resolve(event.data);
    worker.onerror = (event) => event.preventDefault();
  }));
  assert.match(said, /^info string .*Cross-Origin-Opener-Policy: same-origin/);
  assert.match(said, /Cross-Origin-Embedder-Policy: require-corp/);
  assert.deepEqual(errors, []);
  await page.close();
});
