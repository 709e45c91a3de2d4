// The page as a player uses it, in a browser, on the site web/server.mjs
// serves: the move list and stepping, analysis that follows the shown
// position, set-ups the engine refuses, the PGN, settings that keep the
// game, hints, check, resign and draw, clocks, the keyboard, a phone's
// screen, compressed transfer, the level list, Chess960 games, and a
// beginner against the lowest level. The engine searches briefly throughout.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync } from 'node:fs';
import { get } from 'node:http';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

import { Chess } from 'chess.js';

import { chess960Fen } from '../page/chess960.mjs';
import { serve } from '../server.mjs';
import { beginnerMove, seededRandom } from './clients/beginner.mjs';
import * as helpers from './helpers.mjs';

const { artifactDir, pageDir } = helpers;
// The page as a player uses it, in chromium; MORVANE_PAGE_BROWSER=firefox
// runs it in Firefox (the page's game and analysis run in both in
// browser.test.mjs).
const launch = () => helpers.launchBrowser(process.env.MORVANE_PAGE_BROWSER ?? 'chromium');

let browser;
let site;

before(async () => {
  site = await serve(pageDir);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  site?.server.close();
});

const text = (page, id) => page.$eval(`#${id}`, (element) => element.textContent);
const value = (page, id) => page.$eval(`#${id}`, (element) => element.value);
// Waits for an element's text to match; a timeout says what it was instead.
async function waitText(page, id, pattern, timeout = 10000) {
  try {
    await page.waitForFunction(
      (i, source) => new RegExp(source).test(document.getElementById(i).textContent),
      { timeout },
      id,
      pattern.source,
    );
  } catch (error) {
    throw new Error(`#${id} is "${await text(page, id)}", not ${pattern}: ${error.message}`, { cause: error });
  }
}
const clickSquare = (page, square) => page.click(`#board [data-square="${square}"]`);
// The player's move by two clicks, clicked again when the board was still
// being set up and took neither (a busy machine), until the list grows.
async function playMove(page, from, to) {
  const before = (await movesShown(page)).length;
  for (let attempt = 1; ; ++attempt) {
    await clickSquare(page, from);
    await clickSquare(page, to);
    try {
      await page.waitForFunction(
        (n) => document.querySelectorAll('#moves [data-uci]').length > n,
        { timeout: 5000 },
        before,
      );
      return;
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
}
const movesShown = (page) => page.$$eval('#moves [data-uci]', (cells) => cells.map((c) => c.dataset.uci));
async function waitMoves(page, count, timeout = 15000) {
  try {
    await page.waitForFunction((n) => document.querySelectorAll('#moves [data-uci]').length >= n, { timeout }, count);
  } catch (error) {
    const moves = (await movesShown(page)).join(' ');
    throw new Error(`moves "${moves}", status "${await text(page, 'status')}", not ${count} moves: ${error.message}`, {
      cause: error,
    });
  }
}

// A page of the site at the given size, the engine ready and the first game
// set up; every console and uncaught error is kept in `errors`.
async function open({ width = 1200, height = 900 } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport({ width, height });
  await page.goto(new URL('index.html', site.url).href, { waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.readyMs, { timeout: 60000 });
  await waitText(page, 'status', /^Your move\.$/);
  await page.select('#time', 'movetime 200');
  await waitText(page, 'status', /^Your move\.$/);
  return { page, errors };
}

// Sets up a FEN or a PGN from the page's own fields.
async function load(page, kind, content) {
  await page.evaluate(() => {
    document.querySelector('details.io').open = true;
  });
  await page.$eval(
    `#${kind}`,
    (field, c) => {
      field.value = c;
    },
    content,
  );
  await page.click(kind === 'fen' ? '#load-fen' : '#load-pgn');
}

// A timed control the select does not offer, for a clock that runs out in a test.
async function selectClock(page, baseMs, incrementMs) {
  const option = `clock ${baseMs} ${incrementMs}`;
  await page.$eval('#time', (select, v) => select.append(new Option(v, v)), option);
  await page.select('#time', option);
}

// The classes of the board's markers on a square.
const marker = (page, square) =>
  page.$$eval(`#board .markers [data-square="${square}"] use`, (uses) =>
    uses.map((u) => u.getAttribute('class')).join(' '),
  );

function shoot(page, name) {
  mkdirSync(artifactDir, { recursive: true });
  return page.screenshot({ path: join(artifactDir, name) });
}

// A game of `plies` moves, the same every run (each move picked from the
// legal ones by a fixed sequence), that ends in none of them.
function longGame(plies) {
  const chess = new Chess();
  let seed = 7;
  while (chess.history().length < plies) {
    const moves = chess.moves();
    seed = (seed * 1103515245 + 12345) % 2147483648;
    chess.move(moves[seed % moves.length]);
    if (chess.isGameOver()) chess.undo();
  }
  return chess;
}

test('the move list scrolls to the shown move; clicks and the keys step through it, analysis follows', async () => {
  const { page, errors } = await open();
  await page.select('#mode', 'analyse');
  const game = longGame(70);
  const history = game.history({ verbose: true });
  await load(page, 'pgn', game.pgn());
  await waitMoves(page, 70);
  // The last move, the one shown, is in sight within the list.
  const inSight = () =>
    page.$eval('#moves', (list) => {
      const current = [...list.querySelectorAll('[data-uci]')].at(-1);
      const box = list.getBoundingClientRect();
      const cell = current.getBoundingClientRect();
      return cell.top >= box.top && cell.bottom <= box.bottom && cell.left >= box.left && cell.right <= box.right;
    });
  assert.ok(await inSight(), 'the last move is out of sight');
  assert.equal(await value(page, 'fen'), game.fen());

  const fenAfter = (ply) => (ply === 0 ? new Chess().fen() : history[ply - 1].after);
  await page.click('h1');
  for (const [key, ply] of [
    ['Home', 0],
    ['ArrowRight', 1],
    ['ArrowRight', 2],
    ['ArrowLeft', 1],
    ['End', 70],
  ]) {
    await page.keyboard.press(key);
    await page.waitForFunction((f) => document.getElementById('fen').value === f, { timeout: 5000 }, fenAfter(ply));
  }
  // The graph's left edge is the starting position.
  const graph = await page.$eval('#graph', (g) => {
    const b = g.getBoundingClientRect();
    return { x: b.left, y: b.top + b.height / 2 };
  });
  await page.mouse.click(graph.x + 1, graph.y);
  await page.waitForFunction((f) => document.getElementById('fen').value === f, { timeout: 5000 }, fenAfter(0));
  // A click on black's second move: that position on the board, and the
  // engine's line starts from it.
  await page.click('#moves [data-ply="4"]');
  await page.waitForFunction((f) => document.getElementById('fen').value === f, { timeout: 5000 }, fenAfter(4));
  await waitText(page, 'pv', /^3\. \S+/);
  assert.equal(await page.$eval('#moves .current', (cell) => cell.dataset.ply), '4');
  await page.keyboard.press('ArrowRight');
  await waitText(page, 'pv', /^3\.\.\. \S+/);
  await shoot(page, 'page-analysis.png');
  assert.deepEqual(errors, []);
  await page.close();
});

test('analysis stopped starts again on the same position, and a move analyses the next', async () => {
  const { page, errors } = await open();
  await page.select('#mode', 'analyse');
  await waitText(page, 'status', /^Analysing…$/);
  await waitText(page, 'pv', /^1\. \S+/);
  await page.click('#stop');
  await waitText(page, 'status', /^Analysis stopped\.$/);
  await page.click('#stop');
  await waitText(page, 'status', /^Analysing…$/);
  await waitText(page, 'depth', /^\d+$/);
  await waitText(page, 'pv', /^1\. \S+/);
  await clickSquare(page, 'e2');
  await clickSquare(page, 'e4');
  await waitText(page, 'pv', /^1\.\.\. \S+/);
  assert.equal(await text(page, 'status'), 'Analysing…');
  assert.deepEqual(errors, []);
  await page.close();
});

// What the analysis panel and the board's arrows show: each line's first
// move, its moves in SAN, each arrow's move by rank, the odds and the FEN.
const analysisShown = (page) =>
  page.evaluate(() => ({
    firsts: [...document.querySelectorAll('#lines .line')].map((line) => line.dataset.uci ?? null),
    pvs: [...document.querySelectorAll('#lines .pv')].map((pv) => pv.textContent),
    arrows: [...document.querySelectorAll('#arrows .arrow')]
      .sort((a, b) => a.dataset.rank - b.dataset.rank)
      .map((arrow) => arrow.dataset.uci),
    wdl: document.getElementById('wdl-text').textContent,
    fen: document.getElementById('fen').value,
  }));

// Waits until the panel shows `count` lines for `fen` and the board an arrow
// for each line's first move, each legal there; returns what was shown.
async function waitLines(page, fen, count) {
  try {
    await page.waitForFunction(
      (f, n) => {
        const firsts = [...document.querySelectorAll('#lines .line')].map((line) => line.dataset.uci);
        const arrows = [...document.querySelectorAll('#arrows .arrow')].map((arrow) => arrow.dataset.uci);
        return (
          document.getElementById('fen').value === f &&
          firsts.length === n &&
          arrows.length === n &&
          firsts.every((uci) => uci && arrows.includes(uci))
        );
      },
      { timeout: 20000 },
      fen,
      count,
    );
  } catch (error) {
    throw new Error(`${JSON.stringify(await analysisShown(page))}, not ${count} lines for ${fen}: ${error.message}`, {
      cause: error,
    });
  }
  const shown = await analysisShown(page);
  assert.deepEqual(shown.arrows, shown.firsts, 'the arrows in the order of the lines');
  assert.equal(new Set(shown.firsts).size, count, 'one first move per line');
  const chess = new Chess(fen);
  for (const uci of shown.firsts) {
    chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] }); // throws when illegal
    chess.undo();
  }
  return shown;
}

