// Offline search for the slider multipliers of core/Attacks.cpp. Run once;
// its output was pasted into the source. Deterministic: the same run always
// prints the same tables. The a1, b1 and h8 entries are fixed in advance and
// only checked.
#include <cstdio>
#include <vector>

#include "core/Attacks.h"

namespace {

uint64_t state = 0x9E3779B97F4A7C15ULL;

// xorshift64: cheap, reproducible candidates.
uint64_t nextCandidate() {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

// True when no two occupancy subsets with different attack sets share a slot.
bool works(Square s, bool rook, uint64_t magic) {
  const Bitboard mask = rook ? rookMask[s] : bishopMask[s];
  const int shift = rook ? rookShift[s] : bishopShift[s];
  const int n = popCount(mask);
  std::vector<Bitboard> stored(size_t{1} << n, 0);
  std::vector<char> used(size_t{1} << n, 0);
  Bitboard listed[12];
  int k = 0;
  for (Bitboard b = mask; b != 0; b &= b - 1) listed[k++] = Bitboard{1} << std::countr_zero(b);
  for (uint32_t i = 0; i < (uint32_t{1} << n); ++i) {
    Bitboard o = 0;
    for (int j = 0; j < n; ++j)
      if (i & (uint32_t{1} << j)) o |= listed[j];
    const Bitboard attacks = attacks_detail::slide(s, o, !rook, true);
    const size_t slot = static_cast<size_t>((o * magic) >> shift);
    if (used[slot] && stored[slot] != attacks) return false;
    used[slot] = 1;
    stored[slot] = attacks;
  }
  return true;
}

// The multiplier given in advance for a square, or 0.
uint64_t fixedMagic(bool rook, Square s) {
  if (rook && s == A1) return 0x0080001020400080ULL;
  if (rook && s == B1) return 0x0040001000200040ULL;
  if (rook && s == H8) return 0x0001FFFAABFAD1A2ULL;
  if (!rook && s == A1) return 0x0002020202020200ULL;
  if (!rook && s == B1) return 0x0002020202020000ULL;
  if (!rook && s == H8) return 0x0002020202020200ULL;
  return 0;
}

}  // namespace

// Rooks first, then bishops, in the layout of the committed tables.
int main() {
  for (int rook = 1; rook >= 0; --rook) {
    std::printf("const BySquare<Bitboard> %sMagic = {{\n", rook ? "rook" : "bishop");
    for (Square s = A1; s <= H8; ++s) {
      uint64_t m = fixedMagic(rook != 0, s);
      if (m != 0) {
        if (!works(s, rook != 0, m)) {
          std::fprintf(stderr, "fixed multiplier fails on square %d\n", static_cast<int>(s));
          return 1;
        }
      } else {
        const Bitboard mask = rook ? rookMask[s] : bishopMask[s];
        do {
          m = nextCandidate() & nextCandidate() & nextCandidate();
        } while (popCount((mask * m) & 0xFF00000000000000ULL) < 6 || !works(s, rook != 0, m));
      }
      std::printf("%s0x%016llXULL,%s", s % 4 == 0 ? "    " : "", static_cast<unsigned long long>(m),
                  s % 4 == 3 ? "\n" : " ");
    }
    std::printf("}};\n");
  }
  return 0;
}
