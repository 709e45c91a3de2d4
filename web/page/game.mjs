// The game's rules beyond the moves themselves: what ends a game and how it
// is scored, which positions the engine takes, and the game as PGN.
import { Chess } from 'chess.js';

import { uciMove } from './analysis.mjs';
import { rulesFor } from './chess960.mjs';

export const START_FEN = new Chess().fen();

// The levels a game can be played at, weakest first: UCI_Elo's number, the
// last one full strength (the engine's own 1900, strength unlimited).
export const FULL_STRENGTH = 1900;
export const LEVELS = [
  { elo: 100, name: 'Beginner' },
  { elo: 400, name: 'Novice' },
  { elo: 700, name: 'Casual player' },
  { elo: 1000, name: 'Club newcomer' },
  { elo: 1200, name: 'Club player' },
  { elo: 1400, name: 'Strong club player' },
  { elo: 1600, name: 'Expert' },
  { elo: FULL_STRENGTH, name: 'Full strength' },
];

export const levelLabel = ({ elo, name }) => `${name} (${elo})`;

// The level stored under `text` (a visit's choice), or full strength.
export function levelFrom(text) {
  return LEVELS.find((level) => String(level.elo) === text)?.elo ?? FULL_STRENGTH;
}

// What the engine is told before it plays at the level.
export function levelCommands(elo) {
  if (elo >= FULL_STRENGTH) return ['setoption name UCI_LimitStrength value false'];
  return ['setoption name UCI_LimitStrength value true', `setoption name UCI_Elo value ${elo}`];
}

// Morvane's name in a game at the level.
export const engineName = (elo) => (elo >= FULL_STRENGTH ? 'Morvane' : `Morvane (level ${elo})`);

const SIDE_NAME = { w: 'White', b: 'Black' };

// A result: the score ("1-0", "0-1", "1/2-1/2") and the words after it.
export const result = (score, reason) => ({ score, reason });

// "0-1, Black mates", "½-½, stalemate".
export function resultText({ score, reason }) {
  return `${score === '1/2-1/2' ? '½-½' : score}, ${reason}`;
}

const winFor = (side) => (side === 'w' ? '1-0' : '0-1');

// The result the board itself gives, or null while the game goes on.
export function boardResult(chess) {
  if (chess.isCheckmate()) {
    const winner = chess.turn() === 'w' ? 'b' : 'w';
    return result(winFor(winner), `${SIDE_NAME[winner]} mates`);
  }
  if (chess.isStalemate()) return result('1/2-1/2', 'stalemate');
  if (chess.isThreefoldRepetition()) return result('1/2-1/2', 'threefold repetition');
  if (chess.isInsufficientMaterial()) return result('1/2-1/2', 'insufficient material');
  if (chess.isDrawByFiftyMoves()) return result('1/2-1/2', 'fifty-move rule');
  return null;
}

// Whether `side` can never mate, whatever the other side does: a bare
// king, or one knight or only same-coloured bishops against a bare king.
export function cannotMate(chess, side) {
  const own = [];
  const theirs = [];
  chess.board().forEach((rank, r) =>
    rank.forEach((piece, f) => {
      if (piece && piece.type !== 'k') (piece.color === side ? own : theirs).push({ ...piece, shade: (r + f) % 2 });
    }),
  );
  if (own.length === 0) return true;
  if (theirs.length > 0) return false;
  if (own.length === 1 && own[0].type === 'n') return true;
  return own.every((p) => p.type === 'b' && p.shade === own[0].shade);
}

// The side to move's time has run out: a loss, unless the other side could
// never mate.
export function timeoutResult(chess, loser) {
  const winner = loser === 'w' ? 'b' : 'w';
  if (cannotMate(chess, winner)) {
    return result('1/2-1/2', `${SIDE_NAME[loser]}'s time ran out, ${SIDE_NAME[winner]} cannot mate`);
  }
  return result(winFor(winner), `${SIDE_NAME[loser]} lost on time`);
}

export const resignResult = (side) => result(winFor(side === 'w' ? 'b' : 'w'), `${SIDE_NAME[side]} resigns`);
export const agreedDraw = () => result('1/2-1/2', 'draw agreed');

// Why the engine refuses the position, as it says it ("" when it takes it):
// every piece a side has came from its 16 at the start, each piece beyond
// the initial number of its kind from a promoted pawn.
export function impossibleMaterial(chess) {
  for (const side of ['w', 'b']) {
    const count = { p: 0, n: 0, b: 0, r: 0, q: 0, k: 0 };
    for (const rank of chess.board()) for (const piece of rank) if (piece?.color === side) ++count[piece.type];
    const name = side === 'w' ? 'white has ' : 'black has ';
    const pieces = Object.values(count).reduce((a, b) => a + b, 0);
    if (pieces > 16) return `${name}more than 16 pieces (${pieces})`;
    if (count.p > 8) return `${name}more than 8 pawns (${count.p})`;
    const promoted =
      Math.max(count.q - 1, 0) + Math.max(count.r - 2, 0) + Math.max(count.b - 2, 0) + Math.max(count.n - 2, 0);
    if (promoted > 8 - count.p) {
      return `${name}more promoted pieces (${promoted}) than missing pawns (${8 - count.p})`;
    }
  }
  return '';
}

