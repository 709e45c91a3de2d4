// Chess960 on top of chess.js, which knows only the standard castlings:
// chess.js holds the position with no castling rights and makes every other
// move; this layer keeps the rights (the rook squares that may still
// castle), makes the castlings, and keeps the repetition count with the
// rights in it. Castling is written the way the engine writes it with
// UCI_Chess960 on, the king taking its own rook ("e1h1"); FEN goes out with
// Shredder-FEN rights ("HAha") and comes in as Shredder-FEN or X-FEN.
import { Chess } from 'chess.js';

const FILES = 'abcdefgh';
const fileOf = (square) => FILES.indexOf(square[0]);
const squareAt = (file, rank) => `${FILES[file]}${rank}`;
const other = (side) => (side === 'w' ? 'b' : 'w');
const backRank = (side) => (side === 'w' ? 1 : 8);

// Start position `n` (0 to 959) of the standard numbering, as FEN: 518 is
// the standard start.
export function chess960Fen(n) {
  if (!Number.isInteger(n) || n < 0 || n > 959) throw new RangeError(`no Chess960 position ${n}`);
  const rank = Array(8).fill(null);
  rank[2 * (n % 4) + 1] = 'B';
  rank[2 * (Math.floor(n / 4) % 4)] = 'B';
  const empty = () => rank.flatMap((piece, file) => (piece ? [] : [file]));
  rank[empty()[Math.floor(n / 16) % 6]] = 'Q';
  const knights = [
    [0, 1],
    [0, 2],
    [0, 3],
    [0, 4],
    [1, 2],
    [1, 3],
    [1, 4],
    [2, 3],
    [2, 4],
    [3, 4],
  ][Math.floor(n / 96)];
  const free = empty();
  for (const k of knights) rank[free[k]] = 'N';
  const [a, k, h] = empty();
  rank[a] = 'R';
  rank[k] = 'K';
  rank[h] = 'R';
  const white = rank.join('');
  const rights = `${FILES[h].toUpperCase()}${FILES[a].toUpperCase()}${FILES[h]}${FILES[a]}`;
  return `${white.toLowerCase()}/pppppppp/8/8/8/8/PPPPPPPP/${white} w ${rights} - 0 1`;
}

// A start position drawn at random, with its number.
export function randomChess960(random = Math.random) {
  const number = Math.floor(random() * 960);
  return { number, fen: chess960Fen(number) };
}

// Whether chess.js reads this FEN's castling rights as they are meant: none,
// or only K, Q, k, q with the king and rook on their standard squares.
export function standardCastling(fen) {
  const [placement, , castling = '-'] = fen.trim().split(/\s+/);
  if (castling === '-') return true;
  if (!/^K?Q?k?q?$/.test(castling)) return false;
  const ranks = placement.split('/').map((r) => r.replace(/\d/g, (d) => '.'.repeat(Number(d))));
  const at = (square) => ranks[8 - Number(square[1])]?.[fileOf(square)];
  const needs = {
    K: ['e1', 'K', 'h1', 'R'],
    Q: ['e1', 'K', 'a1', 'R'],
    k: ['e8', 'k', 'h8', 'r'],
    q: ['e8', 'k', 'a8', 'r'],
  };
  return [...castling].every((c) => at(needs[c][0]) === needs[c][1] && at(needs[c][2]) === needs[c][3]);
}

// The rules for a game: chess.js for a standard game, this layer for a
// Chess960 one or for a FEN whose rights chess.js cannot read.
export function rulesFor(fen, chess960 = false) {
  return chess960 || !standardCastling(fen) ? new Chess960(fen) : new Chess(fen);
}

function placementOf(squares) {
  const rows = [];
  for (let rank = 8; rank >= 1; --rank) {
    let row = '';
    let gap = 0;
    for (let file = 0; file < 8; ++file) {
      const piece = squares.get(squareAt(file, rank));
      if (!piece) {
        ++gap;
        continue;
      }
      if (gap) row += gap;
      gap = 0;
      row += piece.color === 'w' ? piece.type.toUpperCase() : piece.type;
    }
    rows.push(gap ? row + gap : row);
  }
  return rows.join('/');
}

export class Chess960 {
  #inner = new Chess();
  // Each side's rook squares that may still castle.
  #rights = { w: [], b: [] };
  #done = []; // per move made: the move and the state before it
  #keys = []; // the position keys of the game so far, the current one last

  constructor(fen = chess960Fen(518)) {
    this.load(fen);
  }

