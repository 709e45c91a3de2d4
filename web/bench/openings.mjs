// The opening book of the match tools: one opening a line, in SAN, lines
// starting with # left out; each opening comes back as its UCI moves.
import { readFileSync } from 'node:fs';
import { Chess } from 'chess.js';

export function readBook(path) {
  return readFileSync(path, 'utf8')
    .split('\n')
    .map((l) => l.trim())
    .filter((l) => l && !l.startsWith('#'))
    .map((l) => {
      const c = new Chess();
      return l.split(/\s+/).map((san) => {
        const m = c.move(san);
        return m.from + m.to + (m.promotion ?? '');
      });
    });
}
