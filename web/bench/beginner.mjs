// Games of the scripted beginner (web/test/clients/beginner.mjs) against
// Morvane at a level, every engine move checked by chess.js; prints each
// game's result and the beginner's wins:
//   node web/bench/beginner.mjs [--engine build/morvane] [--elo 100] [--games 20] [--first 0]
//        [--movetime 200] [--moves]
// --moves prints each game as PGN too.
import { resolve } from 'node:path';
import { Board, UciEngine } from '../test/clients/uci-client.mjs';
import { beginnerMove, seededRandom } from '../test/clients/beginner.mjs';
import { commandLine } from '../test/clients/cli.mjs';

const { opt, has } = commandLine(import.meta.url, {
  values: ['engine', 'elo', 'games', 'first', 'movetime'],
  flags: ['moves'],
});
const engine = new UciEngine([resolve(opt('engine', 'build/morvane'))], { name: 'morvane' });
await engine.initialize();
engine.configure({ UCI_LimitStrength: true, UCI_Elo: Number(opt('elo', '100')) });
await engine.isready();
const games = Number(opt('games', '20'));
const first = Number(opt('first', '0'));
const movetime = Number(opt('movetime', '200')) / 1000;
let wins = 0;
for (let g = first; g < first + games; ++g) {
  const beginner = g % 2 === 0 ? 'w' : 'b';
  const random = seededRandom(1000 + g);
  const board = new Board();
  const game = {};
  let result = null;
  while (result === null) {
    const chess = board.chess;
    if (chess.isCheckmate()) result = chess.turn() === beginner ? 'loss' : 'win';
    else if (chess.isDraw()) result = 'draw';
    else if (board.moves.length >= 400) result = 'draw (400 plies)';
    if (result) break;
    if (chess.turn() === beginner) {
      board.push(beginnerMove(chess, random).lan);
    } else {
      const { move } = await engine.play(board, { time: movetime }, { game });
      board.push(move);
    }
  }
  if (result === 'win') ++wins;
  console.log(
    `game ${g + 1}: beginner ${beginner === 'w' ? 'white' : 'black'}, ${result} in ${board.moves.length} plies`,
  );
  if (has('moves')) console.log(board.chess.pgn());
}
console.log(`beginner won ${wins} of ${games}`);
await engine.quit();
