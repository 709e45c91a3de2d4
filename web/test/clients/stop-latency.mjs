// How long "stop" takes to bring "bestmove" during "go ponder" and during
// "go infinite": from writing "stop" to reading "bestmove" (every line the
// search wrote before is read first), over ROUNDS (default 20) searches of
// each kind on three positions, each stopped after 0.2 to 1.2 s. Prints the
// median and the largest in ms.
//   node web/test/clients/stop-latency.mjs [engine]   (a .js engine runs under Node)
import { resolve } from 'node:path';
import { commandLine } from './cli.mjs';
import { UciEngine } from './uci-client.mjs';

const { rest } = commandLine(import.meta.url, { files: 1 });
const engine = new UciEngine([resolve(rest[0] ?? 'build/morvane')], { name: 'engine' });
const rounds = Number(process.env.ROUNDS ?? 20);
const positions = [
  'startpos moves e2e4 e7e5 g1f3',
  'fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1',
  'fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1',
];
await engine.initialize();
await engine.isready();
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
for (const kind of ['go ponder wtime 60000 btime 60000 winc 1000 binc 1000', 'go infinite']) {
  const times = [];
  for (let i = 0; i < rounds; i++) {
    engine.send(`position ${positions[i % positions.length]}`);
    engine.send(kind);
    await sleep(200 + Math.random() * 1000);
    engine.lines.length = 0;
    const before = process.hrtime.bigint();
    engine.send('stop');
    for (;;) {
      const line = await engine.next(10000);
      if (line.startsWith('bestmove')) break;
    }
    times.push(Number(process.hrtime.bigint() - before) / 1e6);
  }
  times.sort((a, b) => a - b);
  console.log(
    `${kind}: stop to bestmove median ${times[rounds >> 1].toFixed(1)} ms, largest ${times[rounds - 1].toFixed(1)} ms over ${rounds} searches`,
  );
}
engine.send('quit');
await engine.exited;
