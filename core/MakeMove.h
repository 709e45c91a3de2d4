#pragma once
// Inline part of Board: making and unmaking moves. Included by Board.h only.

// The capturers first: most double steps land beside no enemy pawn.
inline bool Board::canTakeEnPassant(Color c, Square pawnSquare) const {
  const Square passed = c == WHITE ? pawnSquare + 8 : pawnSquare - 8;
  const Bitboard capturers = pieceBitboard_[colorPieces[c][PAWN]] & pawnAttacks[opponentOf(c)][passed];
  return capturers != 0 && enPassantCaptureIsLegal(c, pawnSquare, capturers);
}

// Board placement; doMove keys it, undo restores the key whole.
inline void Board::placePiece(Piece p, Square s) {
  pieceBitboard_[p] |= squareBit[s];
  colorBitboard_[pieceColor[p]] |= squareBit[s];
  squares_[s] = p;
}

inline void Board::removePiece(Piece p, Square s) {
  pieceBitboard_[p] &= ~squareBit[s];
  colorBitboard_[pieceColor[p]] &= ~squareBit[s];
  squares_[s] = EMPTY;
}

// A rook leaving or taken on its castling square ends that castling of its colour.
inline void Board::clearRightOfRookSquare(Color c, Square s) {
  for (const CastlingSide side : CASTLING_SIDES) {
    if (s == castlingOf(c, side).rookFrom) {
      castleRights_[c] &= ~castlingRight(side);
      return;
    }
  }
}

// A castling recorded as the king taking its own rook, after makeMove's
// ordinary steps: they took the rook as a capture (the mover's set already
// lost both squares) and put the king on the rook's square. This undoes
// what was wrong and places both, either where the other stood; it answers
// the key change.
inline uint64_t Board::finishKingTakingRook(const Castling& castling, MoveBackup& backup) {
  const Square to = castling.rookFrom;
  const Piece king = squares_[to];
  const Color side = pieceColor[king];
  const Piece rook = colorPieces[side][ROOK];
  pieceBitboard_[king] ^= squareBit[to];
  colorBitboard_[opponentOf(side)] ^= squareBit[to];
  squares_[to] = EMPTY;
  backup.hasCapture = false;
  backup.capturedPiece = EMPTY;
  backup.capturedSquare = SQUARE_NONE;
  placePiece(king, castling.kingTo);
  placePiece(rook, castling.rookTo);
  return zobristPiece[king][to] ^ zobristPiece[king][castling.kingTo] ^
         zobristPiece[rook][castling.rookTo];
}

// The same as a call of its own: the search's make is itself a call, whose
// ordinary path would give up registers to this rare one inline. (The
// counting walk inlines its make into its loop, where it costs nothing.)
[[gnu::noinline]] inline uint64_t Board::finishKingTakingRookOutOfLine(const Castling& castling,
                                                                       MoveBackup& backup) {
  return finishKingTakingRook(castling, backup);
}

