// A UCI client that sends exactly what python-chess's engine module sends
// (chess/engine.py: UciProtocol's initialize, configure, analyse and play,
// with its ponder handling) and checks every line the engine writes back:
// each "info" field, every move of a line legal from the position, the
// "bestmove" and its ponder move legal, no "bestmove" while pondering.
import { spawn } from 'node:child_process';
import { Chess } from 'chess.js';

// Options python-chess sets itself; configure() refuses them.
const MANAGED_OPTIONS = ['uci_chess960', 'uci_variant', 'multipv', 'ponder'];
const INFO_NUMBERS = [
  'depth',
  'seldepth',
  'nodes',
  'multipv',
  'currmovenumber',
  'hashfull',
  'nps',
  'tbhits',
  'cpuload',
  'time',
];
const UCI_MOVE = /^[a-h][1-8][a-h][1-8][qrbn]?$/;

export class EngineError extends Error {}

// A chess.js move from coordinate text, or null when it is not legal there.
function legal(board, text) {
  if (!UCI_MOVE.test(text)) return null;
  try {
    return board.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] });
  } catch {
    return null;
  }
}

// A board from a FEN and the moves played from it, as python-chess keeps one.
export class Board {
  constructor(fen = null) {
    this.rootFen = fen;
    this.moves = [];
    this.chess = fen ? new Chess(fen) : new Chess();
  }
  copy() {
    const b = new Board(this.rootFen);
    for (const m of this.moves) b.push(m);
    return b;
  }
  push(text) {
    if (!legal(this.chess, text)) throw new EngineError(`illegal move ${text} in ${this.chess.fen()}`);
    this.moves.push(text);
  }
  get turn() {
    return this.chess.turn();
  }
  // python-chess's "position" line: startpos when the root is the start.
  positionLine() {
    const start = this.rootFen === null;
    return `position ${start ? 'startpos' : `fen ${this.rootFen}`}${this.moves.length ? ` moves ${this.moves.join(' ')}` : ''}`;
  }
  sameAs(other) {
    return this.rootFen === other.rootFen && this.moves.join(' ') === other.moves.join(' ');
  }
}

// python-chess's Limit: seconds for the clocks and time, as it takes them.
// go() renders it as _go does, in its order.
export function goLine(limit = {}, { ponder = false, infinite = false, rootMoves = null } = {}) {
  const b = ['go'];
  if (ponder) b.push('ponder');
  if (limit.whiteClock != null) b.push('wtime', String(Math.max(1, Math.round(limit.whiteClock * 1000))));
  if (limit.blackClock != null) b.push('btime', String(Math.max(1, Math.round(limit.blackClock * 1000))));
  if (limit.whiteInc != null) b.push('winc', String(Math.round(limit.whiteInc * 1000)));
  if (limit.blackInc != null) b.push('binc', String(Math.round(limit.blackInc * 1000)));
  if (limit.remainingMoves != null && limit.remainingMoves > 0) b.push('movestogo', String(limit.remainingMoves));
  if (limit.depth != null) b.push('depth', String(Math.max(1, limit.depth)));
  if (limit.nodes != null) b.push('nodes', String(Math.max(1, limit.nodes)));
  if (limit.mate != null) b.push('mate', String(Math.max(1, limit.mate)));
  if (limit.time != null) b.push('movetime', String(Math.max(1, Math.round(limit.time * 1000))));
  if (infinite) b.push('infinite');
  if (rootMoves !== null) {
    b.push('searchmoves');
    if (rootMoves.length) b.push(...rootMoves);
    else b.push('0000');
  }
  return b.join(' ');
}

