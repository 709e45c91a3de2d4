// Morvane as a Web Worker: `new Worker('morvane.js')`, then one UCI line
// per message in each direction. The engine's files (morvane-engine.js,
// .wasm and .worker.js, or on a page without cross-origin isolation
// morvane-engine-single.js and .wasm) are loaded from beside this script. The error
// channel (a native engine's standard error) goes to the console.
'use strict';

(() => {
  const ISOLATION_MESSAGE =
    'Morvane\'s threaded build needs a cross-origin isolated page (SharedArrayBuffer): serve it with the headers ' +
    '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp".';

  // The engine's threads share one memory, which a page may only create when
  // it is cross-origin isolated. Without it the one-threaded build runs: the
  // same engine, its search taking turns with the command loop. The address
  // may name the build: morvane.js?build=threads or ?build=single.
  const canShareMemory = () => {
    try {
      return new WebAssembly.Memory({ initial: 1, maximum: 1, shared: true }).buffer
        instanceof SharedArrayBuffer;
    } catch {
      return false;
    }
  };
  const wanted = new URL(self.location.href).searchParams.get('build');
  const threads = wanted === 'threads' || (wanted !== 'single' && canShareMemory());
  if (threads && !canShareMemory()) {
    postMessage(`info string ${ISOLATION_MESSAGE}`);
    throw new Error(ISOLATION_MESSAGE);
  }

  const engineScript =
    new URL(threads ? 'morvane-engine.js' : 'morvane-engine-single.js', self.location.href).href;
  importScripts(engineScript);

  let engine = null;
  const early = [];
  // Command text, lines ended by "\n", into the engine's input.
  const pass = (text) => {
    const size = engine.lengthBytesUTF8(text) + 1;
    const at = engine._malloc(size);
    engine.stringToUTF8(text, at, size);
    engine._morvane_input(at, size - 1);
    engine._free(at);
  };
  self.onmessage = (event) => {
    const text = `${event.data}\n`;
    if (engine === null) early.push(text);
    else pass(text);
  };

  self.createMorvaneEngine({
    // The pthreads' workers load the engine's script by this address.
    mainScriptUrlOrBlob: engineScript,
    print: (line) => postMessage(line),
    printErr: (line) => console.error(line),
    // After "quit" the worker has nothing more to do.
    quit: () => self.close(),
    // The one-threaded engine's main is started below, once its input is in.
    noInitialRun: !threads,
  }).then((module) => {
    engine = module;
    for (const text of early.splice(0)) pass(text);
    if (!threads) module._main(0, 0);
  });
})();
