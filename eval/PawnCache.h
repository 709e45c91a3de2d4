#pragma once
#include <cstdint>
#include <cstring>

#include "core/Types.h"
#include "eval/PawnStructure.h"
#include "eval/PieceSquare.h"

// Everything the evaluation counts for pawns alone (their material, their
// placement and the pawn term) depends on the two pawn sets and the phase,
// and a search meets few pawn structures but evaluates each many times: it
// is remembered by pawn structure and group of eight phase slots, the
// placement for all eight at once. A slot is found by hashing both sets and
// holds them and the group whole, so a hit is exact. An all-zero slot is the
// pawnless structure in group 0, whose terms are all 0: a fresh cache is
// already right.
class PawnCache {
 public:
  static constexpr uint32_t SLOTS = 1u << 12;

  // White's pawn material, placement and pawn term minus Black's, at a phase
  // slot (phaseSlot of a move counter that is not negative).
  int32_t whiteMinusBlack(Bitboard white, Bitboard black, int32_t slot) {
    const int32_t group = slot / PHASE_GROUP;
    Slot& s = slots[slotOf(white, black, group)];
    if (s.white != white || s.black != black || s.group != group) fill(s, white, black, group);
    return s.structure + s.placement[slot % PHASE_GROUP];
  }

 private:
  struct Slot {
    Bitboard white = 0;
    Bitboard black = 0;
    int32_t group = 0;
    // Material and pawn term, which the phase leaves alone.
    int32_t structure = 0;
    int16_t placement[PHASE_GROUP] = {};
  };

  // The group takes part, so that a search across a group's edge keeps
  // both groups' entries of a structure.
  static uint32_t slotOf(Bitboard white, Bitboard black, int32_t group) {
    const uint64_t mixed = (white * 0x9E3779B97F4A7C15ULL ^ black * 0xC2B2AE3D27D4EB4FULL) +
                           static_cast<uint64_t>(group) * 0x165667B19E3779F9ULL;
    return static_cast<uint32_t>(mixed >> 52) & (SLOTS - 1);
  }

  // Sums of the eight phases' table bytes of one colour's pawns, as 16-bit
  // lanes: even phases in `even`, odd ones in `odd`. Each byte is read
  // offset by 128, so no lane goes negative; 64 pawns of at most 255 fit.
  struct Lanes {
    uint64_t even = 0;
    uint64_t odd = 0;
    int32_t count = 0;
  };
  static Lanes placementLanes(Bitboard pawns, Piece pawn, int32_t group) {
    constexpr uint64_t LOW_BYTES = 0x00FF00FF00FF00FFULL;
    Lanes lanes;
    const int8_t* row = &PHASED_PST.value[group][pawn][0][0];
    for (Bitboard b = pawns; b != 0; b &= b - 1) {
      uint64_t bytes;
      std::memcpy(&bytes, row + PHASE_GROUP * static_cast<int32_t>(bitScanForward(b)), sizeof bytes);
      bytes ^= 0x8080808080808080ULL;
      lanes.even += bytes & LOW_BYTES;
      lanes.odd += (bytes >> 8) & LOW_BYTES;
      ++lanes.count;
    }
    return lanes;
  }
  // Phase j's sum of the lanes, the offset taken off again.
  static int32_t lane(const Lanes& lanes, int32_t j) {
    const uint64_t word = j % 2 == 0 ? lanes.even : lanes.odd;
    return static_cast<int32_t>((word >> (16 * (j / 2))) & 0xFFFF) - 128 * lanes.count;
  }

  static void fill(Slot& s, Bitboard white, Bitboard black, int32_t group) {
    s.white = white;
    s.black = black;
    s.group = group;
    s.structure = PIECE_VALUE[WHITE_PAWN] * (popCount(white) - popCount(black)) +
                  eval_terms::pawnStructure<WHITE>(white, black) -
                  eval_terms::pawnStructure<BLACK>(black, white);
    const Lanes w = placementLanes(white, WHITE_PAWN, group);
    const Lanes b = placementLanes(black, BLACK_PAWN, group);
    for (int32_t j = 0; j < PHASE_GROUP; ++j)
      s.placement[j] = static_cast<int16_t>(lane(w, j) - lane(b, j));
  }

  Slot slots[SLOTS];
};
