// Morvane as a Web Worker: `new Worker('morvane.js')`, then one UCI line
// per message in each direction. The engine's files (morvane-engine.js,
// .wasm and .worker.js, or on a page without cross-origin isolation
// morvane-engine-single.js and .wasm) are loaded from beside this script, or
// from where browser.mjs says. The error channel (a native engine's standard
// error) goes to the console.
'use strict';

(() => {
  const ISOLATION_MESSAGE =
    "Morvane's threaded build needs a cross-origin isolated page (SharedArrayBuffer): serve it with the headers " +
    '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp".';

  // The engine's files: at the addresses browser.mjs gives in the worker's
  // name (a bundler moves and renames them), else beside this script.
  const given =
    (() => {
      try {
        const files = JSON.parse(self.name);
        return typeof files === 'object' && files !== null ? files : null;
      } catch {
        return null;
      }
    })() ?? {};
  // Started by browser.mjs (a name it gave), which watches the start below.
  const watched = self.name.startsWith('{');
  const fileUrl = (name) => new URL(given[name] ?? name, self.location.href).href;

  // The engine's threads share one memory, which a page may only create when
  // it is cross-origin isolated. Without it the one-threaded build runs: the
  // same engine, its search taking turns with the command loop. The build
  // may be named: by browser.mjs in the name, or as morvane.js?build=threads
  // or ?build=single.
  const canShareMemory = () => {
    try {
      return new WebAssembly.Memory({ initial: 1, maximum: 1, shared: true }).buffer instanceof SharedArrayBuffer;
    } catch {
      return false;
    }
  };
  const wanted = given.build ?? new URL(self.location.href).searchParams.get('build');
  const threads = wanted === 'threads' || (wanted !== 'single' && canShareMemory());
  if (threads && !canShareMemory()) {
    postMessage(`info string ${ISOLATION_MESSAGE}`);
    throw new Error(ISOLATION_MESSAGE);
  }

  const engineName = threads ? 'morvane-engine' : 'morvane-engine-single';
  const engineScript = fileUrl(`${engineName}.js`);
  // Errors name the file, so that a page that serves it elsewhere sees which.
  const fail = (message) => {
    postMessage(`info string ${message}`);
    throw new Error(message);
  };
  try {
    importScripts(engineScript);
  } catch (error) {
    fail(`Morvane could not load ${engineScript}: ${error.message}`);
  }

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

  // Most often a file that is not there: say which, with the server's answer.
  const failToLoad = async (name, reason) => {
    const url = fileUrl(name);
    const response = await fetch(url, { method: 'HEAD' }).catch(() => null);
    const message = response?.ok
      ? `Morvane could not start: ${reason}`
      : `Morvane could not load ${url}: ${response ? `HTTP status ${response.status}` : 'no answer'}`;
    // Thrown outside the promise, it reaches the Worker's onerror.
    setTimeout(() => fail(message));
  };
  const settings = {
    // The .wasm beside the engine script of this build, where browser.mjs says.
    locateFile: (name) => fileUrl(name),
    // The pthreads' workers load the engine's script by this address.
    mainScriptUrlOrBlob: engineScript,
    print: (line) => postMessage(line),
    printErr: (line) => console.error(line),
    // After "quit" the worker has nothing more to do.
    quit: () => self.close(),
    // The one-threaded engine's main is started below, once its input is in.
    noInitialRun: !threads,
  };
  // The runtime makes its threads' workers here, before it returns. Firefox
  // sometimes never returns from making a worker inside a worker, most often
  // while another engine of the same site is being torn down (a page
  // reloaded, closed or left an instant before); browser.mjs then starts a
  // fresh Worker. The one-threaded build makes none, and says both at once.
  if (watched) postMessage({ morvaneStart: 'threads' });
  const started = self.createMorvaneEngine(settings);
  if (watched) postMessage({ morvaneStart: 'threads made' });
  started.then(
    (module) => {
      engine = module;
      for (const text of early.splice(0)) pass(text);
      if (!threads) module._main(0, 0);
    },
    (error) => failToLoad(`${engineName}.wasm`, error?.message ?? error),
  );
  // The threads' workers are made at once; one whose script cannot be loaded
  // (an error without a message) would leave the engine waiting for it. This
  // listener comes before the runtime's own handler, which throws the event.
  for (const thread of settings.PThread?.unusedWorkers ?? []) {
    thread.addEventListener('error', (event) => {
      if (event.message) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      failToLoad('morvane-engine.worker.js', 'a thread did not start');
    });
  }
})();
