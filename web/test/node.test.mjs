// The web build under Node, through the package's API and its UCI command.
// (The compare list and the engine-process tests run against the UCI
// command from scripts/test.sh, as for every other build.)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';

import { Chess } from 'chess.js';

import { packageDir } from './helpers.mjs';

const { createEngine } = await import(join(packageDir, 'index.mjs'));

test('lines reach a callback and an iterator; go gives a legal move; quit gives status 0', async () => {
  const engine = await createEngine();
  assert.match(engine.banner, /^Morvane\. /);
  const seen = [];
  engine.onLine((line) => seen.push(line));
  const iterated = [];
  const reading = (async () => {
    for await (const line of engine.lines()) {
      iterated.push(line);
      if (line === 'uciok') break;
    }
  })();
  engine.send('uci');
  assert.equal(await engine.waitFor('uciok', { timeout: 10000 }), 'uciok');
  await reading;
  assert.deepEqual(iterated, seen);
  assert.equal(iterated[0], 'id name Morvane 0.5 QX');

  const moves = 'e2e4 e7e5 g1f3 b8c6';
  engine.send(`position startpos moves ${moves}`);
  const best = await engine.go('depth 6');
  const board = new Chess();
  for (const m of moves.split(' ')) board.move(m);
  assert.ok(
    board.moves({ verbose: true }).some((m) => m.lan === best),
    best,
  );
  assert.equal(await engine.quit(), 0);
  assert.throws(() => engine.send('isready'), /ended/);
});

// Both builds: the threaded one, and the one-threaded one pages without
// cross-origin isolation get, whose search gives the command loop its turns.
for (const build of ['threads', 'single']) {
  test(`${build}: during "go infinite", "isready" is answered and "stop" ends the search at once`, async () => {
    const engine = await createEngine({ build });
    engine.send('isready');
    await engine.waitFor('readyok');
    engine.send('go infinite');
    await engine.waitFor('info depth 8');
    let at = performance.now();
    engine.send('isready');
    await engine.waitFor('readyok', { timeout: 5000 });
    const ready = performance.now() - at;
    at = performance.now();
    engine.send('stop');
    const reply = await engine.waitFor('bestmove', { timeout: 5000 });
    const stopped = performance.now() - at;
    assert.match(reply, /^bestmove [a-h][1-8][a-h][1-8]/);
    // Loose bounds a busy machine passes: a search that went on to the end of
    // its iteration would take seconds.
    assert.ok(ready < 500, `readyok after ${ready} ms`);
    assert.ok(stopped < 500, `bestmove after ${stopped} ms`);
    // "quit" during a search ends it, and the engine.
    engine.send('go infinite');
    await engine.waitFor('info depth 6');
    engine.send('quit');
    assert.equal(await engine.exited, 0);
  });
}

// The table figures of one search: node counts and fill, and the move.
function tableFigures(lines) {
  return lines
    .filter((line) => line.startsWith('info nodes ') || line.startsWith('bestmove '))
    .map((line) => line.replace(/ time \d+ nps \d+/, ''));
}

async function linesUntil(engine, prefix, send) {
  const lines = [];
  const stop = engine.onLine((line) => lines.push(line));
  const done = engine.waitFor(prefix, { timeout: 30000 });
  send();
  await done;
  stop();
  return lines;
}

test('a "Hash" the memory cannot give keeps the old table and says so on the error channel', async () => {
  // Room for the start-up table, not for a 512 MB one.
  const channel = [];
  const engine = await createEngine({ maxMemoryMB: 400, onError: (line) => channel.push(`error: ${line}`) });
  engine.onLine((line) => channel.push(line));
  engine.send('setoption name Hash value 1');
  const search = () => {
    engine.send('ucinewgame');
    engine.send('go depth 7');
  };
  const before = tableFigures(await linesUntil(engine, 'bestmove', search));
  assert.ok(before.length > 1);

  channel.length = 0;
  engine.send('setoption name Hash value 512');
  engine.send('isready');
  await engine.waitFor('readyok');
  assert.deepEqual(channel, ['error: Failed to allocate memory for transposition table.', 'readyok']);
  // The same search fills the same one-megabyte table the same way.
  assert.deepEqual(tableFigures(await linesUntil(engine, 'bestmove', search)), before);
  assert.equal(await engine.quit(), 0);
});

test('without memory for the start-up table the engine ends with status 1 and says why', async () => {
  const errors = [];
  await assert.rejects(
    createEngine({ maxMemoryMB: 128, onError: (line) => errors.push(line) }),
    (error) => error.status === 1,
  );
  assert.deepEqual(errors, ['Failed to allocate memory for transposition table.']);
  await assert.rejects(createEngine({ maxMemoryMB: 8 }), RangeError);
});

test('the UCI command reads an unterminated last line and ends with status 0 at the end of input', () => {
  const run = spawnSync(process.execPath, [join(packageDir, 'bin/morvane.js')], {
    input: 'isready\r\nperft 3\nisready',
    encoding: 'utf8',
    timeout: 60000,
  });
  assert.equal(run.status, 0, run.stderr);
  assert.deepEqual(
    run.stdout
      .split('\n')
      .slice(1, -1)
      .filter((l) => !l.startsWith('Time:')),
    ['readyok', 'info Executing perft...', 'Node count: 8902', 'info Finished perft: 8902', 'readyok'],
  );
});

// The UCI commands under a reader that takes its time, as a GUI busy
// elsewhere: every line is delivered before the command exits, and a NUL
// byte is part of its line, as the native engine reads and writes it.
for (const command of ['bin/morvane.js', 'bin/morvane-single.js']) {
  test(`${command} delivers a reply longer than a pipe holds, and what follows, before it exits`, () => {
    const long = 'x'.repeat(70000);
    const run = spawnSync('bash', ['-c', `"$0" "$1" | (sleep 1; cat)`, process.execPath, join(packageDir, command)], {
      input: `${long}\nisready\nquit\n`,
      encoding: 'utf8',
      timeout: 60000,
      maxBuffer: 1 << 20,
    });
    assert.equal(run.status, 0, run.stderr);
    assert.deepEqual(run.stdout.split('\n').slice(1), [`Unknown command(${long}). `, 'readyok', '']);
  });

  test(`${command} reads a NUL byte inside a line as part of it`, () => {
    const run = spawnSync(process.execPath, [join(packageDir, command)], {
      input: 'ab\0cd\nquit\n',
      encoding: 'utf8',
      timeout: 60000,
    });
    assert.equal(run.status, 0, run.stderr);
    assert.deepEqual(run.stdout.split('\n').slice(1), ['Unknown command(ab\0cd). ', '']);
  });
}
