// The Node tools answer --help with their opening comment before starting
// anything, and refuse an argument they do not take.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

import { openingComment } from './clients/cli.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));
const TOOLS = [
  'web/bench/speed.mjs',
  'web/bench/beginner.mjs',
  'web/bench/match.mjs',
  'web/bench/losses.mjs',
  'web/test/clients/referee.mjs',
  'web/test/clients/stop-latency.mjs',
  'tools/chess960/referee.mjs',
];

const run = (tool, ...args) =>
  spawnSync(process.execPath, [tool, ...args], { cwd: root, encoding: 'utf8', timeout: 20000 });

test('every Node tool prints its opening comment for -h and --help, and refuses what it does not take', () => {
  for (const tool of TOOLS) {
    const comment = openingComment(`${root}/${tool}`);
    assert.ok(comment.length > 40, tool);
    for (const help of ['-h', '--help']) {
      const { status, stdout } = run(tool, help);
      assert.deepEqual([status, stdout], [0, `${comment}\n`], `${tool} ${help}`);
    }
    for (const wrong of [['--no-such-option'], ['no/such/engine'], ['--games']]) {
      const { status, stdout, stderr } = run(tool, ...wrong);
      assert.equal(status, 2, `${tool} ${wrong.join(' ')}`);
      assert.equal(stdout, '');
      assert.match(stderr, /cannot take/);
    }
  }
});
