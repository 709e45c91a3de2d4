// The page's logic without a browser: what it reads from the engine's lines,
// how it writes scores, clocks and games, the rules that end a game, the
// levels, the Chess960 rules over chess.js, and the engine session against
// a scripted engine.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { Chess } from 'chess.js';

import { Engine } from '../package/engine.mjs';
import {
  arrowPath,
  arrowStyle,
  GRAPH_BOX,
  graphPath,
  parseInfo,
  pvSan,
  scoreText,
  squareCentre,
  TopLines,
  uciMove,
  wdlText,
  whiteCentipawns,
  whiteShare,
  whiteWdl,
} from '../page/analysis.mjs';
import { Chess960, chess960Fen, rulesFor, standardCastling } from '../page/chess960.mjs';
import { ChessClock, clockText } from '../page/clock.mjs';
import {
  boardResult,
  cannotMate,
  engineName,
  FULL_STRENGTH,
  GameRecord,
  impossibleMaterial,
  levelCommands,
  levelFrom,
  levelLabel,
  LEVELS,
  pgnDate,
  resultText,
  timeoutResult,
} from '../page/game.mjs';
import { EngineSession } from '../page/session.mjs';

test('parseInfo reads depth, line index, score, bound, odds and moves of a line, and nothing else', () => {
  assert.deepEqual(parseInfo('info depth 9 score cp 27 time 33 nodes 177473 nps 5377969 pv b1c3 g8f6'), {
    depth: 9,
    multipv: 1,
    score: { cp: 27 },
    pv: ['b1c3', 'g8f6'],
  });
  assert.deepEqual(parseInfo('info depth 12 multipv 3 score mate -3 wdl 0 0 1000 time 5 nodes 9 nps 1 pv e1e2'), {
    depth: 12,
    multipv: 3,
    score: { mate: -3 },
    wdl: [0, 0, 1000],
    pv: ['e1e2'],
  });
  assert.deepEqual(parseInfo('info depth 3 seldepth 7 multipv 2 score cp -140 upperbound nodes 9 pv e7e8q'), {
    depth: 3,
    multipv: 2,
    score: { cp: -140 },
    bound: 'upper',
    pv: ['e7e8q'],
  });
  const bounded = parseInfo('info depth 20 score cp 35 lowerbound wdl 281 523 196 time 1 nodes 2 nps 3 pv d2d4');
  assert.deepEqual([bounded.bound, bounded.wdl], ['lower', [281, 523, 196]]);
  for (const line of [
    'info depth 9',
    'info nodes 177473 time 33 nps 5377969 hashfull 4',
    'bestmove e2e4',
    'info currmove e2e4 currmovenumber 1',
    'info string depth 9 score cp 1 pv e2e4',
    'info depth 9 score cp 1 pv',
    'info depth 9 score cp x pv e2e4',
    'info depth 9 score wdl 1 2 pv e2e4',
    'info depth 9 multipv 0 score cp 1 pv e2e4',
    'info depth 9 score cp 1 wdl 500 500 pv e2e4',
  ]) {
    assert.equal(parseInfo(line), null, line);
  }
});

test('TopLines takes whole sets of lines of one depth, in order, up to its count', () => {
  const line = (depth, multipv, extra = '') =>
    parseInfo(`info depth ${depth} multipv ${multipv} score cp ${10 - multipv}${extra} pv e2e4`);
  const lines = new TopLines(3);
  assert.equal(lines.add(line(5, 1)), false);
  assert.equal(lines.add(line(5, 2)), false);
  assert.deepEqual(lines.lines, []);
  assert.equal(lines.add(line(5, 3)), true);
  assert.deepEqual(
    lines.lines.map((i) => [i.depth, i.multipv]),
    [
      [5, 1],
      [5, 2],
      [5, 3],
    ],
  );
  // An iteration that stops after two lines leaves the last whole set shown;
  // so do a bound, a line beyond the count and lines out of order.
  for (const info of [line(6, 1), line(6, 2), line(7, 1, ' lowerbound'), line(7, 4), line(7, 2), line(7, 3)]) {
    assert.equal(lines.add(info), false);
  }
  assert.equal(lines.lines[0].depth, 5);
  for (const i of [1, 2]) lines.add(line(7, i));
  assert.equal(lines.add(line(8, 3)), false, 'line 3 of another depth');
  for (const i of [1, 2, 3]) lines.add(line(8, i));
  assert.deepEqual(
    lines.lines.map((i) => [i.depth, i.multipv]),
    [
      [8, 1],
      [8, 2],
      [8, 3],
    ],
  );
  // One line: every exact line is a set, with the index or without it (one
  // legal move, or an engine at one line).
  const one = new TopLines(1);
  assert.equal(one.add(parseInfo('info depth 4 score mate 2 pv h5f7')), true);
  assert.equal(one.add(parseInfo('info depth 5 score cp 12 upperbound pv h5f7')), false);
  assert.equal(one.add(parseInfo('info depth 5 multipv 1 score cp 11 pv h5f7')), true);
  assert.deepEqual(one.lines[0].score, { cp: 11 });
});

