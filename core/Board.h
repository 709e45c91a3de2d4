#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/Attacks.h"
#include "core/Castling.h"
#include "core/Move.h"
#include "core/Types.h"
#include "core/Zobrist.h"

inline constexpr int32_t KEY_HISTORY_SIZE = 1024;
// Plies of key history kept free for a search beyond the game line; playMoves
// rebases the history so that moveCounter never exceeds the rest.
inline constexpr int32_t MAX_SEARCH_PLY_RESERVE = 256;
inline constexpr int32_t MAX_GAME_MOVE_COUNTER = KEY_HISTORY_SIZE - MAX_SEARCH_PLY_RESERVE;
// History entries kept when playMoves rebases a long game line.
inline constexpr int32_t REBASED_HISTORY_LENGTH = 200;
// Bounds applied to the counters read from a FEN.
inline constexpr int32_t MAX_FEN_MOVE_NUMBER = 512;
inline constexpr int32_t MAX_FEN_HALF_MOVE_CLOCK = 1000;

inline constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Everything undoMove needs that the move record itself does not carry.
struct MoveBackup {
  // The castling this move made, whose rook undoMove puts back; null otherwise.
  const Castling* castling;
  bool hasCapture;
  uint64_t key;
  Piece capturedPiece;
  Square capturedSquare;
  int32_t whiteCastleRights;
  int32_t blackCastleRights;
  Square enPassant;
  Piece movingPiece;
  Square from;
  Square to;
  int32_t fiftyMoveCounter;
};

// The one position type: redundant bitboards, a square array and the key
// history of the game line.
class Board {
 public:
  Board();
  Board(const Board& other) = default;
  Board& operator=(const Board& other) = default;

  // --- reading the position ---
  Color sideToMove() const { return sideToMove_; }
  Piece pieceOn(Square s) const { return squares_[s]; }
  Bitboard pieces(Piece p) const { return pieceBitboard_[p]; }
  Bitboard pieces(Color c, PieceType kind) const { return pieceBitboard_[colorPieces[c][kind]]; }
  const ByPiece<Bitboard>& pieceSets() const { return pieceBitboard_; }
  Bitboard occupancy(Color c) const { return colorBitboard_[c]; }
  Bitboard occupied() const { return colorBitboard_[WHITE] | colorBitboard_[BLACK]; }
  int32_t castleRights(Color c) const { return castleRights_[c]; }
  bool hasCastled(Color c) const { return hasCastled_[c]; }
  // The square of the pawn that has just made a double step and that a pawn
  // of the side to move may legally take en passant; SQUARE_NONE otherwise.
  // (Inside a counting walk any double step sets it.)
  Square enPassant() const { return enPassant_; }
  // Plies played: the game's ply count from the FEN's move number on,
  // advanced by every move and null move. It indexes the key history, sets
  // the evaluation's phase (so the same position scores differently at
  // another counter), enters the evaluation cache's key, and tells the
  // clock-lag estimate that two searches are a move apart.
  int32_t moveCounter() const { return moveCounter_; }
  int32_t fiftyMoveCounter() const { return fiftyMoveCounter_; }
  // Null moves on the board not yet taken back: they advance moveCounter but
  // not fiftyMoveCounter, so the repetition scan reaches back by them too.
  int32_t nullMoveCount() const { return nullMoveCount_; }
  // The key of the position after `ply` plies of the line (see moveCounter).
  uint64_t keyHistory(int32_t ply) const { return keyHistory_[ply]; }

  // --- setting up (Board.cpp) ---
  void setInitialPosition();
  // Sets up the position the FEN describes, however malformed; answers why
  // the text is no FEN or its position one the rules cannot reach (kings,
  // pawns on the back ranks, castling rights, en-passant square, the side
  // not to move in check), empty when neither.
  std::string loadFromFen(const std::string& fen);
  // What no game can reach in the material on the board, or empty when some
  // game can: more than 16 pieces or 8 pawns a side, or more promoted pieces
  // (queens beyond one; rooks, bishops, knights beyond two) than missing
  // pawns. Positions that pass never fill a move list.
  std::string impossibleMaterial() const;
  void playMoves(const std::string& moves);
  void applyMoves(const std::string& moves);
  void printBoard() const;
  uint64_t getKey() const { return key_; }
  uint64_t generateKey() const;
  // Whether invariantError (core/Invariants.h) finds nothing; the checked
  // build asserts it after every make and unmake (unkeyed inside a counting
  // walk, whose key is the walk's root's).
  bool isConsistent(bool keyed = true) const;