test('analysis shows the lines asked for, an arrow for each, the odds; the arrows follow the move list', async () => {
  const { page, errors } = await open();
  await page.select('#mode', 'analyse');
  await page.select('#multipv', '3');
  const game = new Chess();
  const opening = 'e4 e5 Nf3 Nc6 Bc4 Bc5 c3 Nf6 d4 exd4 cxd4 Bb4+ Bd2 Bxd2+ Nbxd2 d5';
  for (const san of opening.split(' ')) game.move(san);
  const history = game.history({ verbose: true });
  await load(page, 'pgn', game.pgn());
  await waitMoves(page, history.length);
  const shown = await waitLines(page, game.fen(), 3);
  assert.match(shown.pvs[0], /^9\. \S+/);
  assert.match(shown.wdl, /^White: win \d+\.\d%, draw \d+\.\d%, loss \d+\.\d%$/);
  const odds = shown.wdl.match(/\d+\.\d/g).map(Number);
  assert.ok(Math.abs(odds[0] + odds[1] + odds[2] - 100) < 0.2, shown.wdl);
  // The best arrow runs over the board from its move's square to its target,
  // either way up.
  const overSquares = (turned) => {
    const box = (square) => document.querySelector(`#board [data-square="${square}"]`).getBoundingClientRect();
    if (box('h8').top > box('a1').top !== turned) return false;
    const arrow = document.querySelector('#arrows .arrow[data-rank="1"]');
    const { left, right, top, bottom } = arrow.getBoundingClientRect();
    return [arrow.dataset.uci.slice(0, 2), arrow.dataset.uci.slice(2, 4)].map(box).every((b) => {
      const [x, y] = [b.left + b.width / 2, b.top + b.height / 2];
      return x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1;
    });
  };
  assert.ok(await page.evaluate(overSquares, false), 'the best arrow is not over its squares');
  await shoot(page, 'page-lines.png');
  await page.click('#flip');
  await page.waitForFunction(overSquares, { timeout: 5000 }, true);
  await page.click('#flip');

  // A click on black's second move: the lines and arrows of that position.
  await page.click('#moves [data-ply="4"]');
  const earlier = await waitLines(page, history[3].after, 3);
  assert.match(earlier.pvs[0], /^3\. \S+/);
  // Stopped: the lines stay, the arrows go.
  await page.click('#stop');
  await waitText(page, 'status', /^Analysis stopped\.$/);
  assert.equal((await analysisShown(page)).arrows.length, 0);
  assert.equal((await analysisShown(page)).firsts.length, 3);

  // One legal move: one line, one arrow, whatever was asked for.
  await load(page, 'fen', 'k7/8/8/8/8/8/1r6/K7 w - - 0 1');
  const forced = await waitLines(page, 'k7/8/8/8/8/8/1r6/K7 w - - 0 1', 1);
  assert.deepEqual(forced.firsts, ['a1b2']);
  await page.waitForFunction(() => Number(document.getElementById('depth').textContent) >= 6, { timeout: 20000 });
  assert.equal((await analysisShown(page)).firsts.length, 1);
  // No arrows while playing.
  await page.select('#mode', 'play');
  await waitText(page, 'status', /^Your move\.$/);
  assert.equal((await analysisShown(page)).arrows.length, 0);

  // The number of lines is kept for the next visit.
  await page.select('#multipv', '2');
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.readyMs, { timeout: 60000 });
  assert.equal(await value(page, 'multipv'), '2');
  await page.evaluate(() => localStorage.removeItem('morvane.multipv'));
  assert.deepEqual(errors, []);
  await page.close();
});

