// Reads the PGN files of games the engine played (as uci-match writes them,
// each move's score in its comment: "{+0.29/8 0.052s}", the side to move's
// view) and writes one row per scored position of the engine's own moves:
//   game,ply,material,score,result
// material: pawns on the board (a knight or bishop 3, a rook 5, a queen 9,
// both sides); score: centipawns for the side to move; result: 1, 0.5 or 0
// for that side. Mate scores and games cut short by a fault are left out.
// Usage: node scripts/wdl/extract.mjs NAME games.pgn... > positions.csv
// (NAME: the engine's name in the PGN's White/Black tags, e.g. Morvane).
// chess.js comes from web/node_modules (npm ci in web/).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const USAGE = 'Usage: node scripts/wdl/extract.mjs NAME games.pgn... > positions.csv';
const argv = process.argv.slice(2);
if (argv.includes('--help') || argv.includes('-h')) {
  console.log(USAGE);
  process.exit(0);
}
if (argv.length < 2 || argv.some((a) => a.startsWith('-'))) {
  console.error(`extract.mjs: an engine name and PGN files (${USAGE})`);
  process.exit(2);
}
const [name, ...files] = argv;
const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '../../web/package.json'));
const { Chess } = await import(require.resolve('chess.js'));
const VALUE = { p: 1, n: 3, b: 3, r: 5, q: 9, k: 0 };
const RESULT = { '1-0': [1, 0], '0-1': [0, 1], '1/2-1/2': [0.5, 0.5] };

function material(chess) {
  let total = 0;
  for (const row of chess.board()) for (const sq of row) if (sq) total += VALUE[sq.type];
  return total;
}

let game = 0;
console.log('game,ply,material,score,result');
for (const file of files) {
  const text = readFileSync(file, 'utf8');
  for (const record of text.split(/\n(?=\[Event )/)) {
    const tags = Object.fromEntries([...record.matchAll(/^\[(\w+) "(.*)"\]$/gm)].map((m) => [m[1], m[2]]));
    if (!RESULT[tags.Result]) continue;
    if (tags.Termination && !/normal|adjudication/.test(tags.Termination)) continue;
    const ours = { w: tags.White?.startsWith(name), b: tags.Black?.startsWith(name) };
    if (!ours.w && !ours.b) continue;
    game++;
    const body = record.replace(/^\[.*\]$/gm, '').replace(/\s+/g, ' ');
    const chess = tags.FEN ? new Chess(tags.FEN) : new Chess();
    // Tokens: move numbers, moves, comments.
    const tokens = body.match(/\{[^}]*\}|[^\s{}]+/g) ?? [];
    let pending = null; // the position before the last move, for its comment
    let ply = 0;
    for (const t of tokens) {
      if (t.startsWith('{')) {
        const m = /^\{([+-])(\d+\.\d+)\//.exec(t);
        if (m && pending && ours[pending.side]) {
          const cp = Math.round(Number(m[2]) * 100) * (m[1] === '-' ? -1 : 1);
          const [w, b] = RESULT[tags.Result];
          console.log([game, pending.ply, pending.material, cp, pending.side === 'w' ? w : b].join(','));
        }
        pending = null;
        continue;
      }
      if (/^\d+\.+$/.test(t) || /^(1-0|0-1|1\/2-1\/2|\*)$/.test(t)) continue;
      const before = { side: chess.turn(), ply, material: material(chess) };
      try {
        chess.move(t);
      } catch {
        break;
      }
      ply++;
      pending = before;
    }
  }
}
