// What the page reads from the engine's lines: the score, depth and
// principal variation of each finished iteration, and what they look like.
import { rulesFor } from './chess960.mjs';

// A mate is drawn as this many centipawns, beyond any real evaluation.
const MATE_CP = 10000;

// "e7e8q" as chess.js takes a move.
export function uciMove(uci) {
  return { from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] };
}

// An integer as the engine writes it, or NaN.
const integer = (token) => (/^-?\d+$/.test(token ?? '') ? Number(token) : NaN);

// "info depth 9 [multipv 2] score cp 27 [lowerbound] [wdl 281 523 196] ...
// pv e2e4 e7e5": the depth, the line's index (1 when the engine writes
// none, as it does with one line), the score from the side to move's view,
// a bound when the score is one, the win/draw/loss odds in permille when
// given, and the line; null for any other line and for a malformed one.
export function parseInfo(line) {
  const tokens = line.trim().split(/\s+/);
  if (tokens[0] !== 'info') return null;
  const info = { depth: NaN, multipv: 1, score: null, pv: [] };
  for (let i = 1; i < tokens.length; ++i) {
    switch (tokens[i]) {
      case 'string':
        return null;
      case 'depth':
        info.depth = integer(tokens[++i]);
        break;
      case 'multipv':
        info.multipv = integer(tokens[++i]);
        break;
      case 'score': {
        const kind = tokens[++i];
        const value = integer(tokens[++i]);
        if (kind === 'cp') info.score = { cp: value };
        else if (kind === 'mate') info.score = { mate: value };
        else return null;
        if (Number.isNaN(value)) return null;
        if (tokens[i + 1] === 'lowerbound' || tokens[i + 1] === 'upperbound') {
          info.bound = tokens[++i] === 'lowerbound' ? 'lower' : 'upper';
        }
        break;
      }
      case 'wdl': {
        const odds = tokens.slice(i + 1, i + 4).map(integer);
        if (odds.length !== 3 || odds.some((n) => !(n >= 0))) return null;
        info.wdl = odds;
        i += 3;
        break;
      }
      case 'pv':
        info.pv = tokens.slice(i + 1);
        i = tokens.length;
        break;
      default:
        // Another field (time, nodes, nps, seldepth...) or its value.
        break;
    }
  }
  if (!(info.depth >= 0) || !(info.multipv >= 1) || info.score === null || info.pv.length === 0) return null;
  return info;
}

// The lines a search reports, as the page shows them: `count` lines of one
// iteration, best first. A set is taken only whole (lines 1 to `count` of
// one depth, in order): the lines of an iteration never finished, a bound
// (a score that is not yet the line's) and a line beyond `count` change
// nothing.
export class TopLines {
  #pending = [];
  #depth = -1;

  constructor(count) {
    this.count = count;
    this.lines = [];
  }

  // Whether `info` completed a set, now in `lines`.
  add(info) {
    if (info.bound || info.multipv > this.count) return false;
    if (info.multipv === 1 || info.depth !== this.#depth) {
      this.#pending = [];
      this.#depth = info.depth;
    }
    if (info.multipv !== this.#pending.length + 1) {
      this.#pending = [];
      return false;
    }
    this.#pending.push(info);
    if (this.#pending.length < this.count) return false;
    this.lines = this.#pending;
    this.#pending = [];
    return true;
  }
}

// The score as centipawns for white: mates become ±MATE_CP, nearer mates larger.
export function whiteCentipawns(score, sideToMove) {
  const own = score.mate !== undefined ? Math.sign(score.mate) * (MATE_CP - Math.abs(score.mate)) : score.cp;
  return sideToMove === 'w' ? own : 0 - own;
}

// "+0.27", "-1.50", "#3", "#-2", from white's view.
export function scoreText(score, sideToMove) {
  const sign = sideToMove === 'w' ? 1 : -1;
  if (score.mate !== undefined) return `#${sign * score.mate}`;
  const pawns = (sign * score.cp) / 100;
  return `${pawns > 0 ? '+' : ''}${pawns.toFixed(2)}`;
}

// The engine's odds (win, draw, loss for the side to move, permille) from
// white's view, as the score is shown.
export function whiteWdl(wdl, sideToMove) {
  return sideToMove === 'w' ? [...wdl] : [wdl[2], wdl[1], wdl[0]];
}

// "White: win 28.1%, draw 52.3%, loss 19.6%" from white's odds in permille.
export function wdlText([win, draw, loss]) {
  const percent = (permille) => `${(permille / 10).toFixed(1)}%`;
  return `White: win ${percent(win)}, draw ${percent(draw)}, loss ${percent(loss)}`;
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

// ---- arrows ----------------------------------------------------------------

// The centre of `square` on a board eight units wide, the top left corner at
// 0,0, as a board turned to `orientation` ('w': white at the bottom) shows it.
export function squareCentre(square, orientation) {
  const file = square.charCodeAt(0) - 97;
  const rank = Number(square[1]) - 1;
  return orientation === 'w' ? { x: file + 0.5, y: 7.5 - rank } : { x: 7.5 - file, y: rank + 0.5 };
}

// How a line's arrow looks by its rank (0 the best): the best one widest
// and strongest, the others thinner and fainter.
export function arrowStyle(rank) {
  const opacity = rank === 0 ? 0.85 : Math.max(0.55 - 0.08 * (rank - 1), 0.25);
  return { width: Math.max(0.22 - 0.04 * rank, 0.08), opacity };
}

// An arrow for the move `uci` as one closed SVG path in board units: a
// shaft `width` wide from the centre of its square, a head whose tip is
// the centre of the square it goes to.
export function arrowPath(uci, orientation, width) {
  const from = squareCentre(uci.slice(0, 2), orientation);
  const to = squareCentre(uci.slice(2, 4), orientation);
  const dx = to.x - from.x;
  const dy = to.y - from.y;
  const length = Math.hypot(dx, dy);
  const [ux, uy] = [dx / length, dy / length];
  const [nx, ny] = [-uy, ux];
  const head = Math.min(width * 2.4, length * 0.6);
  const base = { x: to.x - ux * head, y: to.y - uy * head };
  const at = (p, side) => `${(p.x + nx * side).toFixed(3)},${(p.y + ny * side).toFixed(3)}`;
  const points = [
    at(from, width / 2),
    at(base, width / 2),
    at(base, width * 1.25),
    at(to, 0),
    at(base, -width * 1.25),
    at(base, -width / 2),
    at(from, -width / 2),
  ];
  return `M${points.join(' L')} Z`;
}
