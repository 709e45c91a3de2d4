#pragma once
// Inline part of Board: making and unmaking moves. Included by Board.h only.

// Board placement without key update (undo restores the key whole).
inline void Board::placePiece(PieceTypeByColor p, Square s) {
  pieceBitboard[p] |= squareBit[s];
  colorBitboard[pieceColor[p]] |= squareBit[s];
  squares[s] = p;
}

inline void Board::removePiece(PieceTypeByColor p, Square s) {
  pieceBitboard[p] &= ~squareBit[s];
  colorBitboard[pieceColor[p]] &= ~squareBit[s];
  squares[s] = EMPTY;
}

inline void Board::placePieceKeyed(PieceTypeByColor p, Square s) {
  placePiece(p, s);
  key ^= zobristPiece[p][s];
}

inline void Board::removePieceKeyed(PieceTypeByColor p, Square s) {
  removePiece(p, s);
  key ^= zobristPiece[p][s];
}

// Plays a pseudo-legal move of the side to move; every field updated incrementally.
inline void Board::doMove(const MoveIterator::Move& move, MoveBackup& backup) {
  const PieceColor side = sideToMove;
  const PieceColor opp = side ^ 1;
  const Square from = move.from;
  const Square to = move.to;
  const PieceTypeByColor p = squares[from];
  const PieceTypeByColor captured = squares[to];
  const int32_t oldEnPassant = enPassant;

  backup.key = key;
  backup.from = from;
  backup.to = to;
  backup.movingPiece = p;
  backup.enPassant = oldEnPassant;
  backup.whiteCastleRights = castleRights[WHITE];
  backup.blackCastleRights = castleRights[BLACK];
  backup.whiteKingSideCastle = false;
  backup.whiteQueenSideCastle = false;
  backup.blackKingSideCastle = false;
  backup.blackQueenSideCastle = false;
  backup.fiftyMoveCounter = fiftyMoveCounter;
  ++fiftyMoveCounter;

  removePieceKeyed(p, from);
  if (captured != EMPTY) {
    removePieceKeyed(captured, to);
    backup.hasCapture = true;
    backup.capturedPiece = captured;
    backup.capturedSquare = to;
    fiftyMoveCounter = 0;
  } else {
    backup.hasCapture = false;
    backup.capturedPiece = EMPTY;
    backup.capturedSquare = SQUARE_NONE;
  }
  if (move.promotionPiece == EMPTY) {
    placePieceKeyed(p, to);
    backup.hasPromotion = false;
  } else {
    placePieceKeyed(move.promotionPiece, to);
    backup.hasPromotion = true;
  }

  if ((castleRights[WHITE] | castleRights[BLACK]) != 0) {
    key ^= zobristCastle[castleIndex[castleRights[WHITE]][castleRights[BLACK]]];
    if (!hasCastled[side] && castleRights[side] != 0) {
      if (p == WHITE_KING) {
        if (from == E1 && to == G1) {
          removePieceKeyed(WHITE_ROOK, H1);
          placePieceKeyed(WHITE_ROOK, F1);
          backup.whiteKingSideCastle = true;
          hasCastled[WHITE] = true;
        } else if (from == E1 && to == C1) {
          removePieceKeyed(WHITE_ROOK, A1);
          placePieceKeyed(WHITE_ROOK, D1);
          backup.whiteQueenSideCastle = true;
          hasCastled[WHITE] = true;
        }
        castleRights[WHITE] = 0;
      } else if (p == BLACK_KING) {
        if (from == E8 && to == G8) {
          removePieceKeyed(BLACK_ROOK, H8);
          placePieceKeyed(BLACK_ROOK, F8);
          backup.blackKingSideCastle = true;
          hasCastled[BLACK] = true;
        } else if (from == E8 && to == C8) {
          removePieceKeyed(BLACK_ROOK, A8);
          placePieceKeyed(BLACK_ROOK, D8);
          backup.blackQueenSideCastle = true;
          hasCastled[BLACK] = true;
        }
        castleRights[BLACK] = 0;
      } else if (p == WHITE_ROOK) {
        if (from == A1) castleRights[WHITE] &= ~2;
        else if (from == H1) castleRights[WHITE] &= ~1;
      } else if (p == BLACK_ROOK) {
        if (from == A8) castleRights[BLACK] &= ~2;
        else if (from == H8) castleRights[BLACK] &= ~1;
      }
    }
    // Only an illegal position lets a king be taken; its side then keeps no
    // rights, so castling can never move a rook for a missing king.
    if (captured == colorPieces[opp][KING]) castleRights[opp] = 0;
    if (!hasCastled[opp] && castleRights[opp] != 0 && captured == colorPieces[opp][ROOK]) {
      if (side == WHITE) {
        if (to == A8) castleRights[BLACK] &= ~2;
        else if (to == H8) castleRights[BLACK] &= ~1;
      } else {
        if (to == A1) castleRights[WHITE] &= ~2;
        else if (to == H1) castleRights[WHITE] &= ~1;
      }
    }
    key ^= zobristCastle[castleIndex[castleRights[WHITE]][castleRights[BLACK]]];
  }
  // With no rights on either side the castle component (entry 0) stays as it was.

  if (oldEnPassant != SQUARE_NONE) key ^= zobristEnPassant[squareFile[oldEnPassant]];
  enPassant = SQUARE_NONE;
  if (p == colorPieces[side][PAWN]) {
    fiftyMoveCounter = 0;
    if (oldEnPassant != SQUARE_NONE && squareFile[from] != squareFile[to] && captured == EMPTY) {
      const PieceTypeByColor oppPawn = colorPieces[opp][PAWN];
      removePieceKeyed(oppPawn, oldEnPassant);
      backup.hasCapture = true;
      backup.capturedPiece = oppPawn;
      backup.capturedSquare = oldEnPassant;
    }
    if ((side == WHITE && squareRank[from] == 1 && squareRank[to] == 3) ||
        (side == BLACK && squareRank[from] == 6 && squareRank[to] == 4)) {
      enPassant = to;
      key ^= zobristEnPassant[squareFile[to]];
    }
  }

  ++moveCounter;
  keyHistory[moveCounter] = key;
  key ^= zobristSide;
  sideToMove = opp;
}

