#pragma once
#include <cstdint>

#include "core/Types.h"
#include "eval/PawnStructure.h"

// The pawn term of both colours depends on the two pawn sets alone, and a
// search meets few pawn structures but evaluates each many times: the term
// is remembered by pawn structure. A slot is found by hashing both sets and
// holds them whole, so a hit is exact. An all-zero slot is the pawnless
// structure, whose term is 0: a fresh cache is already right.
class PawnCache {
 public:
  static constexpr uint32_t SLOTS = 1u << 12;

  // White's pawn term minus Black's.
  int32_t whiteMinusBlack(Bitboard white, Bitboard black) {
    Slot& slot = slots[slotOf(white, black)];
    if (slot.white != white || slot.black != black) {
      slot.white = white;
      slot.black = black;
      slot.score = eval_terms::pawnStructure<WHITE>(white, black) -
                   eval_terms::pawnStructure<BLACK>(black, white);
    }
    return slot.score;
  }

 private:
  struct Slot {
    Bitboard white = 0;
    Bitboard black = 0;
    int32_t score = 0;
  };
  static uint32_t slotOf(Bitboard white, Bitboard black) {
    const uint64_t mixed = white * 0x9E3779B97F4A7C15ULL ^ black * 0xC2B2AE3D27D4EB4FULL;
    return static_cast<uint32_t>(mixed >> 52) & (SLOTS - 1);
  }

  Slot slots[SLOTS];
};
