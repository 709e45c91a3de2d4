// What the page reads from the engine's lines: the score, depth and
// principal variation of each finished iteration, and what they look like.
import { rulesFor } from './chess960.mjs';

// A mate is drawn as this many centipawns, beyond any real evaluation.
const MATE_CP = 10000;

// "e7e8q" as chess.js takes a move.
export function uciMove(uci) {
  return { from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] };
}

// "info depth 9 score cp 27 ... pv e2e4 e7e5": the depth, the score from
// the side to move's view and the line; null for any other line (the one
// test of "an iteration's line" the page has).
export function parseInfo(line) {
  const match = /^info depth (\d+) score (cp|mate) (-?\d+) .*? pv (.+)$/.exec(line);
  if (!match) return null;
  const value = Number(match[3]);
  return {
    depth: Number(match[1]),
    score: match[2] === 'cp' ? { cp: value } : { mate: value },
    pv: match[4].split(' '),
  };
}

// The score as centipawns for white: mates become ±MATE_CP, nearer mates larger.
export function whiteCentipawns(score, sideToMove) {
  const own = score.mate !== undefined
    ? Math.sign(score.mate) * (MATE_CP - Math.abs(score.mate))
    : score.cp;
  return sideToMove === 'w' ? own : 0 - own;
}

// "+0.27", "-1.50", "#3", "#-2", from white's view.
export function scoreText(score, sideToMove) {
  const sign = sideToMove === 'w' ? 1 : -1;
  if (score.mate !== undefined) return `#${sign * score.mate}`;
  const pawns = (sign * score.cp) / 100;
  return `${pawns > 0 ? '+' : ''}${pawns.toFixed(2)}`;
}

// White's share of the evaluation bar, 0 to 1: half at equality, a pawn
// about two thirds.
export function whiteShare(whiteCp) {
  return 1 / (1 + Math.exp(-whiteCp / 250));
}

// The line in SAN with move numbers, as far as its moves are legal from `fen`.
export function pvSan(fen, pv) {
  const board = rulesFor(fen);
  const parts = [];
  for (const uci of pv) {
    const moveNumber = board.moveNumber();
    const white = board.turn() === 'w';
    let move;
    try {
      move = board.move(uciMove(uci));
    } catch {
      break;
    }
    if (white) parts.push(`${moveNumber}.`);
    else if (parts.length === 0) parts.push(`${moveNumber}...`);
    parts.push(move.san);
  }
  return parts.join(' ');
}

// The score graph's box in SVG units; the page draws its background from it.
export const GRAPH_BOX = { width: 300, height: 100 };

// An SVG path of white's score over the game, one point per ply, in a box
// `width` by `height`, scaled as the evaluation bar is (equality in the middle).
export function graphPath(scores, { width, height } = GRAPH_BOX) {
  const points = [];
  const last = Math.max(scores.length - 1, 1);
  scores.forEach((cp, ply) => {
    if (cp === undefined) return;
    const x = (ply / last) * width;
    const y = height * (1 - whiteShare(cp));
    points.push(`${points.length === 0 ? 'M' : 'L'}${x.toFixed(1)},${y.toFixed(1)}`);
  });
  return points.join(' ');
}