// Plays a pseudo-legal move of the side to move; every field updated
// incrementally. The key and the counter live in locals until the end: the
// board's other stores could alias them and force a store after each piece.
// Unkeyed, for counting walks, it leaves the key, the history and the
// counters alone: nothing a count reads depends on them.
template <bool KEYED> inline void Board::makeMove(const Move& move, MoveBackup& backup) {
  const Color side = sideToMove_;
  const Color opp = opponentOf(side);
  const Square from = move.from;
  const Square to = move.to;
  const Piece p = squares_[from];
  const Piece captured = squares_[to];
  const Square oldEnPassant = enPassant_;
  uint64_t k = key_;
  int32_t fifty = fiftyMoveCounter_ + 1;

  if constexpr (KEYED) {
    backup.key = k;
    backup.fiftyMoveCounter = fiftyMoveCounter_;
  }
  backup.from = from;
  backup.to = to;
  backup.movingPiece = p;
  backup.enPassant = oldEnPassant;
  backup.whiteCastleRights = castleRights_[WHITE];
  backup.blackCastleRights = castleRights_[BLACK];
  backup.castling = nullptr;

  // The mover is the side's and a capture the opponent's: the colour sets
  // change by the move's two squares at once.
  const Bitboard fromBit = squareBit[from];
  const Bitboard toBit = squareBit[to];
  pieceBitboard_[p] ^= fromBit;
  colorBitboard_[side] ^= fromBit | toBit;
  squares_[from] = EMPTY;
  k ^= zobristPiece[p][from];
  if (captured != EMPTY) {
    pieceBitboard_[captured] ^= toBit;
    colorBitboard_[opp] ^= toBit;
    k ^= zobristPiece[captured][to];
    backup.hasCapture = true;
    backup.capturedPiece = captured;
    backup.capturedSquare = to;
    fifty = 0;
  } else {
    backup.hasCapture = false;
    backup.capturedPiece = EMPTY;
    backup.capturedSquare = SQUARE_NONE;
  }
  const Piece placed = move.promotionPiece == EMPTY ? p : move.promotionPiece;
  pieceBitboard_[placed] ^= toBit;
  squares_[to] = placed;
  k ^= zobristPiece[placed][to];

  // Most moves touch neither a king nor a castling rook's square and leave
  // the rights (and so the castle component) as they are.
  if ((castleRights_[WHITE] | castleRights_[BLACK]) != 0 &&
      (pieceType[p] == KING || pieceType[captured] == KING ||
       ((squareBit[from] | squareBit[to]) & castlingRookSquares_) != 0)) {
    k ^= castleKeys_[castleIndex[castleRights_[WHITE]][castleRights_[BLACK]]];
    if (!hasCastled_[side] && castleRights_[side] != 0) {
      // The mover's piece, so its colour is the side's in any legal position.
      const Color owner = pieceColor[p];
      if (pieceType[p] == KING) {
        for (const CastlingSide s : CASTLING_SIDES) {
          const Castling& castling = castlingOf(owner, s);
          if (from != castling.kingFrom || to != castling.moveTo ||
              (castleRights_[owner] & castlingRight(s)) == 0)
            continue;
          const Piece rook = colorPieces[owner][ROOK];
          if (to != castling.rookFrom) {
            // The standard castling: the king is where it goes, the rook follows.
            removePiece(rook, castling.rookFrom);
            placePiece(rook, castling.rookTo);
            k ^= zobristPiece[rook][castling.rookFrom] ^ zobristPiece[rook][castling.rookTo];
          } else {
            if constexpr (KEYED) k ^= finishKingTakingRookOutOfLine(castling, backup);
            else k ^= finishKingTakingRook(castling, backup);
            fifty = fiftyMoveCounter_ + 1;
          }
          backup.castling = &castling;
          hasCastled_[owner] = true;
          break;
        }
        castleRights_[owner] = 0;
      } else if (pieceType[p] == ROOK) {
        clearRightOfRookSquare(owner, from);
      }
    }
    // Only an illegal position lets a king be taken; its side then keeps no
    // rights, so castling can never move a rook for a missing king.
    if (captured == colorPieces[opp][KING]) castleRights_[opp] = 0;
    if (!hasCastled_[opp] && castleRights_[opp] != 0 && captured == colorPieces[opp][ROOK])
      clearRightOfRookSquare(opp, to);
    k ^= castleKeys_[castleIndex[castleRights_[WHITE]][castleRights_[BLACK]]];
  }

  if (oldEnPassant != SQUARE_NONE) k ^= zobristEnPassant[squareFile[oldEnPassant]];
  enPassant_ = SQUARE_NONE;
  if (p == colorPieces[side][PAWN]) {
    fifty = 0;
    if (oldEnPassant != SQUARE_NONE && squareFile[from] != squareFile[to] && captured == EMPTY) {
      const Piece oppPawn = colorPieces[opp][PAWN];
      removePiece(oppPawn, oldEnPassant);
      k ^= zobristPiece[oppPawn][oldEnPassant];
      backup.hasCapture = true;
      backup.capturedPiece = oppPawn;
      backup.capturedSquare = oldEnPassant;
    }
    if ((side == WHITE && squareRank[from] == RANK_2 && squareRank[to] == RANK_4) ||
        (side == BLACK && squareRank[from] == RANK_7 && squareRank[to] == RANK_5)) {
      // The key tells positions apart by the captures possible in them: a
      // double step no pawn can answer en passant leaves none, so the
      // position equals the same one reached otherwise. A count needs no
      // such test: it generates the capture and drops it if illegal.
      if constexpr (KEYED) {
        if (canTakeEnPassant(opp, to)) {
          enPassant_ = to;
          k ^= zobristEnPassant[squareFile[to]];
        }
      } else {
        enPassant_ = to;
      }
    }
  }

  if constexpr (KEYED) {
    fiftyMoveCounter_ = fifty;
    ++moveCounter_;
    key_ = k ^ zobristSide;
    keyHistory_[moveCounter_] = key_;
  }
  sideToMove_ = opp;
  assert(isConsistent(KEYED));
}

inline void Board::doMove(const Move& move, MoveBackup& backup) { makeMove<true>(move, backup); }
inline void Board::doCountingMove(const Move& move, MoveBackup& backup) {
  makeMove<false>(move, backup);
}

