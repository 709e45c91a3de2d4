#!/usr/bin/env node
// Morvane under Node as a UCI engine on standard input and output, for any
// UCI client: the same commands and replies as the native engine.
// bin/morvane-single.js beside it runs the one-threaded build the same way.
'use strict';

async function run(build) {
  const { createEngine } = await import('../index.mjs');
  const engine = await createEngine({ build });
  const write = (line) => {
    try {
      process.stdout.write(`${line}\n`);
    } catch {
      // The reader has gone: nothing more to say.
    }
  };
  write(engine.banner);
  engine.onLine(write);
  // Lines as they arrive, carriage returns and all: the engine reads them
  // exactly as it reads a pipe.
  let ended = false;
  engine.exited.then(() => {
    ended = true;
  });
  // What arrives after "quit" is read by no one, as with a native engine.
  const send = (line) => {
    if (!ended) engine.send(line);
  };
  let partial = '';
  process.stdin.setEncoding('utf8');
  process.stdin.on('data', (chunk) => {
    const text = partial + chunk;
    const end = text.lastIndexOf('\n');
    partial = text.slice(end + 1);
    for (const line of text
      .slice(0, end + 1)
      .split('\n')
      .slice(0, -1))
      send(line);
  });
  process.stdin.on('end', () => {
    if (partial !== '') send(partial);
    engine.end();
  });
  process.stdout.on('error', () => {});
  const status = await engine.exited;
  await drained(process.stdout);
  process.exit(status);
}

// Output to a pipe is written as the reader takes it: exiting before the
// queue is empty would lose the lines still in it.
function drained(stream) {
  return new Promise((resolve) => {
    if (stream.destroyed || stream.writableLength === 0) resolve();
    else stream.write('', () => resolve());
  });
}

function main(build) {
  run(build).catch((error) => {
    // An engine that ended as it started has said why on standard error.
    if (error.status === undefined) process.stderr.write(`${error.message}\n`);
    process.exit(error.status ?? 1);
  });
}

if (require.main === module) main('threads');
module.exports = { main };
