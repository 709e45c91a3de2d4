const engine = new Worker('node_modules/morvane/morvane.js');
engine.onmessage = (event) => {
  console.log(event.data); // every line the engine writes
  if (event.data.startsWith('bestmove')) engine.postMessage('quit');
};
engine.postMessage('uci');
engine.postMessage('isready');
engine.postMessage('position startpos moves e2e4');
engine.postMessage('go depth 3');