test("win/draw/loss from white's side, as text", () => {
  assert.deepEqual(whiteWdl([281, 523, 196], 'w'), [281, 523, 196]);
  assert.deepEqual(whiteWdl([281, 523, 196], 'b'), [196, 523, 281]);
  assert.deepEqual(whiteWdl([1000, 0, 0], 'b'), [0, 0, 1000]);
  assert.equal(wdlText([281, 523, 196]), 'White: win 28.1%, draw 52.3%, loss 19.6%');
  assert.equal(wdlText([0, 0, 1000]), 'White: win 0.0%, draw 0.0%, loss 100.0%');
});

test("arrows: from the centre of the move's square to the centre of its target, either way up", () => {
  // A path's points as numbers.
  const points = (path) =>
    path
      .replace(/[MLZ]/g, ' ')
      .trim()
      .split(/\s+/)
      .map((p) => p.split(',').map(Number));
  const near = (a, b) => Math.abs(a[0] - b[0]) < 1e-3 && Math.abs(a[1] - b[1]) < 1e-3;
  const cases = [
    // move, orientation, centre of its square, centre of its target
    ['e2e4', 'w', [4.5, 6.5], [4.5, 4.5]],
    ['e2e4', 'b', [3.5, 1.5], [3.5, 3.5]],
    ['g1f3', 'w', [6.5, 7.5], [5.5, 5.5]],
    ['g1f3', 'b', [1.5, 0.5], [2.5, 2.5]],
    ['a1h8', 'w', [0.5, 7.5], [7.5, 0.5]],
    ['h8a1', 'b', [0.5, 7.5], [7.5, 0.5]],
    ['e7e8q', 'w', [4.5, 1.5], [4.5, 0.5]],
  ];
  for (const [uci, orientation, from, to] of cases) {
    const name = `${uci} ${orientation}`;
    assert.deepEqual(Object.values(squareCentre(uci.slice(0, 2), orientation)), from, name);
    const p = points(arrowPath(uci, orientation, 0.2));
    assert.equal(p.length, 7, name);
    assert.ok(near(p[3], to), `${name}: tip ${p[3]}`);
    // The shaft's ends straddle the centre of the move's square, a width apart.
    assert.ok(near([(p[0][0] + p[6][0]) / 2, (p[0][1] + p[6][1]) / 2], from), `${name}: tail ${p[0]} ${p[6]}`);
    assert.ok(Math.abs(Math.hypot(p[0][0] - p[6][0], p[0][1] - p[6][1]) - 0.2) < 1e-3, name);
    // The head wider than the shaft, and the whole arrow on the board.
    assert.ok(Math.hypot(p[2][0] - p[4][0], p[2][1] - p[4][1]) > 0.4, name);
    for (const [x, y] of p) assert.ok(x >= 0 && x <= 8 && y >= 0 && y <= 8, `${name}: ${x},${y}`);
  }
  // The best line's arrow the strongest.
  for (let rank = 1; rank < 5; ++rank) {
    assert.ok(arrowStyle(rank).width < arrowStyle(rank - 1).width, String(rank));
    assert.ok(arrowStyle(rank).opacity < arrowStyle(rank - 1).opacity, String(rank));
  }
});

