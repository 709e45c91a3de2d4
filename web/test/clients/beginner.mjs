// A beginner who knows the rules and plays simply, on chess.js: a mate in
// one when there is one; otherwise the move that keeps the most material
// against the worst reply (a capture given back when the taker can be
// taken, a piece lost to a check that forks it, a mate in one), then what
// beginners are taught (develop, castle, king home, pawns forward); ties
// drawn at random by a seed, so a game replays. Far ahead, it squeezes the
// other king (the fewest replies) and pushes its pawns.
import { Chess } from 'chess.js';

const VALUE = { p: 1, n: 3, b: 3, r: 5, q: 9, k: 0 };

// The same numbers from the same seed (a linear congruential generator).
export function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const other = (side) => (side === 'w' ? 'b' : 'w');

function material(chess, side) {
  let total = 0;
  for (const rank of chess.board()) for (const piece of rank) if (piece?.color === side) total += VALUE[piece.type];
  return total;
}

// The position without its move counters (chess.js writes an en passant
// square only when a capture there is legal).
const positionKey = (fen) => fen.split(' ').slice(0, 4).join(' ');

function after(chess, move) {
  const next = new Chess(chess.fen());
  next.move(move);
  return next;
}

// A check that also attacks one of `side`'s pieces, which is lost once the
// king has stepped aside, unless the checker can be taken: that piece's worth.
function forked(next, check, side) {
  next.move(check);
  let lost = 0;
  if (next.attackers(check.to, side).length === 0) {
    for (const rank of next.board()) {
      for (const piece of rank) {
        if (!piece || piece.color !== side || piece.type === 'k') continue;
        if (!next.attackers(piece.square, other(side)).includes(check.to)) continue;
        const defended = next.attackers(piece.square, side).length > 0;
        if (!defended || VALUE[piece.type] > VALUE[check.piece]) {
          lost = Math.max(lost, defended ? VALUE[piece.type] - VALUE[check.piece] : VALUE[piece.type]);
        }
      }
    }
  }
  next.undo();
  return lost;
}

// What `side` keeps after its move in `next` against the worst reply: the
// balance once the reply has taken what it takes, the taker given back when
// it can be taken (-Infinity when a reply mates, Infinity when none is left).
function worstReply(next, side) {
  const replies = next.moves({ verbose: true });
  if (replies.length === 0) return next.inCheck() ? Infinity : -50;
  const balance = material(next, side) - material(next, other(side));
  let worst = balance;
  for (const reply of replies) {
    if (reply.san.endsWith('#')) return -Infinity;
    const taken = reply.captured ? VALUE[reply.captured] : 0;
    const back = taken && next.attackers(reply.to, side).length > 0 ? Math.min(VALUE[reply.piece], taken) : 0;
    worst = Math.min(worst, balance - taken + back - (reply.san.includes('+') ? forked(next, reply, side) : 0));
  }
  return worst;
}

// What a beginner is taught, worth less than a pawn: bring the knights and
// bishops out, castle, keep the king home and the queen back early on,
// push the pawns (once far ahead, towards queening).
function habit(chess, move, ahead) {
  const home = move.color === 'w' ? '1' : '8';
  const opening = chess.moveNumber() <= 10;
  if (move.flags.includes('k') || move.flags.includes('q')) return 300;
  if (move.piece === 'k') return ahead ? 0 : -300;
  if ((move.piece === 'n' || move.piece === 'b') && move.from[1] === home) return 100;
  if (move.piece === 'q' && opening) return -100;
  if (move.piece === 'p') return ahead ? 50 : 'de'.includes(move.from[0]) && opening ? 80 : 10;
  return 0;
}

// The beginner's move (chess.js's verbose move) in `chess`, a game with its
// history (for the repetition it avoids); `random` gives numbers in [0, 1).
export function beginnerMove(chess, random) {
  const side = chess.turn();
  const moves = chess.moves({ verbose: true }).filter((m) => !m.promotion || m.promotion === 'q');
  const mate = moves.find((m) => m.san.endsWith('#'));
  if (mate) return mate;

  const seen = new Map();
  const history = chess.history({ verbose: true });
  for (const fen of [history[0]?.before, ...history.map((m) => m.after)]) {
    if (fen) seen.set(positionKey(fen), (seen.get(positionKey(fen)) ?? 0) + 1);
  }
  const ahead = material(chess, side) - material(chess, other(side)) >= 5;
  // Each move's worth: what it takes, less what the reply wins at once;
  // no stalemate or draw, no third repetition.
  let best = [];
  let bestWorth = -Infinity;
  for (const move of moves) {
    const next = after(chess, move);
    let worth = worstReply(next, side);
    if (next.isDraw() || (seen.get(positionKey(next.fen())) ?? 0) >= 2) worth -= 50;
    // Far ahead, the fewer moves the other side has the better.
    const squeeze = ahead ? next.moves().length : 0;
    const key = worth === -Infinity ? -1e9 : worth * 1000 - squeeze + habit(chess, move, ahead);
    if (key > bestWorth) {
      best = [move];
      bestWorth = key;
    } else if (key === bestWorth) {
      best.push(move);
    }
  }
  return best[Math.floor(random() * best.length)];
}