// The key after a move as doMove would make it, except for what castling
// rights, a castling rook, an en-passant capture and a new en-passant square
// change: a hint for prefetching the child's table slot before the move is
// made, never a key.
inline uint64_t Board::likelyKeyAfter(const Move& move) const {
  const Piece p = squares_[move.from];
  const Piece captured = squares_[move.to];
  const Piece placed = move.promotionPiece == EMPTY ? p : move.promotionPiece;
  uint64_t k = key_ ^ zobristSide ^ zobristPiece[p][move.from] ^ zobristPiece[placed][move.to];
  if (captured != EMPTY) k ^= zobristPiece[captured][move.to];
  if (enPassant_ != SQUARE_NONE) k ^= zobristEnPassant[squareFile[enPassant_]];
  return k;
}

// King and rook back from their destinations, whichever squares the move
// record names.
inline void Board::unmakeCastling(const MoveBackup& backup) {
  const Castling& castling = *backup.castling;
  const Piece rook = colorPieces[pieceColor[backup.movingPiece]][ROOK];
  removePiece(backup.movingPiece, castling.kingTo);
  removePiece(rook, castling.rookTo);
  placePiece(backup.movingPiece, castling.kingFrom);
  placePiece(rook, castling.rookFrom);
  hasCastled_[pieceColor[backup.movingPiece]] = false;
}

// Restores the position before the makeMove that filled backup.
template <bool KEYED> inline void Board::unmakeMove(const MoveBackup& backup) {
  if (backup.castling != nullptr) {
    unmakeCastling(backup);
    if constexpr (KEYED) fiftyMoveCounter_ = backup.fiftyMoveCounter;
    restoreTurn<KEYED>(backup);
    assert(isConsistent(KEYED));
    return;
  }
  const Bitboard fromBit = squareBit[backup.from];
  const Bitboard toBit = squareBit[backup.to];
  pieceBitboard_[squares_[backup.to]] ^= toBit;
  pieceBitboard_[backup.movingPiece] ^= fromBit;
  colorBitboard_[opponentOf(sideToMove_)] ^= fromBit | toBit;
  squares_[backup.to] = EMPTY;
  squares_[backup.from] = backup.movingPiece;
  if constexpr (KEYED) fiftyMoveCounter_ = backup.fiftyMoveCounter;
  if (backup.hasCapture) placePiece(backup.capturedPiece, backup.capturedSquare);
  // The rest is what passing the turn changed too.
  restoreTurn<KEYED>(backup);
  assert(isConsistent(KEYED));
}

inline void Board::undoMove(const MoveBackup& backup) { unmakeMove<true>(backup); }
inline void Board::undoCountingMove(const MoveBackup& backup) { unmakeMove<false>(backup); }

// Passes the turn: only the en-passant square, the side and the history change.
inline void Board::doNullMove(MoveBackup& backup) {
  backup.key = key_;
  backup.enPassant = enPassant_;
  backup.whiteCastleRights = castleRights_[WHITE];
  backup.blackCastleRights = castleRights_[BLACK];
  backup.castling = nullptr;
  if (enPassant_ != SQUARE_NONE) {
    key_ ^= zobristEnPassant[squareFile[enPassant_]];
    enPassant_ = SQUARE_NONE;
  }
  ++moveCounter_;
  ++nullMoveCount_;
  key_ ^= zobristSide;
  keyHistory_[moveCounter_] = key_;
  sideToMove_ = opponentOf(sideToMove_);
  assert(isConsistent());
}

// Rights, en-passant square, history, side and key as the backup holds them:
// what every move and null move changes (a counting move leaves history and
// key alone).
template <bool KEYED> inline void Board::restoreTurn(const MoveBackup& backup) {
  castleRights_[WHITE] = backup.whiteCastleRights;
  castleRights_[BLACK] = backup.blackCastleRights;
  enPassant_ = backup.enPassant;
  sideToMove_ = opponentOf(sideToMove_);
  if constexpr (KEYED) {
    --moveCounter_;
    key_ = backup.key;
  }
}

inline void Board::undoNullMove(const MoveBackup& backup) {
  --nullMoveCount_;
  restoreTurn(backup);
  assert(isConsistent());
}

// Two earlier equal history entries make a draw.
inline bool Board::isRepetition() const {
  const int32_t n = moveCounter_;
  const uint64_t current = keyHistory_[n];
  int count = 0;
  // Positions before the last capture or pawn move cannot come back, so the
  // scan starts there. Null moves add entries without counting towards
  // fiftyMoveCounter.
  const int32_t back = fiftyMoveCounter_ + nullMoveCount_;
  const int32_t first = back < n ? n - back : 0;
  for (int32_t i = first; i < n; ++i) {
    if (keyHistory_[i] == current && ++count >= 2) return true;
  }
  return false;
}
