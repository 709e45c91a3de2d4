#pragma once
#include <cstdint>

#include "core/Types.h"

// Random numbers of the position key, drawn once from MT19937-64.
extern ByPiece<BySquare<uint64_t>> zobristPiece;
extern uint64_t zobristSide;
extern ByFile<uint64_t> zobristEnPassant;
// By castleIndex of both sides' rights.
extern uint64_t zobristCastle[16];
// Added to a castling right whose rook is not in its corner (Chess960), by
// the rook's file: two rooks on one side are two different rights. Drawn
// after the others, so that every standard key stays as it was.
extern ByColor<ByFile<uint64_t>> zobristCastleRook;

// castleIndex[white rights][black rights] = 4 * white + black.
inline constexpr int32_t castleIndex[4][4] = {
    {0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}};

// Seeds the generator with init_by_array64 on {0x12345, 0x23456, 0x34567, 0x45678}.
void initRandom();
// Next genrand64_int64 output.
uint64_t nextRandom();
// Fills the key tables: pieces (square fastest), side, en-passant files,
// castling, castling rooks off their corners.
void initZobristKeys();

// All start-up tables: sliding attacks, generator, keys. Idempotent.
void initCore();
