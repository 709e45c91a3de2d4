#pragma once
#include <cstdint>

// The score vocabulary: centipawns from the side to move's view, and mates.
//
// A side mated at ply p (from the root) scores p - MATE_SCORE, so the mate
// nearest the root scores lowest and a search prefers the quickest mate. No
// node lies deeper than MAX_PLY, so every mate score is at least MATE_BOUND
// in size, and evaluations of boards the rules allow stay far below it.
//
// The table keeps these scores as they are, counted from the root of the
// search that stored them, not from the node: a hit at another ply reads a
// mate distance that is off by the difference. That is deliberate; every
// search starts at ply 0 from a position the GUI gave, and moving the scores
// to node-relative form would change every search tree. Only scores at or
// beyond +-MATE_SCORE, which the search itself never makes (boards with
// impossible material can evaluate there), are shifted by the node's ply on
// the way in and back on the way out.

inline constexpr int32_t MATE_SCORE = 20000;
inline constexpr int32_t MAX_PLY = 100;
inline constexpr int32_t MATE_BOUND = MATE_SCORE - MAX_PLY;

// The score of the side to move when it is mated at `ply`.
constexpr int32_t matedIn(int32_t ply) { return ply - MATE_SCORE; }
// The score of the side to move when it mates at `ply`.
constexpr int32_t mateIn(int32_t ply) { return MATE_SCORE - ply; }

constexpr bool isMateScore(int32_t score) { return score >= MATE_BOUND || score <= -MATE_BOUND; }

// Reports show scores beyond this as mates. It is not MATE_BOUND because
// boards set up with impossible material (many queens, a second king)
// evaluate between the two, and their reports have always read as mates.
inline constexpr int32_t MATE_REPORT_THRESHOLD = 19700;

// Moves to the mate a reported score stands for: positive when the side to
// move mates, negative when it is mated.
constexpr int32_t mateMoves(int32_t score) {
  return score > 0 ? (MATE_SCORE + 1 - score) / 2 : (-MATE_SCORE - score) / 2;
}

// The score a table slot keeps for `score` found at `ply`, and back.
constexpr int32_t scoreToTable(int32_t score, int32_t ply) {
  if (score >= MATE_SCORE) return score + ply;
  if (score <= -MATE_SCORE) return score - ply;
  return score;
}
constexpr int32_t scoreFromTable(int32_t stored, int32_t ply) {
  if (stored > MATE_SCORE - 1) return stored - ply;
  if (stored < -(MATE_SCORE - 1)) return stored + ply;
  return stored;
}