test("scores from white's side: the sign follows the side to move, mates as #n", () => {
  const cases = [
    // score, side to move, text, white's centipawns
    [{ cp: 27 }, 'w', '+0.27', 27],
    [{ cp: 27 }, 'b', '-0.27', -27],
    [{ cp: -150 }, 'b', '+1.50', 150],
    [{ cp: 0 }, 'b', '0.00', 0],
    [{ mate: 3 }, 'w', '#3', 9997],
    [{ mate: 3 }, 'b', '#-3', -9997],
    [{ mate: -2 }, 'w', '#-2', -9998],
    [{ mate: -2 }, 'b', '#2', 9998],
  ];
  for (const [score, side, text, cp] of cases) {
    assert.equal(scoreText(score, side), text, JSON.stringify([score, side]));
    assert.equal(whiteCentipawns(score, side), cp, JSON.stringify([score, side]));
  }
  // A nearer mate weighs more, and every mate more than any evaluation.
  assert.ok(whiteCentipawns({ mate: 1 }, 'w') > whiteCentipawns({ mate: 5 }, 'w'));
  assert.ok(whiteCentipawns({ mate: 30 }, 'w') > 5000);
  assert.equal(whiteShare(0), 0.5);
  assert.ok(whiteShare(100) > 0.5 && whiteShare(-100) < 0.5);
});

test('uciMove and pvSan: the line in SAN with move numbers, up to its first illegal move', () => {
  assert.deepEqual(uciMove('e7e8q'), { from: 'e7', to: 'e8', promotion: 'q' });
  assert.deepEqual(uciMove('g1f3'), { from: 'g1', to: 'f3', promotion: undefined });
  const start = new Chess().fen();
  assert.equal(pvSan(start, ['e2e4', 'e7e5', 'g1f3']), '1. e4 e5 2. Nf3');
  const black = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1';
  assert.equal(pvSan(black, ['e7e5', 'g1f3']), '1... e5 2. Nf3');
  assert.equal(pvSan(start, ['e2e4', 'e2e4', 'g1f3']), '1. e4');
  assert.equal(pvSan('8/4P1k1/8/8/8/8/8/4K3 w - - 0 1', ['e7e8q']), '1. e8=Q');
  // En passant and castling as the engine writes them.
  const passant = 'r3k2r/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/R3K2R w KQkq f6 0 9';
  assert.equal(pvSan(passant, ['e5f6', 'e8c8', 'e1g1']), '9. exf6 O-O-O 10. O-O');
});

test('graphPath: one point per ply in the box, equality in the middle, gaps skipped', () => {
  const { width, height } = GRAPH_BOX;
  assert.equal(graphPath([0, 0], { width: 300, height: 100 }), 'M0.0,50.0 L300.0,50.0');
  assert.equal(graphPath([0, 0]), `M0.0,${height / 2}.0 L${width}.0,${height / 2}.0`);
  const path = graphPath([0, undefined, 500, -500], { width: 30, height: 100 });
  const points = path.split(' ');
  assert.equal(points.length, 3);
  assert.match(points[0], /^M0\.0,50\.0$/);
  const y = (point) => Number(point.split(',')[1]);
  assert.ok(y(points[1]) < 50 && y(points[2]) > 50, path);
  assert.equal(points[2].slice(1).split(',')[0], '30.0');
  assert.equal(graphPath([]), '');
});

test('clockText: minutes and seconds, tenths under ten seconds, hours when there are', () => {
  const cases = [
    [300000, '5:00'],
    [299999, '4:59'],
    [10000, '0:10'],
    [9999, '0:09.9'],
    [7300, '0:07.3'],
    [0, '0:00.0'],
    [-5, '0:00.0'],
    [3723000, '1:02:03'],
  ];
  for (const [ms, text] of cases) assert.equal(clockText(ms), text, String(ms));
});