test('a FEN the engine refuses gets its reason and keeps the game, instead of a wait', async () => {
  const { page, errors } = await open();
  await clickSquare(page, 'e2');
  await clickSquare(page, 'e4');
  await waitMoves(page, 2);
  await waitText(page, 'status', /Your move\.$/);
  const before = await value(page, 'pgn');
  await load(page, 'fen', '4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 b - - 0 1');
  await waitText(page, 'io-error', /white has more promoted pieces \(1\) than missing pawns \(0\)/, 5000);
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.doesNotMatch(await text(page, 'status'), /thinking/);
  assert.equal((await movesShown(page)).length, 2);
  assert.equal(await value(page, 'pgn'), before);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the PGN carries the players, the date and the result', async () => {
  const { page } = await open();
  await load(page, 'fen', '6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1');
  await waitText(page, 'status', /^Your move\.$/);
  await clickSquare(page, 'a1');
  await clickSquare(page, 'a8');
  await waitText(page, 'result', /^1-0, White mates$/);
  const pgn = await value(page, 'pgn');
  const today = await page.evaluate(() => {
    const d = new Date();
    return `${d.getFullYear()}.${String(d.getMonth() + 1).padStart(2, '0')}.${String(d.getDate()).padStart(2, '0')}`;
  });
  for (const header of [
    '[White "You"]',
    '[Black "Morvane"]',
    `[Date "${today}"]`,
    '[Result "1-0"]',
    '[FEN "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"]',
  ]) {
    assert.ok(pgn.includes(header), `${header} in\n${pgn}`);
  }
  assert.match(pgn, /1\. Ra8# .*1-0$/);
  await page.close();
});

test('changing mode, colour or time keeps the game', async () => {
  const { page, errors } = await open();
  await clickSquare(page, 'e2');
  await clickSquare(page, 'e4');
  await waitMoves(page, 2);
  await waitText(page, 'status', /Your move\.$/);
  const played = await movesShown(page);
  await page.select('#mode', 'analyse');
  await waitText(page, 'status', /^Analysing…$/);
  assert.deepEqual(await movesShown(page), played);
  await page.select('#mode', 'play');
  // Now black: Morvane takes white's move.
  await page.select('#colour', 'b');
  await waitMoves(page, 3);
  await waitText(page, 'status', /Your move\.$/);
  assert.deepEqual((await movesShown(page)).slice(0, 2), played);
  await page.select('#time', 'movetime 500');
  assert.equal((await movesShown(page)).length, 3);
  assert.match(await text(page, 'status'), /Your move\.$/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('captures get a ring and empty squares a dot', async () => {
  const { page } = await open();
  await load(page, 'fen', '4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1');
  await waitText(page, 'status', /^Your move\.$/);
  await clickSquare(page, 'e4');
  assert.match(await marker(page, 'd5'), /marker-bevel/);
  assert.doesNotMatch(await marker(page, 'd5'), /marker-dot/);
  assert.match(await marker(page, 'e5'), /marker-dot/);
  await page.close();
});

test('a king in check is marked', async () => {
  const { page } = await open();
  assert.doesNotMatch(await page.$eval('#board', (b) => b.innerHTML), /marker-check/);
  await load(page, 'fen', '4k3/8/8/8/8/8/4q3/4K3 w - - 0 1');
  await waitText(page, 'status', /^Your move\.$/);
  assert.match(await marker(page, 'e1'), /marker-check/);
  await page.close();
});

test('resign, and a draw offer Morvane takes when it is worse and declines when better', async () => {
  const { page } = await open();
  await clickSquare(page, 'e2');
  await clickSquare(page, 'e4');
  await waitMoves(page, 2);
  await waitText(page, 'status', /Your move\.$/);
  await page.click('#resign');
  await waitText(page, 'result', /^0-1, White resigns$/);
  assert.match(await value(page, 'pgn'), /\[Result "0-1"\]/);

  for (const [fen, wanted, result] of [
    ['4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1', /^Morvane accepts the draw\.$/, /^½-½, draw agreed$/],
    ['qq2k3/8/8/8/8/8/8/4K3 w - - 0 1', /^Morvane declines the draw\.$/, /^$/],
  ]) {
    await load(page, 'fen', fen);
    await waitText(page, 'status', /^Your move\.$/);
    await playMove(page, 'e1', 'd2');
    await waitMoves(page, 2);
    await waitText(page, 'status', /Your move\.$/);
    await page.click('#offer-draw');
    await waitText(page, 'status', wanted);
    await waitText(page, 'result', result);
  }
  await page.close();
});

test("the player's clock starts only with the first moves", async () => {
  const { page } = await open();
  await selectClock(page, 2500, 0);
  await waitText(page, 'status', /^Your move\.$/);
  await new Promise((resolve) => setTimeout(resolve, 800));
  assert.equal(await text(page, 'clock-bottom'), '0:02.5');
  assert.equal(await page.$eval('#clock-bottom', (c) => c.classList.contains('running')), false);
  await clickSquare(page, 'e2');
  await clickSquare(page, 'e4');
  await waitMoves(page, 2);
  // Both first moves made: now the player's time runs.
  await page.waitForFunction(() => document.getElementById('clock-bottom').classList.contains('running'), {
    timeout: 5000,
  });
  await page.close();
});

test('a flag against a side that cannot mate is a draw', async () => {
  const { page } = await open();
  await selectClock(page, 2500, 0);
  await waitText(page, 'status', /^Your move\.$/);
  await load(page, 'fen', '4k3/8/8/8/8/8/8/Q3K3 w - - 0 1');
  await waitText(page, 'status', /^Your move\.$/);
  await clickSquare(page, 'e1');
  await clickSquare(page, 'e2');
  await waitMoves(page, 2);
  await waitText(page, 'result', /^½-½, White's time ran out, Black cannot mate$/, 8000);
  assert.equal(await text(page, 'clock-bottom'), '0:00.0');
  assert.match(await value(page, 'pgn'), /\[Result "1\/2-1\/2"\]/);
  await page.close();
});

test("keyboard play: a typed move, and the board's cursor", async () => {
  const { page, errors } = await open();
  await page.focus('#move-input');
  await page.keyboard.type('e4');
  await page.keyboard.press('Enter');
  await waitMoves(page, 2);
  assert.equal((await movesShown(page))[0], 'e2e4');
  await waitText(page, 'status', /Your move\.$/);
  await page.keyboard.type('Nonsense');
  await page.keyboard.press('Enter');
  await waitText(page, 'status', /^Not a legal move here: Nonsense$/);
  await page.$eval('#move-input', (input) => {
    input.value = '';
  });
  // The cursor starts on e2; d2 to d4 by the arrows.
  await page.focus('#board');
  for (const key of ['ArrowLeft', 'Enter', 'ArrowUp', 'ArrowUp', 'Enter']) await page.keyboard.press(key);
  await waitMoves(page, 4);
  assert.equal((await movesShown(page))[2], 'd2d4');
  assert.deepEqual(errors, []);
  await page.close();
});

test("on a 390 by 844 phone the board, both clocks, the result and the engine's line fit one screen", async () => {
  const { page, errors } = await open({ width: 390, height: 844 });
  await page.select('#time', 'clock 60000 1000');
  await waitText(page, 'status', /^Your move\.$/);
  await clickSquare(page, 'e2');
  await clickSquare(page, 'e4');
  await waitMoves(page, 2);
  await waitText(page, 'status', /Your move\.$/);
  await waitText(page, 'pv', /\S/);
  const fits = async (ids) => {
    const boxes = await page.evaluate(
      (list) =>
        Object.fromEntries(
          list.map((id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return [id, { top: box.top, bottom: box.bottom, right: box.right, height: box.height }];
          }),
        ),
      ids,
    );
    for (const [id, box] of Object.entries(boxes)) {
      assert.ok(
        box.bottom <= 844 && box.top >= 0 && box.right <= 390 && box.height > 0,
        `${id}: ${JSON.stringify(box)}`,
      );
    }
    return boxes;
  };
  const boxes = await fits(['board', 'clock-top', 'clock-bottom', 'pv']);
  assert.ok(boxes.board.height >= 300, `a board of ${boxes.board.height} px`);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= 390), 'the page is wider than the phone');
  await page.click('#resign');
  await waitText(page, 'result', /resigns/);
  await fits(['board', 'clock-top', 'clock-bottom', 'result', 'pv']);
  await shoot(page, 'page-phone.png');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the server compresses what a browser takes compressed', async () => {
  const fetchRaw = (path, encoding) =>
    new Promise((resolve, reject) => {
      get(new URL(path, site.url), { headers: encoding ? { 'Accept-Encoding': encoding } : {} }, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve({ headers: response.headers, body: Buffer.concat(chunks) }));
      }).on('error', reject);
    });
  for (const path of ['index.html', 'app.mjs', 'morvane/morvane-engine.wasm']) {
    const file = readFileSync(join(pageDir, path));
    const br = await fetchRaw(path, 'gzip, deflate, br');
    assert.equal(br.headers['content-encoding'], 'br', path);
    assert.ok(br.body.length < file.length * 0.6, `${path}: ${br.body.length} of ${file.length} bytes`);
    assert.deepEqual(brotliDecompressSync(br.body), file);
    const gzip = await fetchRaw(path, 'gzip');
    assert.equal(gzip.headers['content-encoding'], 'gzip', path);
    assert.deepEqual(gunzipSync(gzip.body), file);
    const plain = await fetchRaw(path);
    assert.equal(plain.headers['content-encoding'], undefined);
    assert.equal(Number(plain.headers['content-length']), file.length);
  }
  // The page itself, as the browser fetches it, desktop size.
  const { page } = await open();
  const encodings = [];
  page.on('response', (response) => encodings.push(response.headers()['content-encoding']));
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.readyMs, { timeout: 60000 });
  assert.ok(encodings.filter((e) => e === 'br').length >= 5, encodings.join(' '));
  await waitText(page, 'status', /^Your move\.$/);
  await shoot(page, 'page-desktop.png');
  await page.close();
});

