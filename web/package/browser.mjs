// Morvane in a page: the engine runs in a Web Worker (morvane.js beside this
// module, or the address given), and this module speaks to it line by line.
import { Engine } from './engine.mjs';

export { Engine };

// Starts an engine and resolves once it has written its banner (the first
// line, kept as engine.banner). Rejected with the worker's own message when
// it cannot start, such as on a page that is not cross-origin isolated.
// A worker has no exit status: quit() ends it and resolves with 0.
// build: 'threads' or 'single' picks the engine; by default the Worker takes
// the threaded one where the page is cross-origin isolated, else the single.
export function createEngine({ workerUrl = new URL('./morvane.js', import.meta.url), build } = {}) {
  const worker = new Worker(withBuild(workerUrl, build));
  const engine = new Engine(
    (text) => worker.postMessage(text.replace(/\n$/, '')),
    () => worker.postMessage('quit'),
  );
  // After "quit" the engine has nothing more to say: its worker (and the
  // workers of its threads) go at once.
  engine.quit = () => {
    worker.postMessage('quit');
    worker.terminate();
    engine.finish(0);
    return engine.exited;
  };
  return new Promise((resolve, reject) => {
    worker.onmessage = (event) => {
      if (engine.banner === undefined && !String(event.data).startsWith('info string ')) {
        engine.banner = event.data;
        resolve(engine);
      } else {
        engine.receive(event.data);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      const error = new Error(event.message || 'the engine could not start');
      worker.terminate();
      engine.finish(1, error);
      reject(error);
    };
  });
}

// The Worker reads the build it is to run from its address.
function withBuild(workerUrl, build) {
  if (build === undefined) return workerUrl;
  if (build !== 'threads' && build !== 'single') {
    throw new RangeError(`build is 'threads' or 'single', not ${JSON.stringify(build)}`);
  }
  const url = new URL(workerUrl, globalThis.location?.href);
  url.searchParams.set('build', build);
  return url;
}
