import { createEngine } from 'morvane';

const engine = await createEngine();
engine.onLine((line) => console.log(line));
engine.send('uci');
await engine.waitFor('uciok');
engine.send('isready');
await engine.waitFor('readyok');
engine.send('position startpos moves e2e4 e7e5');
console.log('best move', await engine.go('depth 3'));
console.log('exit status', await engine.quit());
