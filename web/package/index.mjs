// Morvane inside Node's own process: the WebAssembly engine runs on worker
// threads, and its lines come back here.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Engine } from './engine.mjs';

export { Engine };

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);

// The memory the engine starts with (its link setting -sINITIAL_MEMORY), and
// WebAssembly's page size.
const INITIAL_MEMORY_MB = 32;
const PAGES_PER_MB = 16;

// Starts an engine and resolves once it has written its banner (the first
// line, kept as engine.banner); rejected, with the exit status as
// error.status, when it ends before that. Options: onError(line) for the
// lines of the error channel (a native engine's standard error; by default
// they go to this process's standard error); maxMemoryMB, the most memory
// the engine may grow to (default and upper bound 2048), below which the
// tables a "Hash" value asks for cannot be had, as on a machine short of
// memory. build: 'threads' (the default: the search on a worker thread of
// its own) or 'single' (one thread, the build pages without cross-origin
// isolation get; the same search, taking turns with the command loop).
export async function createEngine({ onError, maxMemoryMB, build = 'threads' } = {}) {
  if (build !== 'threads' && build !== 'single') {
    throw new RangeError(`build is 'threads' or 'single', not ${JSON.stringify(build)}`);
  }
  const file = build === 'single' ? 'morvane-engine-single' : 'morvane-engine';
  const createModule = require(`./${file}.js`);
  const memory = {};
  if (maxMemoryMB !== undefined) {
    if (!(maxMemoryMB >= INITIAL_MEMORY_MB && maxMemoryMB <= 2048)) {
      throw new RangeError(`maxMemoryMB is ${INITIAL_MEMORY_MB} to 2048, not ${maxMemoryMB}`);
    }
    memory.wasmMemory = new WebAssembly.Memory({
      initial: INITIAL_MEMORY_MB * PAGES_PER_MB,
      maximum: Math.floor(maxMemoryMB * PAGES_PER_MB),
      shared: build === 'threads',
    });
  }
  let module = null;
  const input = [];
  const write = (text) => {
    if (module === null) input.push(text);
    else passText(module, text);
  };
  const engine = new Engine(write, () => write(null));
  let bannerSeen;
  const banner = new Promise((resolve) => {
    bannerSeen = resolve;
  });
  let first = true;
  const started = createModule({
    ...memory,
    noInitialRun: build === 'single',
    // Given the bytes, the module does not try to fetch its file by URL.
    wasmBinary: readFileSync(join(here, `${file}.wasm`)),
    print: (line) => {
      if (first) {
        first = false;
        engine.banner = line;
        bannerSeen();
      } else {
        engine.receive(line);
      }
    },
    printErr: onError ?? ((line) => process.stderr.write(`${line}\n`)),
    quit: (status) => engine.finish(status),
    onAbort: (what) => engine.finish(1, new Error(`the engine stopped: ${what}`)),
  });
  module = await started;
  for (const text of input.splice(0)) passText(module, text);
  // The one-threaded engine's main returns to here at its first wait; its
  // end comes through quit.
  if (build === 'single') module._main(0, 0);
  const status = await Promise.race([banner.then(() => null), engine.exited]);
  if (status !== null) {
    throw Object.assign(new Error(`the engine ended with status ${status} as it started`), { status });
  }
  return engine;
}

// Command text into the engine's input (null: the end of the input).
function passText(module, text) {
  if (text === null) {
    module._morvane_close_input();
    return;
  }
  const size = module.lengthBytesUTF8(text) + 1;
  const at = module._malloc(size);
  module.stringToUTF8(text, at, size);
  module._morvane_input(at, size - 1);
  module._free(at);
}