// Reads one "info" line as python-chess's _parse_uci_info does; throws on
// anything it would log as an error.
export function parseInfo(arg, root) {
  const info = {};
  const tokens = arg.split(' ').filter((t) => t !== '');
  for (let i = 0; i < tokens.length; i++) {
    const p = tokens[i];
    if (p === 'string') {
      info.string = tokens.slice(i + 1).join(' ');
      break;
    }
    if (INFO_NUMBERS.includes(p)) {
      const v = tokens[++i];
      if (!/^-?\d+$/.test(v ?? '')) throw new EngineError(`info ${p} without a number: ${arg}`);
      info[p] = Number(v);
    } else if (p === 'score') {
      const kind = tokens[++i];
      const value = tokens[++i];
      if (!['cp', 'mate'].includes(kind) || !/^-?\d+$/.test(value ?? '')) throw new EngineError(`bad score: ${arg}`);
      info.score = { kind, value: Number(value) };
      if (['lowerbound', 'upperbound'].includes(tokens[i + 1])) info[tokens[++i]] = true;
    } else if (p === 'wdl') {
      const wdl = tokens.slice(i + 1, i + 4);
      if (wdl.length !== 3 || !wdl.every((v) => /^\d+$/.test(v))) throw new EngineError(`bad wdl: ${arg}`);
      info.wdl = wdl.map(Number);
      i += 3;
    } else if (p === 'currmove') {
      const m = tokens[++i];
      if (!legal(new Chess(root.chess.fen()), m)) throw new EngineError(`currmove ${m} not legal: ${arg}`);
      info.currmove = m;
    } else if (p === 'pv') {
      const board = new Chess(root.chess.fen());
      info.pv = [];
      while (i + 1 < tokens.length && UCI_MOVE.test(tokens[i + 1])) {
        const m = tokens[++i];
        if (!legal(board, m)) throw new EngineError(`pv move ${m} not legal: ${arg}`);
        info.pv.push(m);
      }
      if (info.pv.length === 0) throw new EngineError(`empty pv: ${arg}`);
    } else {
      throw new EngineError(`unknown info field ${p}: ${arg}`);
    }
  }
  return info;
}

export class UciEngine {
  // command: the engine and its arguments (a .js engine runs under Node).
  constructor(command, { name = command[0], log = null } = {}) {
    const [exe, ...args] = command[0].endsWith('.js') ? [process.execPath, ...command] : command;
    this.name = name;
    this.log = log;
    this.child = spawn(exe, args, { stdio: ['pipe', 'pipe', 'inherit'] });
    this.lines = [];
    this.waiters = [];
    this.options = new Map(); // lower-case name -> option
    this.config = new Map();
    this.firstGame = true;
    this.game = null;
    this.pondering = null; // the board a ponder search runs on
    this.ponderLine = null;
    this.closed = false;
    // Ponder searches that became the move ("ponderhit") and that were
    // stopped because the opponent played another move.
    this.ponderHits = 0;
    this.ponderMisses = 0;
    let partial = '';
    this.child.stdout.setEncoding('utf8');
    this.child.stdout.on('data', (chunk) => {
      const parts = (partial + chunk).split('\n');
      partial = parts.pop();
      for (const raw of parts) this.receive(raw.replace(/\r$/, ''));
    });
    this.exited = new Promise((done) =>
      this.child.on('close', (code) => {
        this.closed = true;
        done(code);
        this.wake();
      }),
    );
  }

  send(line) {
    if (this.log) this.log(`${this.name} <- ${line}`);
    this.child.stdin.write(`${line}\n`);
  }
  receive(line) {
    if (this.log) this.log(`${this.name} -> ${line}`);
    // A ponder search answers only after "ponderhit" or "stop".
    if (line.startsWith('bestmove') && this.pondering && !this.ponderEnded) {
      this.error = new EngineError(`${this.name}: bestmove while pondering: ${line}`);
    }
    this.lines.push(line);
    this.wake();
  }
  wake() {
    const waiters = this.waiters;
    this.waiters = [];
    for (const w of waiters) w();
  }
  // The next line (in order), within the deadline.
  async next(timeoutMs = 30000) {
    const deadline = Date.now() + timeoutMs;
    while (this.lines.length === 0) {
      if (this.error) throw this.error;
      if (this.closed) throw new EngineError(`${this.name} ended`);
      const left = deadline - Date.now();
      if (left <= 0) throw new EngineError(`${this.name}: no line within ${timeoutMs} ms`);
      await new Promise((done) => {
        const t = setTimeout(done, left);
        this.waiters.push(() => {
          clearTimeout(t);
          done();
        });
      });
    }
    if (this.error) throw this.error;
    return this.lines.shift();
  }

