// Morvane in a page: the engine runs in a Web Worker (morvane.js of this
// package, or the address given), and this module speaks to it line by line.
import { Engine } from './engine.mjs';

export { Engine };

// The engine's files, each written as `new URL('./file', import.meta.url)`:
// the form Vite and webpack recognise, copy into their output and rewrite to
// the copy's address. The Worker is told these addresses instead of looking
// beside its own script, which a bundler moves and renames.
const engineFiles = () => ({
  'morvane-engine.js': new URL('./morvane-engine.js', import.meta.url).href,
  'morvane-engine.wasm': new URL('./morvane-engine.wasm', import.meta.url).href,
  'morvane-engine.worker.js': new URL('./morvane-engine.worker.js', import.meta.url).href,
  'morvane-engine-single.js': new URL('./morvane-engine-single.js', import.meta.url).href,
  'morvane-engine-single.wasm': new URL('./morvane-engine-single.wasm', import.meta.url).href,
});

const moduleUrl = import.meta.url;

// A file a bundler inlined as a data: URL becomes a blob: URL of this page:
// a Worker from a data: URL has an origin of its own, so it can never share
// the engine's memory, while one from a blob: URL is the page's.
function servable(url) {
  if (!url.startsWith('data:')) return url;
  const comma = url.indexOf(',');
  const head = url.slice(5, comma);
  const body = url.slice(comma + 1);
  const bytes = head.endsWith(';base64')
    ? Uint8Array.from(atob(body), (c) => c.charCodeAt(0))
    : new TextEncoder().encode(decodeURIComponent(body));
  return URL.createObjectURL(new Blob([bytes], { type: head.replace(/;base64$/, '') || 'text/javascript' }));
}

// The first line of the UCI command a line holds ("quit" ends the engine).
const commandOf = (line) => line.replace(/\r$/, '').split(' ')[0];

// Starts an engine and resolves once it has written its banner (the first
// line, kept as engine.banner). Rejected with the worker's own message when
// it cannot start, such as on a page that is not cross-origin isolated, or
// with the address of the file that could not be loaded.
// Given workerUrl, the Worker loads the engine's files from beside that
// script; without it, from this package wherever a bundler put them.
// A worker has no exit status: "quit" (sent or by quit()) and end() end it,
// and exited resolves with 0.
// build: 'threads' or 'single' picks the engine; by default the Worker takes
// the threaded one where the page is cross-origin isolated, else the single.
export function createEngine({ workerUrl, build } = {}) {
  if (build !== undefined && build !== 'threads' && build !== 'single') {
    throw new RangeError(`build is 'threads' or 'single', not ${JSON.stringify(build)}`);
  }
  let files = {};
  let scriptUrl;
  if (workerUrl === undefined) {
    files = Object.fromEntries(Object.entries(engineFiles()).map(([name, url]) => [name, servable(url)]));
    // For messages only; written so that no bundler copies the file a second time.
    scriptUrl = new URL('morvane.js', moduleUrl).href;
  } else {
    scriptUrl = new URL(workerUrl, globalThis.location?.href).href;
  }
  // The name is how the Worker learns the addresses (none: beside its own
  // script) and the build before its first message.
  const name = JSON.stringify(build === undefined ? files : { ...files, build });
  const spawn = () =>
    workerUrl === undefined
      ? new Worker(new URL('./morvane.js', import.meta.url), { name })
      : new Worker(workerUrl, { name });
  let worker = spawn();
  const ended = () => {
    // After "quit" the engine has nothing more to say: its worker (and the
    // workers of its threads) go at once.
    worker.terminate();
    release();
    engine.finish(0);
  };
  // The blob: URLs live as long as the engine, which may start a thread late.
  const release = () => {
    for (const url of Object.values(files)) if (url.startsWith('blob:')) URL.revokeObjectURL(url);
  };
  const engine = new Engine(
    (text) => {
      worker.postMessage(text.replace(/\n$/, ''));
      if (text.split('\n').some((line) => commandOf(line) === 'quit')) ended();
    },
    () => {
      worker.postMessage('quit');
      ended();
    },
  );
  return new Promise((resolve, reject) => {
    const fail = (error) => {
      worker.terminate();
      release();
      engine.finish(1, error);
      reject(error);
    };
    let restarts = 0;
    let watchdog = null;
    const listen = () => {
      worker.onmessage = (event) => {
        const { data } = event;
        if (typeof data === 'object' && data !== null) {
          // Making two workers takes milliseconds; a Worker stuck there does
          // not come back (see morvane.js), so it is replaced.
          clearTimeout(watchdog);
          if (data.morvaneStart === 'threads') watchdog = setTimeout(restart, THREADS_MS);
        } else if (engine.banner === undefined && !String(data).startsWith('info string ')) {
          engine.banner = data;
          resolve(engine);
        } else {
          engine.receive(data);
        }
      };
      worker.onerror = async (event) => {
        event.preventDefault();
        clearTimeout(watchdog);
        // A script that could not be loaded comes without a message.
        fail(new Error(event.message || (await unloadable(scriptUrl))));
      };
    };
    const restart = () => {
      worker.terminate();
      if (++restarts > RESTARTS) {
        fail(new Error('Morvane could not start its threads: the browser did not make their workers'));
        return;
      }
      worker = spawn();
      listen();
    };
    listen();
  });
}

// How long a Worker may take to make its threads' workers (milliseconds
// when it works; generous for a loaded machine), and how many fresh Workers
// are tried.
const THREADS_MS = 3000;
const RESTARTS = 3;

// Why the Worker's script did not start, naming its address.
async function unloadable(url) {
  let why = 'it did not start';
  try {
    const response = await fetch(url, { method: 'HEAD' });
    if (!response.ok) why = `HTTP status ${response.status}`;
  } catch (error) {
    why = error.message;
  }
  return `Morvane could not load its Worker ${url}: ${why}`;
}
