// Plays a match between two UCI engines with every line checked by chess.js,
// the openings of openings.txt each played twice (colours reversed), and
// prints the score and the Elo difference with its 95% interval:
//   node web/bench/match.mjs --a build/morvane --a-opt UCI_LimitStrength=true,UCI_Elo=800
//        --b build/morvane --b-opt UCI_LimitStrength=true,UCI_Elo=1000
//        [--tc 10+0.1] [--games 200] [--concurrency 4] [--book web/bench/openings.txt]
//        [--pgn file] [--max-plies 500]
// The first player named is the one whose score is printed. A game runs to
// mate, stalemate, repetition, the fifty-move rule, lack of material, or
// --max-plies (then a draw); a side whose clock falls below zero loses.
// Each of the --concurrency workers keeps its two engines for all its games
// (game k, k + concurrency, ...), starting each with "ucinewgame": a level
// draws its choices from the count of those, so fresh engines for every game
// would replay the same game whenever an opening and its colours come round
// again. A given command line therefore gives the same results between
// levels (a mate against the lone king, played on the clock, may differ).
import { appendFileSync } from 'node:fs';
import { resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Chess } from 'chess.js';
import { UciEngine, Board, EngineError } from '../test/clients/uci-client.mjs';
import { commandLine } from '../test/clients/cli.mjs';
import { readBook } from './openings.mjs';

const { opt } = commandLine(import.meta.url, {
  values: ['a', 'b', 'a-opt', 'b-opt', 'a-name', 'b-name', 'tc', 'games', 'concurrency', 'max-plies', 'pgn', 'book'],
});
const here = dirname(fileURLToPath(import.meta.url));
const options = (text) =>
  Object.fromEntries(
    (text ?? '')
      .split(',')
      .filter(Boolean)
      .map((kv) => {
        const [k, v] = kv.split('=');
        return [k, v === 'true' ? true : v === 'false' ? false : /^-?\d+$/.test(v) ? Number(v) : v];
      }),
  );
const players = ['a', 'b'].map((p) => ({
  path: resolve(opt(p, 'build/morvane')),
  options: { Hash: 16, Threads: 1, ...options(opt(`${p}-opt`, '')) },
}));
players.forEach((p, i) => {
  p.name = opt(
    `${i ? 'b' : 'a'}-name`,
    `${p.path.split('/').pop()} ${JSON.stringify(options(opt(`${i ? 'b' : 'a'}-opt`, '')))}`,
  );
});
const [base, inc] = opt('tc', '10+0.1').split('+').map(Number);
const games = Number(opt('games', '200'));
const concurrency = Number(opt('concurrency', '4'));
const maxPlies = Number(opt('max-plies', '500'));
const pgn = opt('pgn', null);
const book = readBook(resolve(opt('book', `${here}/openings.txt`)));

async function start(player) {
  const e = new UciEngine([player.path], { name: player.name });
  await e.initialize();
  e.configure(player.options);
  return e;
}

// Game g with the worker's engines (a's, b's); a plays white in even games.
// Returns the score of player a.
async function playOne(g, engines) {
  const opening = book[Math.floor(g / 2) % book.length];
  const aWhite = g % 2 === 0;
  const side = { w: engines[aWhite ? 0 : 1], b: engines[aWhite ? 1 : 0] };
  const board = new Board();
  for (const m of opening) board.push(m);
  const clock = { w: base * 1000, b: base * 1000 };
  const game = {};
  let result = null;
  let reason = '';
  while (result === null) {
    const c = board.chess;
    if (c.isCheckmate()) {
      result = c.turn() === 'w' ? '0-1' : '1-0';
      reason = 'mate';
      break;
    }
    if (c.isDraw() || c.isStalemate() || c.isThreefoldRepetition()) {
      result = '1/2-1/2';
      reason = 'draw';
      break;
    }
    if (board.moves.length >= maxPlies) {
      result = '1/2-1/2';
      reason = 'length';
      break;
    }
    const turn = board.turn;
    const limit = { whiteClock: clock.w / 1000, blackClock: clock.b / 1000, whiteInc: inc, blackInc: inc };
    const played = await side[turn].play(board, limit, { game });
    if (!played.move) throw new EngineError(`${side[turn].name} gave no move in ${c.fen()}`);
    clock[turn] -= played.usedMs;
    if (clock[turn] < 0) {
      result = turn === 'w' ? '0-1' : '1-0';
      reason = `${side[turn].name} lost on time`;
      break;
    }
    clock[turn] += inc * 1000;
    board.push(played.move);
  }
  const whiteScore = result === '1-0' ? 1 : result === '0-1' ? 0 : 0.5;
  const aScore = aWhite ? whiteScore : 1 - whiteScore;
  if (pgn) {
    const c = new Chess();
    for (const m of board.moves) c.move({ from: m.slice(0, 2), to: m.slice(2, 4), promotion: m[4] });
    c.header('White', side.w.name, 'Black', side.b.name, 'Result', result, 'Termination', reason);
    appendFileSync(pgn, `${c.pgn()}\n\n`);
  }
  return { aScore, reason, plies: board.moves.length };
}

const scores = [];
const timeLosses = new Map();
let failures = 0;
const stop = async (engines) => {
  for (const e of engines) await e.quit().catch(() => e.child.kill());
};
async function worker(k) {
  let engines = null;
  for (let g = k; g < games; g += concurrency) {
    try {
      // After a failed game the engines may be in any state: fresh ones.
      engines ??= [await start(players[0]), await start(players[1])];
      const r = await playOne(g, engines);
      scores.push(r.aScore);
      if (r.reason.includes('on time')) timeLosses.set(r.reason, (timeLosses.get(r.reason) ?? 0) + 1);
      if (process.env.MATCH_VERBOSE) console.log(`game ${g + 1}: ${r.aScore} (${r.reason}, ${r.plies} plies)`);
    } catch (e) {
      failures++;
      console.log(`game ${g + 1}: ${e.message}`);
      if (engines) await stop(engines);
      engines = null;
    }
  }
  if (engines) await stop(engines);
}
await Promise.all(Array.from({ length: concurrency }, (_, k) => worker(k)));

const n = scores.length;
const wins = scores.filter((s) => s === 1).length;
const losses = scores.filter((s) => s === 0).length;
const draws = n - wins - losses;
const mean = scores.reduce((a, b) => a + b, 0) / Math.max(n, 1);
const variance = scores.reduce((a, s) => a + (s - mean) ** 2, 0) / Math.max(n - 1, 1);
const sd = Math.sqrt(variance / Math.max(n, 1));
const elo = (s) => (s <= 0 ? -Infinity : s >= 1 ? Infinity : -400 * Math.log10(1 / s - 1));
const lo = elo(Math.max(mean - 1.96 * sd, 0));
const hi = elo(Math.min(mean + 1.96 * sd, 1));
const fmt = (x) => (Number.isFinite(x) ? Math.round(x) : x > 0 ? '+inf' : '-inf');
console.log(
  `${players[0].name} vs ${players[1].name} at ${base}+${inc}: ${n} games, +${wins} =${draws} -${losses}, ` +
    `score ${(100 * mean).toFixed(1)}%, Elo ${fmt(elo(mean))} [${fmt(lo)}, ${fmt(hi)}], ` +
    `${[...timeLosses].map(([why, count]) => `${count}x ${why}`).join(', ') || 'none lost on time'}, ${failures} failed`,
);
process.exit(failures ? 1 : 0);
