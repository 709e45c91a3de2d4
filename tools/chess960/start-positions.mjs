// Start position n (0..959) in the standard numbering (518 is the usual
// one): bishops, queen, knights, then rook, king, rook on what is left.
export function startRank(n) {
  const rank = Array(8).fill(null);
  rank[2 * (n % 4) + 1] = 'B';
  n = Math.floor(n / 4);
  rank[2 * (n % 4)] = 'B';
  n = Math.floor(n / 4);
  const free = () => rank.map((p, i) => (p ? -1 : i)).filter((i) => i >= 0);
  rank[free()[n % 6]] = 'Q';
  n = Math.floor(n / 6);
  const knights = [
    [0, 1],
    [0, 2],
    [0, 3],
    [0, 4],
    [1, 2],
    [1, 3],
    [1, 4],
    [2, 3],
    [2, 4],
    [3, 4],
  ][n];
  const f = free();
  rank[f[knights[0]]] = 'N';
  rank[f[knights[1]]] = 'N';
  const [r1, k, r2] = free();
  rank[r1] = 'R';
  rank[k] = 'K';
  rank[r2] = 'R';
  return rank.join('');
}

// Shredder-FEN: the rook files name the rights.
export function startFen(n) {
  const rank = startRank(n);
  const files = [...rank].map((p, i) => (p === 'R' ? 'abcdefgh'[i] : '')).join('');
  const rights = files[1].toUpperCase() + files[0].toUpperCase() + files[1] + files[0];
  return `${rank.toLowerCase()}/pppppppp/8/8/8/8/PPPPPPPP/${rank} w ${rights} - 0 1`;
}