  // "uci": every line up to "uciok" is "id", "option" or "uciok".
  async initialize() {
    this.send('uci');
    let identified = false;
    for (;;) {
      const line = await this.next(10000);
      if (line === 'uciok') break;
      if (line.startsWith('id ')) {
        identified = true;
        continue;
      }
      if (line.startsWith('option ')) {
        const m = /^option name (.+?) type (\w+)(?: default ?(.*?))?(?: min (-?\d+) max (-?\d+))?$/.exec(
          line.trimEnd(),
        );
        if (!m) throw new EngineError(`unreadable option line: ${line}`);
        const [, name, type, def, min, max] = m;
        const option = {
          name,
          type,
          default: def,
          min: min == null ? null : Number(min),
          max: max == null ? null : Number(max),
        };
        this.options.set(name.toLowerCase(), option);
        if (type !== 'button') this.config.set(name, this.parse(option, def));
        continue;
      }
      // The banner, before the reply.
      if (!identified || line === '' || line.startsWith('info string')) continue;
      throw new EngineError(`${this.name}: unexpected line before uciok: ${line}`);
    }
  }
  // Option.parse: a spin within its bounds, a check as a boolean.
  parse(option, value) {
    if (option.type === 'check') {
      if (typeof value === 'boolean') return value;
      if (value === 'true' || value === 'false') return value === 'true';
      throw new EngineError(`expected true or false for ${option.name}, got ${value}`);
    }
    if (option.type === 'spin') {
      const v = Number(value);
      if (!Number.isInteger(v)) throw new EngineError(`expected integer for ${option.name}`);
      if (option.min != null && v < option.min) throw new EngineError(`expected ${option.name} at least ${option.min}`);
      if (option.max != null && v > option.max) throw new EngineError(`expected ${option.name} at most ${option.max}`);
      return v;
    }
    if (option.type === 'button') return null;
    return value === '<empty>' ? '' : String(value);
  }
  setoption(name, value) {
    const option = this.options.get(name.toLowerCase());
    if (!option)
      throw new EngineError(
        `engine does not support option ${name} (available options: ${[...this.options.values()].map((o) => o.name).join(', ')})`,
      );
    value = this.parse(option, value);
    if (value === null || value !== this.config.get(name)) {
      const b = ['setoption name', name];
      if (value === false) b.push('value false');
      else if (value === true) b.push('value true');
      else if (value !== null) b.push('value', String(value));
      this.send(b.join(' '));
      this.config.set(name, value);
    }
  }
  // configure(): refuses the managed options and any option not announced.
  configure(options) {
    for (const [name, value] of Object.entries(options)) {
      if (MANAGED_OPTIONS.includes(name.toLowerCase()))
        throw new EngineError(`cannot set ${name} which is automatically managed`);
      this.setoption(name, value);
    }
  }
  async isready() {
    this.send('isready');
    for (;;) {
      const line = await this.next(60000);
      if (line === 'readyok') return;
      this.checkOther(line);
    }
  }
  checkOther(line) {
    if (line.startsWith('info string')) return;
    throw new EngineError(`${this.name}: unexpected line: ${line}`);
  }
  startGame(game) {
    if (this.firstGame || this.game !== game) {
      this.game = game;
      this.send('ucinewgame');
      this.firstGame = false;
      return true;
    }
    return false;
  }

  // Reads a search's lines to its "bestmove" and checks each.
  async readSearch(board, timeoutMs) {
    const infos = [];
    for (;;) {
      const line = await this.next(timeoutMs);
      if (line.startsWith('info ')) infos.push(parseInfo(line.slice(5), board));
      else if (line.startsWith('bestmove')) return { infos, ...this.parseBestmove(board, line) };
      else this.checkOther(line);
    }
  }
  parseBestmove(board, line) {
    const t = line.split(' ').filter((x) => x !== '');
    if (t[1] === '(none)') {
      if (t.length !== 2) throw new EngineError(`bestmove (none) with more: ${line}`);
      return { move: null, ponder: null };
    }
    const b = new Chess(board.chess.fen());
    if (!legal(b, t[1] ?? '')) throw new EngineError(`bestmove ${t[1]} not legal in ${board.chess.fen()}`);
    let ponder = null;
    if (t.length > 2) {
      if (t[2] !== 'ponder' || t.length !== 4) throw new EngineError(`bad bestmove line: ${line}`);
      if (!legal(b, t[3])) throw new EngineError(`ponder move ${t[3]} not legal after ${t[1]}`);
      ponder = t[3];
    }
    return { move: t[1], ponder };
  }

  // analyse(board, limit, multipv=..., root_moves=...): Ponder off, MultiPV
  // as asked (1 when not), then the search; with no limit an infinite one
  // that the caller stops after `stopAfterMs`. `multipv` in the result is
  // python-chess's list: each line's info, the lines merged by their index.
  async analyse(board, limit = null, { rootMoves = null, game = null, stopAfterMs = 500, multipv = null } = {}) {
    if (this.options.has('ponder')) this.setoption('Ponder', false);
    if (this.options.has('multipv') || (multipv && multipv > 1)) this.setoption('MultiPV', multipv ?? 1);
    if (this.startGame(game)) await this.isready();
    this.send(board.positionLine());
    this.send(goLine(limit ?? {}, { infinite: limit === null, rootMoves }));
    if (limit === null) {
      await new Promise((done) => setTimeout(done, stopAfterMs));
      this.send('stop');
    }
    const result = await this.readSearch(board, 120000);
    const lines = [];
    for (const info of result.infos) {
      const index = info.multipv ?? 1;
      while (lines.length < index) lines.push({});
      Object.assign(lines[index - 1], info);
    }
    return { ...result, multipv: lines };
  }