  // --- making moves (MakeMove.h) ---
  void doMove(const Move& move, MoveBackup& backup);
  void undoMove(const MoveBackup& backup);
  // The same for walks that only count (perft): placement, rights, en
  // passant and side change, the key, its history and the counters do not.
  void doCountingMove(const Move& move, MoveBackup& backup);
  void undoCountingMove(const MoveBackup& backup);
  uint64_t likelyKeyAfter(const Move& move) const;
  void doNullMove(MoveBackup& backup);
  void undoNullMove(const MoveBackup& backup);
  // What undoMove and undoNullMove both put back.
  template <bool KEYED = true> void restoreTurn(const MoveBackup& backup);
  // The current position stood twice before since the last capture or pawn
  // move: its third occurrence. Every history entry, the set-up position's
  // included, is that position's key, which holds an en-passant term only
  // when the capture is legal: equal keys are the same side to move, pieces,
  // castling rights and en-passant captures.
  bool isRepetition() const;
  bool isFiftyMoveDraw() const { return fiftyMoveCounter_ > 99; }
  bool isDraw() const { return isRepetition() || isFiftyMoveDraw(); }

  // This position's castlings: the standard ones, unless its FEN put the
  // king or a rook with a right elsewhere (Chess960).
  const Castling& castlingOf(Color c, CastlingSide side) const {
    return castlings_[c][static_cast<int32_t>(side)];
  }

 private:
  // Tests reach the fields to build boards no FEN can describe.
  friend struct BoardProbe;

  uint64_t key_;
  ByPiece<Bitboard> pieceBitboard_;
  ByColor<int32_t> castleRights_;
  ByColor<bool> hasCastled_;
  Square enPassant_;
  Color sideToMove_;
  BySquare<Piece> squares_;
  ByColor<Bitboard> colorBitboard_;
  uint64_t keyHistory_[KEY_HISTORY_SIZE];
  int32_t moveCounter_;
  int32_t fiftyMoveCounter_;
  int32_t nullMoveCount_;
  // Fixed by the FEN for the whole game line (a rook that leaves ends its
  // right, never moves it): the castlings, the rook squares whose leaving or
  // capture can end a right, and the castling component of the key by
  // castleIndex. For a standard position they are the standard castlings,
  // STANDARD_ROOK_SQUARES and zobristCastle itself.
  Castling castlings_[2][2];
  Bitboard castlingRookSquares_;
  uint64_t castleKeys_[16];

  // Sets castlings, castlingRookSquares and castleKeys from the rights and
  // the rook of each (by colour and side; unused without the right).
  void setCastlingRooks(const Square rookSquares[2][2]);
  template <bool KEYED> void makeMove(const Move& move, MoveBackup& backup);
  template <bool KEYED> void unmakeMove(const MoveBackup& backup);
  uint64_t finishKingTakingRook(const Castling& castling, MoveBackup& backup);
  uint64_t finishKingTakingRookOutOfLine(const Castling& castling, MoveBackup& backup);
  void unmakeCastling(const MoveBackup& backup);
  void placePiece(Piece p, Square s);
  void removePiece(Piece p, Square s);
  void clearRightOfRookSquare(Color c, Square s);
  // Whether a pawn of c may legally take c's opponent's pawn on pawnSquare,
  // which has just made a double step, en passant.
  bool canTakeEnPassant(Color c, Square pawnSquare) const;
  // The same for the capturers found (rare: a pawn beside the one that advanced).
  bool enPassantCaptureIsLegal(Color c, Square pawnSquare, Bitboard capturers) const;
  void rebaseKeyHistory();
};

#include "core/MakeMove.h"
