// Several lines and their odds as the analysis clients ask for them:
// python-chess's analyse(multipv=k), en-croissant's analysis and game report
// (it keeps a batch of lines only when lines 1 to N come at one depth) and
// Nibbler's infinite analysis with root moves; every line's moves checked
// by chess.js. MORVANE_ENGINE picks the engine (the web build's .js runs
// under Node).
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';

import { Board, UciEngine } from './clients/uci-client.mjs';
import { root } from './helpers.mjs';

const engine = process.env.MORVANE_ENGINE ?? join(root, 'build/morvane');

// Positions with 1, 2 and 30 legal moves.
const POSITIONS = [
  { fen: 'k7/8/8/8/8/8/1q6/K7 w - - 0 1', legal: 1 },
  { fen: 'k7/8/8/8/8/8/8/K6r w - - 0 1', legal: 2 },
  { fen: 'r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3', legal: 30 },
];

async function started() {
  const e = new UciEngine([engine], { name: 'morvane' });
  await e.initialize();
  return e;
}

// A score as one number, mates beyond every centipawn score.
function value(score) {
  if (score.kind === 'cp') return score.value;
  return score.value > 0 ? 100000 - score.value : -100000 - score.value;
}

// The lines of a search, as en-croissant reads them: lines with a pv only,
// each numbered 1..n (none without an index when n > 1), a batch ends at
// line n and is kept only when all its lines share a depth. Every finished
// iteration is one whole batch, best first, with no bound. Returns the
// batches.
function batches(infos, n) {
  const out = [];
  let batch = [];
  for (const info of infos) {
    if (!info.pv) continue;
    const index = info.multipv ?? 1;
    if (n > 1) assert.ok(info.multipv !== undefined, `a line without its index: ${JSON.stringify(info)}`);
    assert.ok(index >= 1 && index <= n, `line ${index} of ${n}`);
    assert.equal(index, batch.length + 1, 'lines out of order');
    assert.ok(!info.lowerbound && !info.upperbound, 'a bound in a finished iteration');
    batch.push(info);
    if (index === n) {
      assert.ok(
        batch.every((l) => l.depth === batch[0].depth),
        'a batch over two depths',
      );
      for (let i = 1; i < n; i++) assert.ok(value(batch[i - 1].score) >= value(batch[i].score), 'not best first');
      assert.equal(new Set(batch.map((l) => l.pv[0])).size, n, 'two lines with one first move');
      out.push(batch);
      batch = [];
    }
  }
  assert.equal(batch.length, 0, 'an unfinished batch');
  return out;
}

test('python-chess: analyse(multipv=3 and 5) gives min(k, legal moves) lines', async () => {
  const e = await started();
  for (const { fen, legal } of POSITIONS) {
    for (const k of [3, 5]) {
      const r = await e.analyse(new Board(fen), { depth: 7 }, { multipv: k });
      const n = Math.min(k, legal);
      const got = batches(r.infos, n);
      assert.ok(got.length >= 1, `${fen}: no lines`);
      assert.equal(r.multipv.length, n);
      assert.ok(
        r.multipv.every((l) => l.depth === 7 && l.pv),
        JSON.stringify(r.multipv),
      );
      assert.equal(r.move, got.at(-1)[0].pv[0]);
    }
  }
  // Back to one line: python-chess sends MultiPV 1, and the lines have no index.
  const r = await e.analyse(new Board(), { depth: 5 });
  assert.ok(r.infos.filter((i) => i.pv).every((i) => i.multipv === undefined));
  await e.quit();
});

test('en-croissant: the analysis and the game report (MultiPV 2), every batch kept', async () => {
  const e = await started();
  const fen = POSITIONS[2].fen;
  const board = new Board(fen);
  // Its analysis: the variant for a new position, the options that changed,
  // the position, a ready barrier, then the search; it counts on min(MultiPV,
  // legal moves) lines, a line without an index being line 1.
  for (const line of [
    'setoption name UCI_Chess960 value false',
    'setoption name Threads value 4',
    'setoption name MultiPV value 5',
    `position fen ${fen}`,
  ])
    e.send(line);
  await e.isready();
  e.send('go depth 9');
  let r = await e.readSearch(board, 60000);
  assert.deepEqual(
    batches(r.infos, 5).map((b) => b[0].depth),
    [1, 2, 3, 4, 5, 6, 7, 8, 9],
  );
  // The game report's search by time, stopped early by the user.
  e.send('setoption name MultiPV value 2');
  e.send(`position fen ${fen}`);
  e.send('go movetime 300');
  r = await e.readSearch(board, 60000);
  const got = batches(r.infos, 2);
  assert.equal(r.move, got.at(-1)[0].pv[0]);
  e.send('go infinite');
  await new Promise((done) => setTimeout(done, 200));
  e.send('stop');
  r = await e.readSearch(board, 60000);
  assert.equal(r.move, batches(r.infos, 2).at(-1)[0].pv[0]);
  await e.quit();
});

test('Nibbler: infinite analysis with five lines, then root moves and a node limit', async () => {
  const e = await started();
  const board = new Board();
  board.push('e2e4');
  e.send('setoption name MultiPV value 5');
  e.send(board.positionLine());
  e.send('go infinite');
  await new Promise((done) => setTimeout(done, 500));
  e.send('stop');
  let r = await e.readSearch(board, 60000);
  assert.equal(r.move, batches(r.infos, 5).at(-1)[0].pv[0]);
  // Root moves cap the lines as the legal moves do.
  e.send(board.positionLine());
  e.send('go nodes 200000 searchmoves c7c5 e7e5 g8f6');
  r = await e.readSearch(board, 60000);
  const last = batches(r.infos, 3).at(-1);
  assert.deepEqual(last.map((l) => l.pv[0]).sort(), ['c7c5', 'e7e5', 'g8f6']);
  assert.ok(r.infos.filter((i) => i.nodes !== undefined).every((i) => i.nodes <= 200000));
  await e.quit();
});

test('UCI_ShowWDL: every line has its odds, a mate all of them', async () => {
  const e = await started();
  e.configure({ UCI_ShowWDL: true });
  for (const [fen, k] of [
    [POSITIONS[2].fen, 3],
    ['6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1', 2],
  ]) {
    const r = await e.analyse(new Board(fen), { depth: 6 }, { multipv: k });
    for (const info of r.infos.filter((i) => i.pv)) {
      assert.ok(info.wdl, `no wdl: ${JSON.stringify(info)}`);
      assert.equal(info.wdl[0] + info.wdl[1] + info.wdl[2], 1000);
      if (info.score.kind === 'mate') assert.deepEqual(info.wdl, info.score.value > 0 ? [1000, 0, 0] : [0, 0, 1000]);
    }
    const [best, next] = r.multipv;
    assert.ok(best.wdl[0] >= next.wdl[0] && best.wdl[2] <= next.wdl[2], 'odds against their scores');
  }
  e.configure({ UCI_ShowWDL: false });
  const r = await e.analyse(new Board(), { depth: 4 });
  assert.ok(r.infos.every((i) => i.wdl === undefined));
  await e.quit();
});