// Restores the position before the doMove that filled backup.
inline void Board::undoMove(const MoveBackup& backup) {
  removePiece(squares[backup.to], backup.to);
  placePiece(backup.movingPiece, backup.from);
  fiftyMoveCounter = backup.fiftyMoveCounter;
  if (backup.hasCapture) placePiece(backup.capturedPiece, backup.capturedSquare);
  if (backup.whiteKingSideCastle) {
    removePiece(WHITE_ROOK, F1);
    placePiece(WHITE_ROOK, H1);
    hasCastled[WHITE] = false;
  } else if (backup.whiteQueenSideCastle) {
    removePiece(WHITE_ROOK, D1);
    placePiece(WHITE_ROOK, A1);
    hasCastled[WHITE] = false;
  } else if (backup.blackKingSideCastle) {
    removePiece(BLACK_ROOK, F8);
    placePiece(BLACK_ROOK, H8);
    hasCastled[BLACK] = false;
  } else if (backup.blackQueenSideCastle) {
    removePiece(BLACK_ROOK, D8);
    placePiece(BLACK_ROOK, A8);
    hasCastled[BLACK] = false;
  }
  castleRights[WHITE] = backup.whiteCastleRights;
  castleRights[BLACK] = backup.blackCastleRights;
  enPassant = backup.enPassant;
  --moveCounter;
  sideToMove ^= 1;
  key = backup.key;
}

// Passes the turn: only the en-passant square, the side and the history change.
inline void Board::doNullMove(MoveBackup& backup) {
  backup.key = key;
  backup.enPassant = enPassant;
  backup.whiteCastleRights = castleRights[WHITE];
  backup.blackCastleRights = castleRights[BLACK];
  backup.whiteKingSideCastle = false;
  backup.whiteQueenSideCastle = false;
  backup.blackKingSideCastle = false;
  backup.blackQueenSideCastle = false;
  if (enPassant != SQUARE_NONE) {
    key ^= zobristEnPassant[squareFile[enPassant]];
    enPassant = SQUARE_NONE;
  }
  ++moveCounter;
  ++nullMoveCount;
  keyHistory[moveCounter] = key;
  key ^= zobristSide;
  sideToMove ^= 1;
}

inline void Board::undoNullMove(const MoveBackup& backup) {
  castleRights[WHITE] = backup.whiteCastleRights;
  castleRights[BLACK] = backup.blackCastleRights;
  enPassant = backup.enPassant;
  --moveCounter;
  --nullMoveCount;
  sideToMove ^= 1;
  key = backup.key;
}

// Two earlier equal history entries (from index 1 on) make a draw.
inline bool Board::isRepetition() const {
  const int32_t n = moveCounter;
  if (n <= 1) return false;
  const uint64_t current = keyHistory[n];
  int count = 0;
  // Positions before the last capture or pawn move cannot come back, so the
  // scan starts there; the answer is the same as a scan from entry 1. Null
  // moves add entries without counting towards fiftyMoveCounter.
  const int32_t back = fiftyMoveCounter + nullMoveCount;
  const int32_t first = back < n ? n - back : 1;
  for (int32_t i = first < 1 ? 1 : first; i < n; ++i) {
    if (keyHistory[i] == current && ++count >= 2) return true;
  }
  return false;
}
