// The engine driven exactly as python-chess drives it (see
// clients/uci-client.mjs): configure, analyse with each kind of limit and
// with root moves, and a short game played with ponder and Move Overhead
// 100 against Stockfish, every line checked. MORVANE_ENGINE picks the engine
// (the web build's .js runs under Node).
import assert from 'node:assert/strict';
import { accessSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { Board, EngineError, UciEngine, playGame } from './clients/uci-client.mjs';
import { root } from './helpers.mjs';

const engine = process.env.MORVANE_ENGINE ?? join(root, 'build/morvane');
const stockfish = '/usr/games/stockfish';
const SCHOLAR = 'r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 4 4';

async function started() {
  const e = new UciEngine([engine], { name: 'morvane' });
  await e.initialize();
  return e;
}

test("configure takes a bot's default options and refuses what is not announced", async () => {
  const e = await started();
  e.configure({ 'Move Overhead': 100, Threads: 4, Hash: 512, SyzygyPath: './syzygy/', UCI_ShowWDL: true });
  await e.isready();
  assert.throws(() => e.configure({ UCI_AnalyseMode: true }), EngineError);
  assert.throws(() => e.configure({ Ponder: true }), /automatically managed/);
  assert.throws(() => e.configure({ 'Move Overhead': 5001 }), /at most 5000/);
  await e.quit();
});

test('analyse with nodes, mate, time and depth, and root moves', async () => {
  const e = await started();
  const start = new Board();
  const scholar = new Board(SCHOLAR);
  let r = await e.analyse(start, { nodes: 20000 });
  assert.ok(r.infos.filter((i) => i.nodes !== undefined).every((i) => i.nodes <= 20000));
  r = await e.analyse(scholar, { mate: 2 });
  assert.equal(r.move, 'f3f7');
  assert.deepEqual(r.infos.findLast((i) => i.score).score, { kind: 'mate', value: 1 });
  const t0 = Date.now();
  await e.analyse(start, { time: 0.3, depth: 40 });
  assert.ok(Date.now() - t0 < 3000);
  r = await e.analyse(scholar, { depth: 4 }, { rootMoves: ['a2a3', 'h2h3'] });
  assert.ok(['a2a3', 'h2h3'].includes(r.move), r.move);
  r = await e.analyse(scholar, { depth: 2 }, { rootMoves: [] });
  assert.ok(r.infos.some((i) => i.string));
  assert.equal(r.move, 'f3f7');
  r = await e.analyse(start, null, { rootMoves: ['g1f3'], stopAfterMs: 300 });
  assert.equal(r.move, 'g1f3');
  await e.quit();
});

// play(ponder=True) as a bot calls it: the reply it guessed is played
// (ponderhit), then another one (stop, and a new search).
test('play with ponder: the guess played, then another move', async () => {
  const e = await started();
  const game = {};
  const board = new Board();
  const clock = { whiteClock: 30, blackClock: 30, whiteInc: 0.1, blackInc: 0.1 };
  let r = await e.play(board, clock, { ponder: true, game });
  assert.ok(r.ponder, 'bestmove names no ponder move');
  board.push(r.move);
  board.push(r.ponder);
  r = await e.play(board, clock, { ponder: true, game });
  assert.equal(e.ponderHits, 1);
  board.push(r.move);
  const other = new Board();
  for (const m of board.moves) other.push(m);
  const replies = other.chess
    .moves({ verbose: true })
    .map((m) => m.lan)
    .filter((m) => m !== r.ponder);
  board.push(replies[0]);
  r = await e.play(board, clock, { ponder: true, game });
  assert.equal(e.ponderMisses, 1);
  assert.ok(r.move);
  await e.quit();
});

test(
  'a game with ponder on and Move Overhead 100 against Stockfish',
  {
    skip: (() => {
      try {
        accessSync(stockfish);
        return false;
      } catch {
        return 'no Stockfish';
      }
    })(),
  },
  async () => {
    const e = await started();
    const sf = new UciEngine([stockfish], { name: 'stockfish' });
    await sf.initialize();
    e.configure({ 'Move Overhead': 100, Threads: 4, Hash: 64 });
    sf.configure({ Threads: 1, Hash: 16, 'Skill Level': 3 });
    for (const [white, black, ponder] of [
      [e, sf, [true, false]],
      [sf, e, [false, true]],
    ]) {
      const r = await playGame(white, black, { baseMs: 3000, incMs: 100, maxPlies: 36, ponder, game: {} });
      assert.notEqual(r.reason, 'morvane lost on time', JSON.stringify(r));
    }
    assert.ok(e.ponderHits + e.ponderMisses > 0, 'no ponder search');
    await e.quit();
    await sf.quit();
  },
);
