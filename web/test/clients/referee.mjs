// Plays games between two engines the way a bot does (python-chess's play,
// with ponder), each line checked, and reports who lost on time:
//   node web/test/clients/referee.mjs --tc 60+0 --games 2 [--load 3] [--cpus 5]
//        [--engine build/morvane] [--opponent /usr/games/stockfish]
//        [--overhead 100] [--no-ponder] [--pin-opponent] [--log] [--trace]
// --load starts that many busy loops beside the engine (on --cpus when
// given, where the engine is pinned too, and the opponent with
// --pin-opponent; a bot's opponent is elsewhere). Exits 1 on a loss on time by
// the engine or on any line the client refuses.
import { spawn } from 'node:child_process';
import { resolve } from 'node:path';
import { UciEngine, playGame } from './uci-client.mjs';
import { commandLine } from './cli.mjs';

const { opt, has } = commandLine(import.meta.url, {
  values: ['tc', 'games', 'load', 'cpus', 'engine', 'opponent', 'overhead'],
  flags: ['no-ponder', 'log', 'trace', 'pin-opponent'],
});
const [base, inc] = opt('tc', '10+0.1').split('+').map(Number);
const games = Number(opt('games', '2'));
const load = Number(opt('load', '0'));
const cpus = opt('cpus', null);
const enginePath = resolve(opt('engine', 'build/morvane'));
const opponentPath = opt('opponent', '/usr/games/stockfish');
const overhead = Number(opt('overhead', '100'));
const ponder = !has('no-ponder');
const log = has('log') ? (l) => console.log(l) : null;
const trace = has('trace') ? (l) => console.log(l) : null;

const pinned = (path, pin = true) => {
  const cmd = path.endsWith('.js') ? [process.execPath, path] : [path];
  return cpus && pin ? ['taskset', '-c', cpus, ...cmd] : cmd;
};
const busy = [];
for (let i = 0; i < load; i++)
  busy.push(
    spawn(
      cpus ? 'taskset' : 'sh',
      cpus ? ['-c', cpus, 'sh', '-c', 'while :; do :; done'] : ['-c', 'while :; do :; done'],
      { stdio: 'ignore' },
    ),
  );

let lostOnTime = 0;
let failed = 0;
try {
  for (let g = 0; g < games; g++) {
    const engine = new UciEngine(pinned(enginePath), { name: 'morvane', log });
    const opponent = new UciEngine(pinned(opponentPath, has('pin-opponent')), { name: 'opponent', log });
    try {
      await engine.initialize();
      await opponent.initialize();
      // lichess-bot's default engine options.
      engine.configure({
        'Move Overhead': overhead,
        Threads: 4,
        Hash: 512,
        SyzygyPath: './syzygy/',
        UCI_ShowWDL: true,
      });
      opponent.configure({ Threads: 1, Hash: 16, 'Move Overhead': 100 });
      const game = {};
      const engineWhite = g % 2 === 0;
      const [white, black] = engineWhite ? [engine, opponent] : [opponent, engine];
      const r = await playGame(white, black, {
        baseMs: base * 1000,
        incMs: inc * 1000,
        ponder: engineWhite ? [ponder, false] : [false, ponder],
        game,
        trace,
      });
      const mine = engineWhite ? 'w' : 'b';
      if (r.reason === `morvane lost on time`) lostOnTime++;
      console.log(
        `game ${g + 1} ${base}+${inc}: morvane ${engineWhite ? 'white' : 'black'}, ${r.result} (${r.reason}), ${r.plies} plies, morvane's clock at the end ${r.clock[mine]} ms`,
      );
      await engine.quit();
      await opponent.quit();
    } catch (e) {
      failed++;
      console.log(`game ${g + 1}: ${e.message}`);
      engine.child.kill();
      opponent.child.kill();
    }
  }
} finally {
  for (const b of busy) b.kill();
}
console.log(
  `${games} games at ${base}+${inc}, load ${load}${cpus ? ` on cpus ${cpus}` : ''}: ${lostOnTime} lost on time, ${failed} refused`,
);
process.exit(lostOnTime || failed ? 1 : 0);