  // play(board, limit, ponder=...): what UciPlayCommand sends, the ponder
  // after the move included. Returns the move, the ponder move and how long
  // the engine had the move (from its "go" or "ponderhit" to "bestmove").
  async play(board, limit, { ponder = false, game = null } = {}) {
    let started;
    let result;
    if (this.pondering && ponder && this.game === game && this.pondering.sameAs(board)) {
      // The guess was right: the ponder search becomes this move's search.
      started = Date.now();
      this.ponderEnded = true;
      this.ponderHits++;
      this.send('ponderhit');
      result = await this.readSearch(board, 120000);
      this.pondering = null;
    } else {
      if (this.pondering) {
        this.ponderEnded = true;
        this.ponderMisses++;
        this.send('stop');
        await this.readSearch(this.pondering, 10000);
        this.pondering = null;
      }
      if (this.options.has('ponder')) this.setoption('Ponder', ponder);
      if (this.options.has('multipv')) this.setoption('MultiPV', this.options.get('multipv').default);
      if (this.startGame(game)) await this.isready();
      this.send(board.positionLine());
      started = Date.now();
      this.send(goLine(limit));
      result = await this.readSearch(board, 120000);
    }
    const usedMs = Date.now() - started;
    if (ponder && result.move && result.ponder) {
      const p = board.copy();
      p.push(result.move);
      p.push(result.ponder);
      // The clocks as python-chess adjusts them for the ponder search.
      const l = { ...limit };
      const used = usedMs / 1000;
      if (l.whiteClock != null) {
        l.whiteClock += l.whiteInc ?? 0;
        if (p.turn === 'w') l.whiteClock -= used;
      }
      if (l.blackClock != null) {
        l.blackClock += l.blackInc ?? 0;
        if (p.turn === 'b') l.blackClock -= used;
      }
      if (l.remainingMoves) l.remainingMoves -= 1;
      this.send(p.positionLine());
      this.pondering = p;
      this.ponderEnded = false;
      this.send(goLine(l, { ponder: true }));
    }
    return { ...result, usedMs };
  }

  async quit() {
    if (this.pondering) {
      this.ponderEnded = true;
      this.send('stop');
      await this.readSearch(this.pondering, 10000).catch(() => {});
      this.pondering = null;
    }
    this.send('quit');
    const code = await this.exited;
    if (code !== 0) throw new EngineError(`${this.name} exited with ${code}`);
  }
}

// One game as a bot's referee runs it: the clocks in milliseconds, each side
// charged the wall time from its "go" (or "ponderhit") to its "bestmove"
// plus the increment; a side whose clock falls below zero loses on time.
export async function playGame(
  white,
  black,
  { baseMs, incMs, maxPlies = 400, ponder = [false, false], game = {}, startFen = null, trace = null },
) {
  const board = new Board(startFen);
  const clock = { w: baseMs, b: baseMs };
  const engines = { w: white, b: black };
  const pondering = { w: ponder[0], b: ponder[1] };
  let result = null;
  while (result === null) {
    if (board.chess.isCheckmate()) result = board.turn === 'w' ? '0-1' : '1-0';
    else if (board.chess.isDraw() || board.chess.isStalemate() || board.chess.isThreefoldRepetition())
      result = '1/2-1/2';
    else if (board.moves.length >= maxPlies) result = '*';
    if (result !== null) break;
    const side = board.turn;
    const limit = {
      whiteClock: clock.w / 1000,
      blackClock: clock.b / 1000,
      whiteInc: incMs / 1000,
      blackInc: incMs / 1000,
    };
    const played = await engines[side].play(board, limit, { ponder: pondering[side], game });
    if (trace)
      trace(`${engines[side].name} ${played.move} in ${played.usedMs} ms, clock ${clock[side] - played.usedMs}`);
    if (!played.move) throw new EngineError(`${engines[side].name} gave no move in ${board.chess.fen()}`);
    clock[side] -= played.usedMs;
    if (clock[side] < 0) {
      result = side === 'w' ? '0-1' : '1-0';
      return {
        result,
        reason: `${engines[side].name} lost on time`,
        plies: board.moves.length,
        clock,
        moves: board.moves,
      };
    }
    clock[side] += incMs;
    board.push(played.move);
  }
  return { result, reason: 'board', plies: board.moves.length, clock, moves: board.moves };
}
