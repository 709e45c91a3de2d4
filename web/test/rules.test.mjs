// The engine's repetition cases (tests/data/repetitions.txt) against an
// independent rules library: chess.js plays every move, and a position's
// identity is taken as the rules define it (side to move, pieces, castling
// rights and the en-passant captures chess.js finds legal). chess.js's own
// threefold test agrees except where a pawn beside the advanced one may not
// legally take ("pinned"): it counts such a pawn as a possible capture.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { Chess } from 'chess.js';

const table = new URL('../../tests/data/repetitions.txt', import.meta.url);
const cases = readFileSync(table, 'utf8')
  .split('\n')
  .filter((line) => line.trim() !== '' && !line.startsWith('#'))
  .map((line) => {
    const [fen, moves, move, threefold, note] = line.split('|').map((field) => field.trim());
    return { fen, moves: moves.split(/\s+/), move, threefold: threefold === 'yes', note };
  });

function identity(chess) {
  const [placement, side, castling] = chess.fen().split(' ');
  const captures = chess
    .moves({ verbose: true })
    .filter((m) => m.flags.includes('e'))
    .map((m) => m.from + m.to)
    .sort()
    .join(',');
  return `${placement} ${side} ${castling} ${captures}`;
}

function play(chess, text) {
  const move = chess.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] });
  assert.ok(move, `illegal move ${text}`);
}

test('the table has every kind of case', () => {
  assert.ok(cases.length >= 8);
  assert.ok(cases.some((c) => c.threefold) && cases.some((c) => !c.threefold));
});

for (const c of cases) {
  test(c.note, () => {
    const chess = new Chess(c.fen);
    const seen = new Map();
    const count = () => {
      const id = identity(chess);
      seen.set(id, (seen.get(id) ?? 0) + 1);
      return seen.get(id);
    };
    count();
    for (const move of c.moves) {
      play(chess, move);
      count();
    }
    play(chess, c.move);
    assert.equal(count() >= 3, c.threefold);
    assert.equal(chess.isThreefoldRepetition(), c.note.startsWith('pinned') ? !c.threefold : c.threefold);
  });
}
