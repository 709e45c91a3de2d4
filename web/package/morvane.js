// Morvane as a Web Worker: `new Worker('morvane.js')`, then one UCI line
// per message in each direction. The engine's files (morvane-engine.js,
// .wasm and .worker.js) are loaded from beside this script. The error
// channel (a native engine's standard error) goes to the console.
'use strict';

(() => {
  const ISOLATION_MESSAGE =
    'Morvane needs a cross-origin isolated page (SharedArrayBuffer): serve it with the headers ' +
    '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp".';

  // The engine's threads share one memory, which a page may only create when
  // it is cross-origin isolated: without it, say so at once instead of
  // leaving the page waiting for an answer.
  const canShareMemory = () => {
    try {
      return new WebAssembly.Memory({ initial: 1, maximum: 1, shared: true }).buffer
        instanceof SharedArrayBuffer;
    } catch {
      return false;
    }
  };
  if (typeof SharedArrayBuffer === 'undefined' || !canShareMemory()) {
    postMessage(`info string ${ISOLATION_MESSAGE}`);
    throw new Error(ISOLATION_MESSAGE);
  }

  const engineScript = new URL('morvane-engine.js', self.location.href).href;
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
  }).then((module) => {
    engine = module;
    for (const text of early.splice(0)) pass(text);
  });
})();