  load(fen) {
    const fields = fen.trim().split(/\s+/);
    if (fields.length < 4) throw new Error(`not a FEN: ${fen}`);
    const [placement, turn, castling, ep, half = '0', full = '1'] = fields;
    const inner = new Chess(`${placement} ${turn} - ${ep} ${half} ${full}`);
    const rights = { w: [], b: [] };
    for (const c of castling === '-' ? '' : castling) {
      const side = c === c.toUpperCase() ? 'w' : 'b';
      const rank = backRank(side);
      const [king] = inner.findPiece({ type: 'k', color: side });
      const isRook = (file) => {
        const piece = inner.get(squareAt(file, rank));
        return piece?.type === 'r' && piece.color === side;
      };
      if (!king || Number(king[1]) !== rank)
        throw new Error(`castling rights ${castling} without the king on its first rank`);
      let file;
      if (c.toLowerCase() === 'k') {
        for (file = 7; file > fileOf(king) && !isRook(file); --file);
      } else if (c.toLowerCase() === 'q') {
        for (file = 0; file < fileOf(king) && !isRook(file); ++file);
      } else {
        file = FILES.indexOf(c.toLowerCase());
      }
      if (file < 0 || file === fileOf(king) || !isRook(file)) throw new Error(`castling right ${c} without its rook`);
      const square = squareAt(file, rank);
      const sameWing = rights[side].find((s) => fileOf(s) > fileOf(king) === file > fileOf(king));
      if (sameWing && sameWing !== square) throw new Error(`two castling rights on one side in ${castling}`);
      if (!sameWing) rights[side].push(square);
    }
    this.#inner = inner;
    this.#rights = rights;
    this.#done = [];
    this.#keys = [this.#key()];
  }