test("ChessClock: no time runs before both first moves, then the mover's time stops with its increment", () => {
  const clock = new ChessClock(60000, 1000);
  assert.equal(clock.running, null);
  assert.equal(clock.left('w', 5000), 60000);
  clock.switchAfterMove('w', 5000);
  assert.equal(clock.running, null, "white's first move starts no clock");
  clock.switchAfterMove('b', 9000);
  assert.equal(clock.running, 'w');
  assert.deepEqual([clock.left('w', 9000), clock.left('b', 9000)], [60000, 60000]);
  clock.switchAfterMove('w', 12000);
  assert.equal(clock.running, 'b');
  assert.equal(clock.left('w', 12000), 60000 - 3000 + 1000);
  assert.equal(clock.left('b', 14000), 58000);
  assert.equal(clock.flagged(14000), null);
  assert.equal(clock.flagged(12000 + 60000), 'b');
  assert.equal(clock.left('b', 99999999), 0);
  clock.stop(13000);
  assert.equal(clock.running, null);
  assert.equal(clock.left('b', 99999999), 59000);
  clock.resume('b', 20000);
  assert.equal(clock.left('b', 21000), 58000);
});

test('results: mate, the draws, and time against a side that cannot mate', () => {
  const at = (fen) => new Chess(fen);
  assert.deepEqual(boardResult(at('rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3')), {
    score: '0-1',
    reason: 'Black mates',
  });
  assert.equal(resultText(boardResult(at('k7/2Q5/1K6/8/8/8/8/8 b - - 0 1'))), '½-½, stalemate');
  assert.equal(boardResult(at('4k3/8/8/8/8/8/8/4K2N w - - 0 1')).reason, 'insufficient material');
  assert.equal(boardResult(new Chess()), null);
  const cannot = [
    ['4k3/8/8/8/8/8/8/Q3K3 w - - 0 1', 'b', true], // a bare king
    ['4k3/8/8/8/8/8/8/Q3K3 w - - 0 1', 'w', false],
    ['4k3/8/8/8/8/8/8/N3K3 w - - 0 1', 'w', true], // a knight against a bare king
    ['4k3/7p/8/8/8/8/8/N3K3 w - - 0 1', 'w', false], // ... which can mate a king hemmed in by its pawn
    ['4k3/8/8/8/8/8/8/B1B1K3 w - - 0 1', 'w', true], // bishops of one colour
    ['4k3/8/8/8/8/8/8/BB2K3 w - - 0 1', 'w', false], // of both
    ['4k3/8/8/8/8/8/7P/4K3 w - - 0 1', 'w', false], // a pawn may become a queen
  ];
  for (const [fen, side, expected] of cannot) assert.equal(cannotMate(at(fen), side), expected, `${fen} ${side}`);
  assert.deepEqual(timeoutResult(at('4k3/8/8/8/8/8/8/Q3K3 w - - 0 1'), 'w'), {
    score: '1/2-1/2',
    reason: "White's time ran out, Black cannot mate",
  });
  assert.deepEqual(timeoutResult(at('4k3/8/8/8/8/8/8/Q3K3 w - - 0 1'), 'b'), {
    score: '1-0',
    reason: 'Black lost on time',
  });
});

test("impossibleMaterial gives the engine's reason for the FENs it refuses", () => {
  const cases = [
    ['4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 b - - 0 1', 'white has more promoted pieces (1) than missing pawns (0)'],
    ['rnbqkbnr/pppppppp/n7/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', 'black has more than 16 pieces (17)'],
    ['4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1', 'white has more than 8 pawns (9)'],
    ['qqqqkqqq/qqq5/8/8/8/8/8/4K3 w - - 0 1', 'black has more promoted pieces (9) than missing pawns (8)'],
    [new Chess().fen(), ''],
    ['QQQQQQQQ/4k3/8/8/8/8/8/Q3K3 w - - 0 1', ''],
  ];
  for (const [fen, reason] of cases)
    assert.equal(impossibleMaterial(new Chess(fen, { skipValidation: true })), reason, fen);
});

