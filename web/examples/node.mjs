import { createEngine } from 'morvane';

const engine = await createEngine();
engine.onLine((line) => console.log(line));
engine.send('uci');
await engine.waitFor('uciok');
engine.send('position fen 8/8/8/4k3/8/8/8/4KQ2 w - - 0 1');
console.log('best move', await engine.go('movetime 500'));
console.log('exit status', await engine.quit());
