// Writes the Chess960 perft references of tests/data, counted by chessops
// (lichess's rules library), a program independent of the engine: every
// start position to depth 4 and positions that test castling's odd cases,
// or with "deep" a sample of start positions to depth 6 (minutes). Run by
// hand after `npm ci` in this folder:
//   node perft-reference.mjs > ../../tests/data/chess960_perft.epd
//   node perft-reference.mjs deep > ../../tests/data/chess960_perft_deep.epd
import { Chess } from 'chessops/chess';
import { parseFen } from 'chessops/fen';
import { perft } from 'chessops/debug';
import { startFen } from './start-positions.mjs';

// Castling through and into check, rooks and kings on b and g, the rook
// shielding the king's destination, rights lost by rook captures, each
// destination the other piece's origin.
const SPECIAL = [
  ['4k3/8/8/8/8/8/8/qR1K4 w B - 0 1', 5],
  ['4k3/8/8/8/8/8/8/4K1R1 w G - 0 1', 5],
  ['5k2/8/8/8/8/8/8/5K1R w H - 0 1', 5],
  ['5k2/8/8/8/8/8/8/4RK2 w E - 0 1', 5],
  ['4k3/8/8/8/8/8/8/3RKR2 w FD - 0 1', 5],
  ['1k6/8/8/8/8/8/8/RK5R w HA - 0 1', 4],
  ['r5kr/8/8/8/8/8/8/R5KR w HAha - 0 1', 4],
  ['1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb - 0 1', 4],
  ['1r2k1r1/8/8/8/8/8/8/1R2K1R1 b GBgb - 0 1', 4],
  ['k3r3/8/8/8/8/8/8/1K5R w H - 0 1', 5],
  ['k5r1/8/8/8/8/8/8/1K5R w H - 0 1', 5],
  ['k7/8/8/8/8/8/6b1/1K5R w H - 0 1', 5],
  ['rk5r/8/8/8/8/8/6B1/RK5R b HAha - 0 1', 4],
  ['1rk3r1/8/8/8/8/8/8/1RK3R1 w GBgb - 0 1', 4],
  ['2r1kr2/8/8/8/8/8/8/2R1KR2 w FCfc - 0 1', 4],
  ['rkr5/8/8/8/8/8/8/RKR5 w CAca - 0 1', 4],
  ['5rkr/8/8/8/8/8/8/5RKR w HFhf - 0 1', 4],
  ['4k3/8/8/8/8/8/8/r3K1RR w G - 0 1', 5],
  ['q3k3/8/8/8/8/8/8/1R2K2R w HB - 0 1', 4],
  ['bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9', 4],
  ['2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9', 4],
  ['b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w GE - 1 9', 4],
  ['qbbnnrkr/2pp2pp/p7/1p2pp2/8/P3PP2/1PPP1KPP/QBBNNR1R w hf - 0 9', 4],
  ['1nbbnrkr/p1p1ppp1/3p4/1p3P1p/3Pq2P/8/PPP1P1P1/QNBBNRKR w HFhf - 0 9', 4],
];

const lines = [];
const count = (fen, depth) => {
  const pos = Chess.fromSetup(parseFen(fen).unwrap()).unwrap();
  const counts = [];
  for (let d = 1; d <= depth; ++d) counts.push(perft(pos, d));
  lines.push(`${fen} ${counts.map((c, i) => `;D${i + 1} ${c}`).join(' ')}`);
};
if (process.argv[2] === 'deep') {
  for (const n of [0, 105, 333, 691, 959]) count(startFen(n), 6);
} else {
  for (let n = 0; n < 960; ++n) count(startFen(n), 4);
  for (const [fen, depth] of SPECIAL) count(fen, depth);
}
console.log(lines.join('\n'));