  // Rights in Shredder-FEN form: white's rook files, then black's, the h side first.
  #castlingField() {
    const files = (side) =>
      this.#rights[side]
        .map(fileOf)
        .sort((a, b) => b - a)
        .map((f) => FILES[f]);
    const text = files('w').join('').toUpperCase() + files('b').join('');
    return text || '-';
  }

  fen() {
    const fields = this.#inner.fen().split(' ');
    fields[2] = this.#castlingField();
    return fields.join(' ');
  }

  #key() {
    const [placement, turn, , ep] = this.fen().split(' ');
    return `${placement} ${turn} ${this.#castlingField()} ${ep}`;
  }

  // The castlings of the side to move: the king to g or c, the rook to f or
  // d, every square either passes or lands on empty but for the two of them,
  // the king not in check, not passing an attacked square, not landing in check.
  #castlings() {
    const inner = this.#inner;
    const side = inner.turn();
    if (this.#rights[side].length === 0 || inner.inCheck()) return [];
    const rank = backRank(side);
    const [king] = inner.findPiece({ type: 'k', color: side });
    const moves = [];
    for (const rook of this.#rights[side]) {
      const kingFrom = fileOf(king);
      const rookFrom = fileOf(rook);
      const hSide = rookFrom > kingFrom;
      const kingTo = hSide ? 6 : 2;
      const rookTo = hSide ? 5 : 3;
      const span = (a, b) => Array.from({ length: Math.abs(a - b) + 1 }, (_, i) => Math.min(a, b) + i);
      const clear = [...span(kingFrom, kingTo), ...span(rookFrom, rookTo)].every(
        (file) => file === kingFrom || file === rookFrom || !inner.get(squareAt(file, rank)),
      );
      if (!clear) continue;
      const path = span(kingFrom, kingTo).filter((file) => file !== kingFrom);
      if (path.some((file) => inner.isAttacked(squareAt(file, rank), other(side)))) continue;
      const after = this.#castled(side, king, rook, squareAt(kingTo, rank), squareAt(rookTo, rank));
      // The rook may have shielded the king's square from a piece behind it.
      if (after.isAttacked(squareAt(kingTo, rank), other(side))) continue;
      const suffix = after.isCheckmate() ? '#' : after.inCheck() ? '+' : '';
      moves.push({
        color: side,
        piece: 'k',
        from: king,
        to: rook,
        lan: `${king}${rook}`,
        san: `${hSide ? 'O-O' : 'O-O-O'}${suffix}`,
        flags: hSide ? 'k' : 'q',
        castle: { kingTo: squareAt(kingTo, rank), rookFrom: rook, rookTo: squareAt(rookTo, rank) },
        before: this.fen(),
        afterInner: after,
      });
    }
    return moves;
  }

  // chess.js after the castling, with no rights (the layer keeps those).
  #castled(side, kingFrom, rookFrom, kingTo, rookTo) {
    const squares = new Map();
    for (const row of this.#inner.board()) for (const piece of row) if (piece) squares.set(piece.square, piece);
    squares.delete(kingFrom);
    squares.delete(rookFrom);
    squares.set(kingTo, { type: 'k', color: side });
    squares.set(rookTo, { type: 'r', color: side });
    const [, , , , half, full] = this.#inner.fen().split(' ');
    const number = side === 'b' ? Number(full) + 1 : Number(full);
    return new Chess(`${placementOf(squares)} ${other(side)} - - ${Number(half) + 1} ${number}`);
  }

  #public(move) {
    const rest = { ...move };
    delete rest.afterInner;
    return rest;
  }

  moves({ verbose = false, square = undefined } = {}) {
    const normal = this.#inner.moves({ verbose: true, ...(square ? { square } : {}) });
    const castlings = this.#castlings()
      .filter((m) => !square || m.from === square)
      .map((m) => this.#public(m));
    const all = [...normal, ...castlings];
    return verbose ? all : all.map((m) => m.san);
  }

  // A move as SAN ("O-O", "Nf3"), or {from, to, promotion}; a castling as
  // the king onto its rook, or onto its square when no other king move goes
  // there. Throws on a move that is not legal, as chess.js does.
  move(move) {
    const castlings = this.#castlings();
    let castling;
    if (typeof move === 'string') {
      const text = move.replace(/0/g, 'O').replace(/[+#]+$/, '');
      if (text === 'O-O' || text === 'O-O-O') {
        castling = castlings.find((m) => m.san.replace(/[+#]$/, '') === text);
        if (!castling) throw new Error(`Invalid move: ${move}`);
      }
    } else if (move && typeof move === 'object') {
      castling = castlings.find((m) => m.from === move.from && m.to === move.to);
      if (!castling && !this.#inner.moves({ verbose: true, square: move.from }).some((m) => m.to === move.to)) {
        castling = castlings.find((m) => m.from === move.from && m.castle.kingTo === move.to);
      }
    }
    const before = { fen: this.#inner.fen(), rights: { w: [...this.#rights.w], b: [...this.#rights.b] } };
    let made;
    if (castling) {
      this.#inner = castling.afterInner;
      this.#rights[castling.color] = [];
      made = { ...this.#public(castling), after: '' };
    } else {
      made = this.#inner.move(move);
      const { color, piece, from, to, captured } = made;
      if (piece === 'k') this.#rights[color] = [];
      this.#rights[color] = this.#rights[color].filter((s) => s !== from);
      if (captured) this.#rights[other(color)] = this.#rights[other(color)].filter((s) => s !== to);
      made = {
        color,
        piece,
        from,
        to,
        san: made.san,
        lan: made.lan,
        flags: made.flags,
        captured,
        promotion: made.promotion,
        before: '',
      };
    }
    made.before = this.#fenOf(before);
    made.after = this.fen();
    this.#done.push({ move: made, before });
    this.#keys.push(this.#key());
    return made;
  }

  #fenOf({ fen, rights }) {
    const saved = this.#rights;
    const inner = this.#inner;
    this.#rights = rights;
    this.#inner = new Chess(fen);
    const text = this.fen();
    this.#rights = saved;
    this.#inner = inner;
    return text;
  }

  undo() {
    const last = this.#done.pop();
    if (!last) return null;
    this.#inner = new Chess(last.before.fen);
    this.#rights = last.before.rights;
    this.#keys.pop();
    return last.move;
  }

  history({ verbose = false } = {}) {
    return this.#done.map(({ move }) => (verbose ? move : move.san));
  }

  // The rook squares that may still castle.
  castlingRooks(side) {
    return [...this.#rights[side]];
  }

  turn() {
    return this.#inner.turn();
  }
  board() {
    return this.#inner.board();
  }
  get(square) {
    return this.#inner.get(square);
  }
  findPiece(piece) {
    return this.#inner.findPiece(piece);
  }
  isAttacked(square, side) {
    return this.#inner.isAttacked(square, side);
  }
  attackers(square, side) {
    return this.#inner.attackers(square, side);
  }
  moveNumber() {
    return this.#inner.moveNumber();
  }
  inCheck() {
    return this.#inner.inCheck();
  }
  isCheck() {
    return this.#inner.inCheck();
  }
  // No castling is ever legal in check, so chess.js's mate is the mate.
  isCheckmate() {
    return this.#inner.isCheckmate();
  }
  isStalemate() {
    return !this.inCheck() && this.moves().length === 0;
  }
  isInsufficientMaterial() {
    return this.#inner.isInsufficientMaterial();
  }
  isDrawByFiftyMoves() {
    return this.#inner.isDrawByFiftyMoves();
  }
  isThreefoldRepetition() {
    const now = this.#keys.at(-1);
    return this.#keys.filter((key) => key === now).length >= 3;
  }
  isDraw() {
    return (
      this.isDrawByFiftyMoves() || this.isStalemate() || this.isInsufficientMaterial() || this.isThreefoldRepetition()
    );
  }
  isGameOver() {
    return this.isCheckmate() || this.isDraw();
  }
}
