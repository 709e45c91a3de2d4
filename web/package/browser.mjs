// Morvane in a page: the engine runs in a Web Worker (morvane.js of this
// package, or the address given), and this module speaks to it line by line.
import { Engine } from './engine.mjs';

export { Engine };

// The engine's files, each written as `new URL('./file', import.meta.url)`:
// the form Vite, webpack and Parcel recognise, copy into their output and
// rewrite to the copy's address. The Worker is told these addresses instead
// of looking beside its own script, which a bundler moves and renames.
const engineFiles = () => ({
  'morvane-engine.js': new URL('./morvane-engine.js', import.meta.url).href,
  'morvane-engine.wasm': new URL('./morvane-engine.wasm', import.meta.url).href,
  'morvane-engine.worker.js': new URL('./morvane-engine.worker.js', import.meta.url).href,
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
export function createEngine({ workerUrl } = {}) {
  let worker;
  let scriptUrl;
  if (workerUrl === undefined) {
    const files = Object.fromEntries(Object.entries(engineFiles()).map(([name, url]) => [name, servable(url)]));
    // The name is how the Worker learns the addresses before its first message.
    worker = new Worker(new URL('./morvane.js', import.meta.url), { name: JSON.stringify(files) });
    // For messages only; written so that no bundler copies the file a second time.
    scriptUrl = new URL('morvane.js', moduleUrl).href;
  } else {
    worker = new Worker(workerUrl);
    scriptUrl = new URL(workerUrl, globalThis.location?.href).href;
  }
  const ended = () => {
    // After "quit" the engine has nothing more to say: its worker (and the
    // workers of its threads) go at once.
    worker.terminate();
    engine.finish(0);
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
    worker.onmessage = (event) => {
      if (engine.banner === undefined && !String(event.data).startsWith('info string ')) {
        engine.banner = event.data;
        resolve(engine);
      } else {
        engine.receive(event.data);
      }
    };
    worker.onerror = async (event) => {
      event.preventDefault();
      // A script that could not be loaded comes without a message.
      const error = new Error(event.message || await unloadable(scriptUrl));
      worker.terminate();
      engine.finish(1, error);
      reject(error);
    };
  });
}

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
