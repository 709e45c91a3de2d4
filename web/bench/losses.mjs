// How a level errs: games of the level against itself from the book's
// openings, then every move after the opening judged by Stockfish at a fixed
// depth, as a game analysis does. A move's loss is the judge's score of the
// best move less its score of the move played, from the mover's side, in
// centipawns with scores clamped to +-1000 (a mate counts 1000); an
// inaccuracy loses 50 to 99, a mistake 100 to 299, a blunder 300 or more.
//   node web/bench/losses.mjs --engine build/morvane --levels 400,800,1200,1600,1900
//        [--games 4] [--tc 3+0.03] [--depth 10] [--judge /usr/games/stockfish]
//        [--concurrency 4]
// Level 1900 is full strength. Prints one line per level: moves judged,
// inaccuracies / mistakes / blunders per game and per 100 moves (weak levels'
// games run longer or shorter, so the second is the fairer figure), the mean
// loss per move, and that mean without the blunders.
import { resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Chess } from 'chess.js';
import { UciEngine, Board } from '../test/clients/uci-client.mjs';
import { commandLine } from '../test/clients/cli.mjs';
import { readBook } from './openings.mjs';

const { opt } = commandLine(import.meta.url, {
  values: ['engine', 'judge', 'levels', 'games', 'depth', 'concurrency', 'tc'],
});
const here = dirname(fileURLToPath(import.meta.url));
const enginePath = resolve(opt('engine', 'build/morvane'));
const judgePath = opt('judge', '/usr/games/stockfish');
const levels = opt('levels', '400,800,1200,1600,1900').split(',').map(Number);
const games = Number(opt('games', '4'));
const depth = Number(opt('depth', '10'));
const concurrency = Number(opt('concurrency', '4'));
const [base, inc] = opt('tc', '3+0.03').split('+').map(Number);
const book = readBook(`${here}/openings.txt`);

async function engineAt(elo) {
  const e = new UciEngine([enginePath], { name: `level ${elo}` });
  await e.initialize();
  e.configure({ Hash: 16, UCI_LimitStrength: elo < 1900, UCI_Elo: Math.min(elo, 1900) });
  return e;
}

// The level against itself; returns the opening's length and the moves.
async function selfPlay(elo, g) {
  const players = [await engineAt(elo), await engineAt(elo)];
  const board = new Board();
  const opening = book[g % book.length];
  for (const m of opening) board.push(m);
  const clock = { w: base * 1000, b: base * 1000 };
  const game = {};
  try {
    while (board.moves.length < 300) {
      const c = board.chess;
      if (c.isGameOver()) break;
      const turn = board.turn;
      const played = await players[turn === 'w' ? 0 : 1].play(
        board,
        { whiteClock: clock.w / 1000, blackClock: clock.b / 1000, whiteInc: inc, blackInc: inc },
        { game },
      );
      clock[turn] += inc * 1000 - played.usedMs;
      board.push(played.move);
    }
  } finally {
    for (const p of players) await p.quit().catch(() => p.child.kill());
  }
  return { start: opening.length, moves: board.moves };
}

// The judge's score for the side to move, clamped.
async function judgeScore(judge, moves) {
  const c = new Chess();
  for (const m of moves) c.move({ from: m.slice(0, 2), to: m.slice(2, 4), promotion: m[4] });
  if (c.isCheckmate()) return -1000;
  if (c.isDraw() || c.isStalemate()) return 0;
  judge.send(`position startpos moves ${moves.join(' ')}`);
  judge.send(`go depth ${depth}`);
  let score = 0;
  for (;;) {
    const line = await judge.next(60000);
    const m = / score (cp|mate) (-?\d+)/.exec(line);
    if (m) score = m[1] === 'cp' ? Number(m[2]) : Number(m[2]) > 0 ? 1000 : -1000;
    if (line.startsWith('bestmove')) break;
  }
  return Math.max(-1000, Math.min(1000, score));
}

async function judgeGame(judge, { start, moves }) {
  const losses = [];
  let before = await judgeScore(judge, moves.slice(0, start));
  for (let i = start; i < moves.length; i++) {
    const after = await judgeScore(judge, moves.slice(0, i + 1));
    losses.push(Math.max(0, before + after));
    before = after;
  }
  return losses;
}

for (const elo of levels) {
  const all = [];
  let next = 0;
  const worker = async () => {
    const judge = new UciEngine([judgePath], { name: 'judge' });
    await judge.initialize();
    judge.configure({ Hash: 16, Threads: 1 });
    while (next < games) {
      const g = next++;
      all.push(await judgeGame(judge, await selfPlay(elo, g)));
    }
    await judge.quit().catch(() => judge.child.kill());
  };
  await Promise.all(Array.from({ length: Math.min(concurrency, games) }, worker));
  const flat = all.flat();
  const count = (lo, hi) => flat.filter((l) => l >= lo && l < hi).length / all.length;
  const per100 = (lo, hi) =>
    ((100 * flat.filter((l) => l >= lo && l < hi).length) / Math.max(flat.length, 1)).toFixed(1);
  const mean = flat.reduce((a, b) => a + b, 0) / Math.max(flat.length, 1);
  const small = flat.filter((l) => l < 300);
  const meanSmall = small.reduce((a, b) => a + b, 0) / Math.max(small.length, 1);
  console.log(
    `level ${elo}${elo >= 1900 ? ' (full strength)' : ''}: ${all.length} games, ${flat.length} moves judged at depth ${depth}; ` +
      `per game ${count(50, 100).toFixed(1)} inaccuracies, ${count(100, 300).toFixed(1)} mistakes, ${count(300, Infinity).toFixed(1)} blunders; ` +
      `per 100 moves ${per100(50, 100)} / ${per100(100, 300)} / ${per100(300, Infinity)}; ` +
      `mean loss ${mean.toFixed(0)} cp a move, ${meanSmall.toFixed(0)} cp without the blunders`,
  );
}
