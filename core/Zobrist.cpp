#include "core/Zobrist.h"

#include <mutex>

#include "core/Attacks.h"

ByPiece<BySquare<uint64_t>> zobristPiece;
uint64_t zobristSide;
ByFile<uint64_t> zobristEnPassant;
uint64_t zobristCastle[16];
ByColor<ByFile<uint64_t>> zobristCastleRook;

namespace {

// MT19937-64 parameters of the published generator.
constexpr int NN = 312;
constexpr int MM = 156;
constexpr uint64_t MATRIX_A = 0xB5026F5AA96619E9ULL;
constexpr uint64_t UPPER_MASK = 0xFFFFFFFF80000000ULL;
constexpr uint64_t LOWER_MASK = 0x7FFFFFFFULL;

uint64_t mt[NN];
int mti = NN + 1;

// init_genrand64: the linear seeding that init_by_array64 starts from.
void initGenrand64(uint64_t seed) {
  mt[0] = seed;
  for (mti = 1; mti < NN; ++mti)
    mt[mti] = 6364136223846793005ULL * (mt[mti - 1] ^ (mt[mti - 1] >> 62)) + static_cast<uint64_t>(mti);
}

// init_by_array64: mixes the key words into the whole state.
void initByArray64(const uint64_t* initKey, int keyLength) {
  initGenrand64(19650218ULL);
  int i = 1;
  int j = 0;
  for (int k = (NN > keyLength ? NN : keyLength); k > 0; --k) {
    mt[i] = (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 62)) * 3935559000370003845ULL)) + initKey[j] +
            static_cast<uint64_t>(j);
    ++i;
    ++j;
    if (i >= NN) {
      mt[0] = mt[NN - 1];
      i = 1;
    }
    if (j >= keyLength) j = 0;
  }
  for (int k = NN - 1; k > 0; --k) {
    mt[i] =
        (mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 62)) * 2862933555777941757ULL)) - static_cast<uint64_t>(i);
    ++i;
    if (i >= NN) {
      mt[0] = mt[NN - 1];
      i = 1;
    }
  }
  mt[0] = 1ULL << 63;
}

// One twist of the whole state.
void twist() {
  static constexpr uint64_t mag01[2] = {0ULL, MATRIX_A};
  int i = 0;
  for (; i < NN - MM; ++i) {
    uint64_t x = (mt[i] & UPPER_MASK) | (mt[i + 1] & LOWER_MASK);
    mt[i] = mt[i + MM] ^ (x >> 1) ^ mag01[x & 1ULL];
  }
  for (; i < NN - 1; ++i) {
    uint64_t x = (mt[i] & UPPER_MASK) | (mt[i + 1] & LOWER_MASK);
    mt[i] = mt[i + (MM - NN)] ^ (x >> 1) ^ mag01[x & 1ULL];
  }
  uint64_t x = (mt[NN - 1] & UPPER_MASK) | (mt[0] & LOWER_MASK);
  mt[NN - 1] = mt[MM - 1] ^ (x >> 1) ^ mag01[x & 1ULL];
  mti = 0;
}

}  // namespace

void initRandom() {
  static constexpr uint64_t seed[4] = {0x12345ULL, 0x23456ULL, 0x34567ULL, 0x45678ULL};
  initByArray64(seed, 4);
}

// genrand64_int64 with the reference tempering.
uint64_t nextRandom() {
  if (mti >= NN) {
    if (mti == NN + 1) initGenrand64(5489ULL);
    twist();
  }
  uint64_t x = mt[mti++];
  x ^= (x >> 29) & 0x5555555555555555ULL;
  x ^= (x << 17) & 0x71D67FFFEDA60000ULL;
  x ^= (x << 37) & 0xFFF7EEE000000000ULL;
  x ^= (x >> 43);
  return x;
}

// The draw order fixes every key; changing it changes all hash keys.
void initZobristKeys() {
  for (auto& row : zobristPiece)
    for (uint64_t& k : row) k = nextRandom();
  zobristSide = nextRandom();
  for (uint64_t& k : zobristEnPassant) k = nextRandom();
  for (uint64_t& k : zobristCastle) k = nextRandom();
  for (auto& row : zobristCastleRook)
    for (uint64_t& k : row) k = nextRandom();
}

// Reseeding before drawing makes a second call give the same keys.
void initCore() {
  static std::once_flag once;
  std::call_once(once, [] {
    initMagicTables();
    initRandom();
    initZobristKeys();
  });
}