// "2027.01.01", as PGN writes dates.
export function pgnDate(date) {
  const two = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}.${two(date.getMonth() + 1)}.${two(date.getDate())}`;
}

// The tags and the moves (SAN) of a PGN game, read without chess.js, whose
// reader knows no Chess960: comments, variations, numbers, annotations and
// the result left out.
export function pgnParts(text) {
  const headers = {};
  for (const [, key, value] of text.matchAll(/\[(\w+)\s+"((?:[^"\\]|\\.)*)"\]/g)) {
    headers[key] = value.replace(/\\(.)/g, '$1');
  }
  let body = text
    .replace(/\[(\w+)\s+"((?:[^"\\]|\\.)*)"\]/g, ' ')
    .replace(/\{[^}]*\}/g, ' ')
    .replace(/;[^\n]*/g, ' ');
  while (/\([^()]*\)/.test(body)) body = body.replace(/\([^()]*\)/g, ' ');
  const sans = body
    .split(/\s+/)
    .map((word) => word.replace(/^\d+\.+/, ''))
    .filter((word) => word !== '' && !/^(\$\d+|1-0|0-1|1\/2-1\/2|\*|[!?]+)$/.test(word));
  return { headers, sans };
}

const isChess960 = (headers) => /960|fischer/i.test(headers.Variant ?? '');

// A game: where it started, its moves (UCI), its result once over and the
// players' names (those of a loaded PGN until the page names others); a
// Chess960 game says so (its castlings are written king takes rook).
export class GameRecord {
  constructor(startFen = START_FEN, moves = [], players = {}, { chess960 = false } = {}) {
    this.startFen = startFen;
    this.moves = [...moves];
    this.result = null;
    this.players = { ...players };
    this.chess960 = chess960;
  }

  // A game from PGN text; throws on text that is not one.
  static fromPgn(text) {
    const parts = pgnParts(text);
    if (isChess960(parts.headers)) {
      const chess = rulesFor(parts.headers.FEN ?? START_FEN, true);
      const start = chess.fen();
      const moves = parts.sans.map((san) => chess.move(san).lan);
      const players = {};
      for (const side of ['White', 'Black']) {
        const name = parts.headers[side];
        if (name && name !== '?') players[side.toLowerCase()] = name;
      }
      return new GameRecord(start, moves, players, { chess960: true });
    }
    const chess = new Chess();
    chess.loadPgn(text);
    const headers = chess.getHeaders();
    const moves = chess.history({ verbose: true }).map((m) => m.lan);
    const players = {};
    for (const side of ['White', 'Black']) {
      if (headers[side] && headers[side] !== '?') players[side.toLowerCase()] = headers[side];
    }
    return new GameRecord(headers.FEN ?? START_FEN, moves, players);
  }

  // The game after its first `ply` moves (all of them by default), with
  // its history for the repetition rule. Kept while the moves stay the
  // same, so the caller must not change it.
  chessAt(ply = this.moves.length) {
    const key = `${this.startFen} ${this.moves.join(' ')}`;
    if (key !== this.#key) {
      this.#cache.clear();
      this.#key = key;
    }
    let chess = this.#cache.get(ply);
    if (!chess) {
      chess = rulesFor(this.startFen, this.chess960);
      for (const uci of this.moves.slice(0, ply)) chess.move(uciMove(uci));
      this.#cache.set(ply, chess);
    }
    return chess;
  }

  #cache = new Map();
  #key = '';

  // chess.js's moves of the whole game (san, lan, from, to...), kept as
  // chessAt's positions are.
  history() {
    const chess = this.chessAt();
    if (!this.#cache.has('history')) this.#cache.set('history', chess.history({ verbose: true }));
    return this.#cache.get('history');
  }

  // Plays a UCI move after the first `ply` moves, dropping any that came
  // after them; returns chess.js's move, or null when it is not legal there.
  play(uci, ply = this.moves.length) {
    let move;
    try {
      move = rulesFor(this.chessAt(ply).fen(), this.chess960).move(uciMove(uci));
    } catch {
      return null;
    }
    this.moves.length = ply;
    this.moves.push(move.lan);
    this.result = null;
    return move;
  }

  // Keeps the first `ply` moves.
  truncate(ply) {
    this.moves.length = Math.min(ply, this.moves.length);
    this.result = null;
  }

  // The game as PGN with its players, date and result.
  pgn({ date = new Date(), event = 'Casual game' } = {}) {
    const { white = '?', black = '?' } = this.players;
    const headers = [
      ['Event', event],
      ['Site', 'Morvane'],
      ['Date', pgnDate(date)],
      ['Round', '?'],
      ['White', white],
      ['Black', black],
      ['Result', this.result?.score ?? '*'],
    ];
    if (this.chess960) headers.push(['Variant', 'Chess960']);
    if (this.startFen !== START_FEN || this.chess960) headers.push(['SetUp', '1'], ['FEN', this.startFen]);
    if (this.result) headers.push(['Termination', this.result.reason.includes('time') ? 'time forfeit' : 'normal']);
    const quoted = (text) => String(text).replace(/[\\"]/g, '\\$&');
    const [, turn, , , , number] = this.startFen.split(' ');
    let moveNumber = Number(number) || 1;
    let whiteMoves = turn !== 'b';
    const words = [];
    for (const { san } of this.history()) {
      if (whiteMoves) words.push(`${moveNumber}.`);
      else if (words.length === 0) words.push(`${moveNumber}...`);
      words.push(san);
      if (!whiteMoves) ++moveNumber;
      whiteMoves = !whiteMoves;
    }
    if (this.result) words.push(`{${this.result.reason}}`);
    words.push(this.result?.score ?? '*');
    return `${headers.map(([key, value]) => `[${key} "${quoted(value)}"]`).join('\n')}\n\n${words.join(' ')}`;
  }
}
