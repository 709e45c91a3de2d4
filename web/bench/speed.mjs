// Nodes per second of the native engine, the web engine under Node and the
// web engine in chromium, measured side by side in one run: the positions of
// scripts/speed.sh, "go movetime 1000" each, best of ROUNDS alternating
// rounds. Prints the three figures and the web builds' ratios to native.
import { spawn } from 'node:child_process';
import { join } from 'node:path';

import { serve } from '../server.mjs';
import { launchChromium, nativeEngine, packageDir, pageDir } from '../test/helpers.mjs';

const POSITIONS = [
  'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1',
  'r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4',
  'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1',
  'r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10',
  '8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1',
];
const ROUNDS = Number(process.env.ROUNDS ?? 3);

// One round over the positions through `talk(line, prefix)`, which sends a
// line and resolves with the lines up to one starting with the prefix.
async function round(talk) {
  let nodes = 0;
  let ms = 0;
  for (const fen of POSITIONS) {
    await talk('ucinewgame');
    await talk(`position fen ${fen}`);
    await talk('isready', 'readyok');
    const lines = await talk('go movetime 1000', 'bestmove');
    const last = lines.filter((l) => / nodes \d+/.test(l) && / time \d+/.test(l)).at(-1);
    nodes += Number(/ nodes (\d+)/.exec(last)[1]);
    ms += Number(/ time (\d+)/.exec(last)[1]);
  }
  return Math.round((nodes * 1000) / ms);
}

// A line-by-line conversation over any carrier.
function conversation(send) {
  let pending = [];
  let waiting = null;
  const receive = (line) => {
    pending.push(line);
    if (waiting && line.startsWith(waiting.prefix)) {
      const { resolve } = waiting;
      waiting = null;
      const lines = pending;
      pending = [];
      resolve(lines);
    }
  };
  const talk = (line, prefix) => {
    if (!prefix) {
      send(line);
      return Promise.resolve([]);
    }
    const reply = new Promise((resolve) => { waiting = { prefix, resolve }; });
    send(line);
    return reply;
  };
  return { receive, talk };
}

async function nativeRound() {
  const child = spawn(nativeEngine, [], { stdio: ['pipe', 'pipe', 'ignore'] });
  const { receive, talk } = conversation((line) => child.stdin.write(`${line}\n`));
  let partial = '';
  child.stdout.setEncoding('utf8');
  child.stdout.on('data', (chunk) => {
    const parts = (partial + chunk).split('\n');
    partial = parts.pop();
    parts.forEach(receive);
  });
  const nps = await round(talk);
  child.stdin.end('quit\n');
  return nps;
}

async function nodeRound() {
  const { createEngine } = await import(join(packageDir, 'index.mjs'));
  const engine = await createEngine();
  const { receive, talk } = conversation((line) => engine.send(line));
  engine.onLine(receive);
  const nps = await round(talk);
  await engine.quit();
  return nps;
}

// The Worker lives in the page; each line goes there and its answer comes back.
async function chromiumRound(page) {
  await page.evaluate(() => {
    const worker = new Worker('morvane/morvane.js');
    const pending = [];
    let waiting = null;
    worker.onmessage = (event) => {
      pending.push(event.data);
      if (waiting && event.data.startsWith(waiting.prefix)) {
        const { resolve } = waiting;
        waiting = null;
        resolve(pending.splice(0));
      }
    };
    window.talk = (line, prefix) => new Promise((resolve) => {
      if (prefix) waiting = { prefix, resolve };
      worker.postMessage(line);
      if (!prefix) resolve([]);
    });
  });
  const nps = await round((line, prefix) => page.evaluate((l, p) => window.talk(l, p), line, prefix));
  await page.evaluate(() => window.talk('quit'));
  return nps;
}

const site = await serve(pageDir);
const browser = await launchChromium();
const page = await browser.newPage();
await page.goto(new URL('notices.html', site.url).href);
const best = { native: 0, node: 0, chromium: 0 };
for (let r = 0; r < ROUNDS; ++r) {
  best.native = Math.max(best.native, await nativeRound());
  best.node = Math.max(best.node, await nodeRound());
  best.chromium = Math.max(best.chromium, await chromiumRound(page));
}
await browser.close();
site.server.close();
console.log(`nodes per second, ${POSITIONS.length} positions x go movetime 1000, best of ${ROUNDS} rounds`);
console.log(`  native   ${best.native}`);
console.log(`  Node     ${best.node} (${(best.node / best.native).toFixed(2)}x native)`);
console.log(`  chromium ${best.chromium} (${(best.chromium / best.native).toFixed(2)}x native)`);