test('GameRecord: moves replace what followed them, and the PGN carries players, date and result', () => {
  const game = new GameRecord(undefined, [], { white: 'You', black: 'Morvane' });
  for (const uci of ['e2e4', 'e7e5', 'g1f3']) assert.ok(game.play(uci));
  assert.equal(game.play('e2e4'), null);
  assert.equal(game.play('d2d4', 2).san, 'd4');
  assert.deepEqual(game.moves, ['e2e4', 'e7e5', 'd2d4']);
  assert.equal(game.chessAt(1).fen(), 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1');
  game.result = { score: '0-1', reason: 'White resigns' };
  const pgn = game.pgn({ date: new Date(2027, 0, 1) });
  for (const header of ['[White "You"]', '[Black "Morvane"]', '[Date "2027.01.01"]', '[Result "0-1"]']) {
    assert.ok(pgn.includes(header), `${header} in\n${pgn}`);
  }
  assert.match(pgn, /1\. e4 e5 2\. d4 \{White resigns\} 0-1$/);
  const again = GameRecord.fromPgn(pgn);
  assert.deepEqual([again.moves, again.players], [game.moves, game.players]);
  const setUp = new GameRecord('4k3/8/8/8/8/8/8/Q3K3 b - - 0 1');
  setUp.play('e8d7');
  assert.match(setUp.pgn(), /\[FEN "4k3\/8\/8\/8\/8\/8\/8\/Q3K3 b - - 0 1"\][\s\S]*\n\n1\.\.\. Kd7 \*$/);
  assert.equal(pgnDate(new Date(2026, 11, 31)), '2026.12.31');
});

// An engine that answers as told: `answers` maps a command's first word to
// the lines it gets, each "go" answered only when the test says.
function scriptedEngine() {
  const sent = [];
  let engine;
  const pending = [];
  engine = new Engine(
    (text) => {
      const line = text.replace(/\n$/, '');
      sent.push(line);
      if (line === 'isready') queueMicrotask(() => engine.receive('readyok'));
      if (line === 'stop') {
        const go = pending.shift();
        if (go) queueMicrotask(() => engine.receive(`bestmove ${go.stopMove}`));
      }
      if (line.startsWith('go')) pending.push({ stopMove: 'a2a3' });
    },
    () => {},
  );
  return {
    engine,
    sent,
    answer: (line) => {
      pending.shift();
      engine.receive(line);
    },
  };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

test('EngineSession: one search at a time, a cancelled one answers null, info lines parsed', async () => {
  const { engine, sent, answer } = scriptedEngine();
  const session = new EngineSession(engine);
  await session.ready();
  const infos = [];
  const first = session.search('startfen', ['e2e4'], 'movetime 100', (info) => infos.push(info));
  await settle();
  assert.deepEqual(sent.slice(-2), ['position fen startfen moves e2e4', 'go movetime 100']);
  assert.ok(session.searching);
  engine.receive('info depth 1');
  engine.receive('info depth 1 score cp 12 time 1 nodes 20 pv e7e5 g1f3');
  // A second search stops the first, which then counts for nothing.
  const second = session.search('startfen', [], 'infinite', () => {});
  assert.equal(await first, null);
  await settle();
  assert.deepEqual(infos, [{ depth: 1, multipv: 1, score: { cp: 12 }, pv: ['e7e5', 'g1f3'] }]);
  assert.deepEqual(sent.slice(-3), ['stop', 'position fen startfen', 'go infinite']);
  session.moveNow();
  assert.equal(await second, 'a2a3');
  assert.ok(!session.searching);
  // A search answered in full gives its move.
  const third = session.search('startfen', [], 'depth 1', null);
  await settle();
  answer('bestmove g1f3 ponder g8f6');
  assert.equal(await third, 'g1f3');
  // Cancelled before it started: never sent.
  const count = sent.length;
  const fourth = session.search('startfen', [], 'depth 1', null);
  await session.cancel();
  assert.equal(await fourth, null);
  assert.equal(sent.length, count);
});

test('EngineSession.accepts: a refused FEN leaves the engine on a position without moves', async () => {
  for (const [reply, expected] of [
    ['bestmove (none)', false],
    ['bestmove e8d7', true],
  ]) {
    const { engine, sent, answer } = scriptedEngine();
    const session = new EngineSession(engine);
    const accepted = session.accepts('4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 b - - 0 1');
    await settle();
    assert.match(sent.at(-3), /^position fen \S+ b - - 0 1$/);
    assert.deepEqual(sent.slice(-2), ['position fen 4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 b - - 0 1', 'go depth 1']);
    answer(reply);
    assert.equal(await accepted, expected, reply);
  }
});

test("EngineSession sets a search's options while the engine is idle, only when they change", async () => {
  const { engine, sent, answer } = scriptedEngine();
  const session = new EngineSession(engine);
  const searched = async (options) => {
    const count = sent.length;
    const move = session.search('startfen', [], 'depth 1', null, options);
    await settle();
    answer('bestmove e2e4');
    await move;
    return sent.slice(count);
  };
  // At the defaults nothing is sent.
  assert.deepEqual(await searched(), ['position fen startfen', 'go depth 1']);
  assert.deepEqual(await searched({ MultiPV: 3 }), [
    'setoption name MultiPV value 3',
    'position fen startfen',
    'go depth 1',
  ]);
  assert.deepEqual(await searched({ MultiPV: 3 }), ['position fen startfen', 'go depth 1']);
  // A search that names none is back at one line; a running search is stopped first.
  const running = session.search('startfen', [], 'infinite', null, { MultiPV: 5 });
  await settle();
  const count = sent.length;
  const next = session.search('startfen', [], 'depth 1', null);
  assert.equal(await running, null);
  await settle();
  assert.deepEqual(sent.slice(count), [
    'stop',
    'setoption name MultiPV value 1',
    'position fen startfen',
    'go depth 1',
  ]);
  answer('bestmove e2e4');
  assert.equal(await next, 'e2e4');
});

test('levels: eight from the floor to full strength, each named with its number, as the engine is told them', () => {
  assert.equal(LEVELS.length, 8);
  assert.deepEqual([LEVELS[0].elo, LEVELS.at(-1).elo], [100, FULL_STRENGTH]);
  assert.ok(LEVELS.every((level, i) => i === 0 || level.elo > LEVELS[i - 1].elo));
  assert.equal(levelLabel(LEVELS[0]), 'Beginner (100)');
  assert.equal(levelLabel(LEVELS.at(-1)), 'Full strength (1900)');
  assert.deepEqual(levelCommands(400), [
    'setoption name UCI_LimitStrength value true',
    'setoption name UCI_Elo value 400',
  ]);
  assert.deepEqual(levelCommands(FULL_STRENGTH), ['setoption name UCI_LimitStrength value false']);
  // A stored level that is no longer in the list, or none: full strength.
  assert.deepEqual(['700', '850', null, 'x'].map(levelFrom), [700, FULL_STRENGTH, FULL_STRENGTH, FULL_STRENGTH]);
  assert.deepEqual([engineName(400), engineName(FULL_STRENGTH)], ['Morvane (level 400)', 'Morvane']);
});

const perftLines = readFileSync(new URL('../../tests/data/chess960_perft.epd', import.meta.url), 'utf8')
  .split('\n')
  .filter((line) => line !== '')
  .map((line) => {
    const [fen, ...counts] = line.split(' ;');
    return { fen, counts: counts.map((c) => Number(c.split(' ')[1])) };
  });

test('chess960Fen: the numbering gives the 960 start positions in order, 518 the standard one', () => {
  for (let n = 0; n < 960; ++n) assert.equal(chess960Fen(n), perftLines[n].fen, `position ${n}`);
  assert.equal(chess960Fen(518), 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1');
  assert.throws(() => chess960Fen(960), RangeError);
});

function perft(board, depth) {
  if (depth === 1) return board.moves().length;
  let total = 0;
  for (const move of board.moves({ verbose: true })) {
    board.move({ from: move.from, to: move.to, promotion: move.promotion });
    total += perft(board, depth - 1);
    board.undo();
  }
  return total;
}

// Counted by an independent rules library: castling through and into check,
// kings and rooks on b and g, a rook shielding the king's square, rights
// lost to captures, a king's square that is the rook's and the other way.
test('the Chess960 castling layer: perft of the special positions and sampled start positions', () => {
  const special = perftLines.slice(960);
  for (const { fen, counts } of special) {
    const board = new Chess960(fen);
    const depth = counts[2] <= 5000 ? 3 : 2;
    assert.equal(perft(board, depth), counts[depth - 1], `${fen} depth ${depth}`);
    assert.equal(board.fen(), new Chess960(fen).fen(), 'undo restores the position');
  }
  for (const n of [0, 105, 333, 691, 959]) {
    assert.equal(perft(new Chess960(perftLines[n].fen), 2), perftLines[n].counts[1], `start position ${n}`);
  }
});

test('Chess960 moves: king takes rook or goes to its square, SAN, rights lost, FEN in both forms', () => {
  // X-FEN rights read as the Shredder-FEN ones.
  assert.equal(
    new Chess960('1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1').fen(),
    '1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb - 0 1',
  );
  assert.throws(() => new Chess960('4k3/8/8/8/8/8/8/4K3 w H - 0 1'), /rook/);
  const board = new Chess960('rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1');
  const castlings = board.moves({ verbose: true }).filter((m) => m.castle);
  assert.deepEqual(castlings.map((m) => [m.lan, m.san, m.castle.kingTo]).sort(), [
    ['b1a1', 'O-O-O', 'c1'],
    ['b1h1', 'O-O', 'g1'],
  ]);
  assert.equal(board.move({ from: 'b1', to: 'g1' }).lan, 'b1h1', 'onto its square');
  assert.equal(board.fen(), 'rk5r/8/8/8/8/8/8/R4RK1 b ha - 1 1');
  assert.equal(board.move('O-O-O').lan, 'b8a8');
  assert.equal(board.fen(), '2kr3r/8/8/8/8/8/8/R4RK1 w - - 2 2');
  // A rook taken loses its right, a rook moved loses its own.
  const taking = new Chess960('r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1');
  taking.move('Rxa8+');
  assert.equal(taking.fen().split(' ')[2], 'Hh');
  assert.deepEqual(taking.history(), ['Rxa8+']);
  // A position with other rights is another position for the repetition rule.
  const repeating = new Chess960('4k3/8/8/8/8/8/8/R3K3 w A - 0 1');
  for (const san of ['Ra2', 'Kd8', 'Ra1', 'Ke8', 'Ra2', 'Kd8', 'Ra1', 'Ke8']) repeating.move(san);
  assert.equal(repeating.isThreefoldRepetition(), false);
  for (const san of ['Ra2', 'Kd8', 'Ra1', 'Ke8']) repeating.move(san);
  assert.equal(repeating.isThreefoldRepetition(), true);
});

test('rulesFor: chess.js for standard rights, the Chess960 layer for the rest', () => {
  assert.equal(standardCastling('r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1'), true);
  assert.equal(standardCastling('4k3/8/8/8/8/8/8/4K1R1 w K - 0 1'), false);
  assert.equal(standardCastling('rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1'), false);
  assert.ok(rulesFor(chess960Fen(518)) instanceof Chess960);
  assert.ok(rulesFor(new Chess().fen()) instanceof Chess);
  assert.ok(rulesFor(new Chess().fen(), true) instanceof Chess960);
});

test("a Chess960 game: castling against the engine's notation, PGN with its variant read back", () => {
  // bbqnnrkr: the king on g1 castles on the h side without a step once f1 is free.
  const start = chess960Fen(0);
  const game = new GameRecord(start, [], { white: 'You', black: 'Morvane' }, { chess960: true });
  for (const uci of ['f2f4', 'f7f5', 'f1f3', 'f8f6', 'g1h1']) assert.ok(game.play(uci), uci);
  assert.equal(game.history().at(-1).san, 'O-O');
  assert.equal(game.chessAt().fen(), 'bbqnn1kr/ppppp1pp/5r2/5p2/5P2/5R2/PPPPP1PP/BBQNNRK1 b h - 3 3');
  const pgn = game.pgn({ date: new Date(2027, 0, 1) });
  assert.match(
    pgn,
    /\[Variant "Chess960"\]\n\[SetUp "1"\]\n\[FEN "bbqnnrkr\/pppppppp\/8\/8\/8\/8\/PPPPPPPP\/BBQNNRKR w HFhf - 0 1"\]/,
  );
  assert.match(pgn, /3\. O-O \*$/);
  const read = GameRecord.fromPgn(pgn);
  assert.deepEqual([read.chess960, read.startFen, read.moves], [true, start, game.moves]);
  assert.equal(pvSan(game.chessAt(4).fen(), ['g1h1', 'g8h8']), '3. O-O O-O');
});