test('the level list: the chosen level names Morvane in the PGN and is still chosen after a reload', async () => {
  const { page, errors } = await open();
  const labels = await page.$$eval('#level option', (options) => options.map((o) => o.textContent));
  assert.equal(labels.length, 8);
  assert.deepEqual([labels[0], labels.at(-1)], ['Beginner (100)', 'Full strength (1900)']);
  await page.select('#level', '700');
  await waitText(page, 'status', /^Your move\.$/);
  assert.match(await value(page, 'pgn'), /\[Black "Morvane \(level 700\)"\]/);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.body.dataset.readyMs, { timeout: 60000 });
  await waitText(page, 'status', /^Your move\.$/);
  assert.equal(await value(page, 'level'), '700');
  assert.match(await value(page, 'pgn'), /\[Black "Morvane \(level 700\)"\]/);
  await page.evaluate(() => localStorage.removeItem('morvane.level'));
  assert.deepEqual(errors, []);
  await page.close();
});

test('a Chess960 game starts from a numbered 960 position, and castling works against the engine', async () => {
  const { page, errors } = await open();
  await page.select('#variant', 'chess960');
  await waitText(page, 'variant-info', /^Chess960 position \d+$/);
  await waitText(page, 'status', /^Your move\.$/);
  const number = Number((await text(page, 'variant-info')).split(' ').at(-1));
  assert.equal(await value(page, 'fen'), chess960Fen(number));
  assert.match(await value(page, 'pgn'), /\[Variant "Chess960"\]/);
  // The king onto its rook (the a side), then onto its square (the h side).
  const fen = 'rk3r2/pppppppp/8/8/8/8/PPPPPPPP/RK3R2 w FAfa - 0 1';
  for (const [to, uci, san, rank] of [
    ['a1', 'b1a1', 'O-O-O', '2KR1R2'],
    ['g1', 'b1f1', 'O-O', 'R4RK1'],
  ]) {
    await load(page, 'fen', fen);
    await waitText(page, 'status', /^Your move\.$/);
    await playMove(page, 'b1', to);
    assert.equal((await movesShown(page))[0], uci);
    await waitMoves(page, 2);
    assert.ok((await value(page, 'fen')).split(' ')[0].endsWith(`/${rank}`), await value(page, 'fen'));
    const pgn = await value(page, 'pgn');
    assert.match(pgn, new RegExp(`\\[Variant "Chess960"\\][\\s\\S]*1\\. ${san} `));
    await waitText(page, 'status', /^Morvane played .*\. Your move\.$/);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

// A beginner's simple play (web/test/clients/beginner.mjs) beats the lowest
// level: it plays white by the move box until the game ends, a new game
// after a loss or a draw, up to three (against the engine alone it wins
// about half its games; each game here is the same every run).
test('a beginner beats the lowest level', { timeout: 600000 }, async () => {
  const { page, errors } = await open();
  await page.select('#level', '100');
  await waitText(page, 'status', /^Your move\.$/);
  const results = [];
  for (let game = 1; game <= 3 && !results.includes('1-0, White mates'); ++game) {
    if (game > 1) {
      await page.click('#new-game');
      await waitText(page, 'status', /^Your move\.$/);
    }
    const random = seededRandom(game);
    for (;;) {
      await page.waitForFunction(
        () =>
          /^(Your move\.|Morvane played .*\. Your move\.|Game over\.)$/.test(
            document.getElementById('status').textContent,
          ),
        { timeout: 60000 },
      );
      if ((await text(page, 'result')) !== '') break;
      const chess = new Chess();
      for (const uci of await movesShown(page))
        chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
      const before = chess.history().length;
      await page.$eval(
        '#move-input',
        (input, move) => {
          input.value = move;
        },
        beginnerMove(chess, random).lan,
      );
      await page.click('#move-form button');
      await waitMoves(page, before + 1);
    }
    results.push(`${await text(page, 'result')}: ${(await movesShown(page)).join(' ')}`);
  }
  await page.evaluate(() => localStorage.removeItem('morvane.level'));
  assert.ok(
    results.some((r) => r.startsWith('1-0, White mates')),
    results.join('\n'),
  );
  assert.match(await value(page, 'pgn'), /\[Black "Morvane \(level 100\)"\]/);
  assert.deepEqual(errors, []);
  await page.close();
});
