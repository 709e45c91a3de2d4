#include "core/Attacks.h"
#include <cstdio>
#include <vector>
// Deterministic search: xorshift64 candidates with few bits set.
static uint64_t st = 0x9E3779B97F4A7C15ULL;
static uint64_t rnd() { st ^= st << 13; st ^= st >> 7; st ^= st << 17; return st; }
static bool works(int s, bool rook, uint64_t magic) {
  Bitboard mask = rook ? rookMask[s] : bishopMask[s];
  int shift = rook ? rookShift[s] : bishopShift[s];
  int n = popCount(mask);
  std::vector<Bitboard> used(size_t(1) << n, 0);
  std::vector<char> set(size_t(1) << n, 0);
  Bitboard sq[12]; int k = 0;
  for (Bitboard b = mask; b; b &= b - 1) sq[k++] = Bitboard(1) << std::countr_zero(b);
  for (uint32_t i = 0; i < (1u << n); ++i) {
    Bitboard o = 0;
    for (int j = 0; j < n; ++j) if (i & (1u << j)) o |= sq[j];
    Bitboard att = attacks_detail::slide(s, o, !rook, true);
    size_t idx = size_t((o * magic) >> shift);
    if (set[idx] && used[idx] != att) return false;
    set[idx] = 1; used[idx] = att;
  }
  return true;
}
int main() {
  for (int rook = 1; rook >= 0; --rook) {
    printf("const Bitboard %sMagic[64] = {\n", rook ? "rook" : "bishop");
    for (int s = 0; s < 64; ++s) {
      uint64_t m = 0;
      if (rook && s == 0) m = 0x0080001020400080ULL;
      else if (rook && s == 1) m = 0x0040001000200040ULL;
      else if (rook && s == 63) m = 0x0001FFFAABFAD1A2ULL;
      else if (!rook && s == 0) m = 0x0002020202020200ULL;
      else if (!rook && s == 1) m = 0x0002020202020000ULL;
      else if (!rook && s == 63) m = 0x0002020202020200ULL;
      if (m) { if (!works(s, rook, m)) { fprintf(stderr, "given fails %d %d\n", rook, s); return 1; } }
      else {
        Bitboard mask = rook ? rookMask[s] : bishopMask[s];
        for (;;) {
          m = rnd() & rnd() & rnd();
          if (popCount((mask * m) & 0xFF00000000000000ULL) < 6) continue;
          if (works(s, rook, m)) break;
        }
      }
      printf("    0x%016llXULL,%s", (unsigned long long)m, (s % 4 == 3) ? "\n" : "");
    }
    printf("};\n");
  }
}
