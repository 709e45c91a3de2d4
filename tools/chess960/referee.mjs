// Plays Chess960 games between the engine and another Chess960 engine, both
// with UCI_Chess960 on, every move (and every move of the engine's last
// reported line) checked by chessops, lichess's rules library. Run by hand
// after `npm ci` in this folder:
//   node referee.mjs [--games 20] [--tc 5+0.05 | --depth 6] [--seed 1]
//        [--engine ../../build/morvane] [--opponent /usr/games/stockfish]
// Start positions are drawn from the seed; each is played twice, colours
// exchanged. Exits 1 on any illegal or unreadable move, or a lost connection.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { resolve } from 'node:path';
import { commandLine } from '../../web/test/clients/cli.mjs';
import { startFen } from './start-positions.mjs';

const { opt } = commandLine(import.meta.url, { values: ['games', 'depth', 'tc', 'seed', 'engine', 'opponent'] });
// The rules library is this folder's own (npm ci here), read once the command
// line is known to be good, so that --help needs nothing installed.
const { Chess, castlingSide } = await import('chessops/chess');
const { parseFen, makeFen } = await import('chessops/fen');
const { parseUci, makeUci } = await import('chessops/util');
const games = Number(opt('games', '20'));
const depth = opt('depth', null);
const [baseS, incS] = opt('tc', '5+0.05').split('+').map(Number);
let seed = Number(opt('seed', '1'));
const enginePath = resolve(opt('engine', '../../build/morvane'));
const opponentPath = opt('opponent', '/usr/games/stockfish');
const random = () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
};

class Engine {
  constructor(path, name) {
    this.name = name;
    this.proc = spawn(path, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.waiters = [];
    this.lines = [];
    createInterface({ input: this.proc.stdout }).on('line', (line) => {
      this.lines.push(line);
      const w = this.waiters[0];
      if (w && line.startsWith(w.prefix)) {
        this.waiters.shift();
        w.resolve(this.lines.splice(0));
      }
    });
    this.proc.on('exit', () => this.waiters.forEach((w) => w.reject(new Error(`${name} exited`))));
  }
  send(line) {
    this.proc.stdin.write(line + '\n');
  }
  until(prefix, ms = 60000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`${this.name}: no ${prefix}`)), ms);
      this.waiters.push({
        prefix,
        resolve: (l) => {
          clearTimeout(timer);
          resolve(l);
        },
        reject,
      });
    });
  }
  async start() {
    this.send('uci');
    const lines = await this.until('uciok');
    if (!lines.some((l) => l.startsWith('option name UCI_Chess960 ')))
      throw new Error(`${this.name} has no UCI_Chess960`);
    this.send('setoption name UCI_Chess960 value true');
    this.send('setoption name Hash value 16');
    this.send('isready');
    await this.until('readyok');
  }
  quit() {
    this.send('quit');
  }
}

const fail = (message) => {
  console.log(`FAIL ${message}`);
  process.exitCode = 1;
};

// The moves of the line, legal one after another from pos.
const lineIsLegal = (pos, moves) => {
  const p = pos.clone();
  for (const text of moves) {
    const move = parseUci(text);
    if (!move || !p.isLegal(move)) return text;
    p.play(move);
  }
  return null;
};

async function playGame(fen, white, black) {
  const pos = Chess.fromSetup(parseFen(fen).unwrap()).unwrap();
  const moves = [];
  const seen = new Map();
  const clock = { white: baseS * 1000, black: baseS * 1000 };
  for (const e of [white, black]) {
    e.send('ucinewgame');
    e.send('isready');
    await e.until('readyok');
  }
  for (;;) {
    const outcome = pos.outcome();
    if (outcome) return outcome.winner ? `${outcome.winner} mates` : 'stalemate';
    if (pos.isInsufficientMaterial()) return 'insufficient material';
    if (pos.halfmoves >= 100) return 'fifty moves';
    const key = makeFen(pos.toSetup()).split(' ').slice(0, 4).join(' ');
    seen.set(key, (seen.get(key) || 0) + 1);
    if (seen.get(key) >= 3) return 'threefold repetition';
    if (moves.length >= 400) return 'adjudicated at 400 plies';
    const mover = pos.turn === 'white' ? white : black;
    mover.send(`position fen ${fen}${moves.length ? ' moves ' + moves.join(' ') : ''}`);
    const started = Date.now();
    mover.send(
      depth
        ? `go depth ${depth}`
        : `go wtime ${Math.max(clock.white, 1)} btime ${Math.max(clock.black, 1)} winc ${incS * 1000} binc ${incS * 1000}`,
    );
    const lines = await mover.until('bestmove');
    if (!depth) {
      clock[pos.turn] += incS * 1000 - (Date.now() - started);
      if (clock[pos.turn] < 0) return `${pos.turn} lost on time (${mover.name})`;
    }
    const text = lines[lines.length - 1].split(' ')[1];
    const move = parseUci(text);
    if (!move || !pos.isLegal(move)) {
      fail(`${mover.name} played ${text} in ${fen} moves ${moves.join(' ')}`);
      return 'illegal move';
    }
    if (mover.name === 'morvane') {
      const pv = lines.filter((l) => l.includes(' pv ')).pop();
      if (pv) {
        const bad = lineIsLegal(pos, pv.split(' pv ')[1].split(' '));
        if (bad) fail(`morvane's line has ${bad}: ${pv} in ${fen} moves ${moves.join(' ')}`);
      }
    }
    if (castlingSide(pos, move)) castlings[mover.name]++;
    moves.push(makeUci(move));
    pos.play(move);
  }
}

const engine = new Engine(enginePath, 'morvane');
const opponent = new Engine(opponentPath, 'opponent');
await engine.start();
await opponent.start();
const score = { morvane: 0, opponent: 0, draw: 0 };
const castlings = { morvane: 0, opponent: 0 };
let fen = null;
for (let g = 0; g < games; g++) {
  if (g % 2 === 0) fen = startFen(Math.floor(random() * 960));
  const engineWhite = g % 2 === 0;
  const [white, black] = engineWhite ? [engine, opponent] : [opponent, engine];
  let result;
  try {
    result = await playGame(fen, white, black);
  } catch (e) {
    fail(e.message);
    break;
  }
  const winner = result.startsWith('white') ? white.name : result.startsWith('black') ? black.name : null;
  score[winner || 'draw']++;
  console.log(
    `game ${g + 1}: ${fen.split(' ')[0].split('/')[7]} morvane ${engineWhite ? 'white' : 'black'}: ${result}`,
  );
}
console.log(
  `morvane ${score.morvane}, opponent ${score.opponent}, draws ${score.draw}; castlings: morvane ${castlings.morvane}, opponent ${castlings.opponent}`,
);
engine.quit();
opponent.quit();
