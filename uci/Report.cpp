/*
 * Turns search records into lines of UCI text on standard output. Once installReportWriter has set
 * the agent's sink, a record goes through writeReport to formatReport, which converts its moves to
 * protocol notation and then assembles the line in a LineBuffer over the caller's memory. The
 * notation flag is the state kept between reports.
 */
#include "uci/Report.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>

#include "agent/SearchAgent.h"
#include "base/Output.h"
#include "core/Board.h"
#include "core/ProtocolMove.h"

namespace {

// Set by the main thread, read by the search thread's reports.
std::atomic<bool> chess960Notation{false};
// More than any line a search reports (MAX_PLY + 1 moves).
constexpr int32_t MAX_REPORTED_LINE = 256;

// Appends text and numbers into a fixed buffer: report lines are built
// without touching the heap, on the search thread.
class LineBuffer {
 public:
  explicit LineBuffer(char* buffer) : buf(buffer) {}
  // Cuts text that doesn't fit: with 1530 of the 1536 bytes used, a ten-character string adds its
  // first six. No terminator is written, so the line's end is known from len alone.
  LineBuffer& text(const char* s) {
    const size_t n = std::strlen(s);
    const size_t room = REPORT_LINE_BYTES - len;
    const size_t take = n < room ? n : room;
    std::memcpy(buf + len, s, take);
    len += take;
    return *this;
  }
  // A number that doesn't fit is dropped whole, since len moves only on success; cut digits would
  // read as another value.
  template <typename T> LineBuffer& number(T value) {
    auto r = std::to_chars(buf + len, buf + REPORT_LINE_BYTES, value);
    if (r.ec == std::errc()) len = static_cast<size_t>(r.ptr - buf);
    return *this;
  }
  LineBuffer& move(const Move& m) {
    char text6[8];
    const int n = moveToChars(m, text6);
    text6[n] = '\0';
    return text(text6);
  }
  std::string_view view() const { return std::string_view(buf, len); }

 private:
  char* buf;
  size_t len = 0;
};

void scoreText(LineBuffer& out, const SearchReport& r) {
  out.text(r.scoreKind == ScoreKind::MATE ? " score mate " : " score cp ").number(r.score);
  if (r.bound == ScoreBound::LOWER) out.text(" lowerbound");
  else if (r.bound == ScoreBound::UPPER) out.text(" upperbound");
  if (r.hasWdl) out.text(" wdl ").number(r.wdl[0]).text(" ").number(r.wdl[1]).text(" ").number(r.wdl[2]);
}

}  // namespace

// The returned view points into buffer, which must outlive it.
std::string_view formatReport(const SearchReport& report, char* buffer, bool chess960) {
  // The moves as the protocol writes them, from the position they start in.
  SearchReport r = report;
  // Declared outside the blocks below because r.line may point into it until the line is built.
  Move line[MAX_REPORTED_LINE];
  if (report.position != nullptr) {
    if (report.line != nullptr && report.lineLength > 0) {
      // A longer line keeps its first 256 moves, which is all the array holds.
      const int32_t n = std::min(report.lineLength, MAX_REPORTED_LINE);
      protocolLine(*report.position, report.line, n, chess960, line);
      r.line = line;
      r.lineLength = n;
    } else if (report.move.from != SQUARE_NONE) {
      // The ponder move answers the best move, so both are converted as one two-move line rather
      // than each from the starting position.
      const Move pair[2] = {report.move, report.ponder};
      protocolLine(*report.position, pair, report.ponder.from != SQUARE_NONE ? 2 : 1, chess960, line);
      r.move = line[0];
      if (report.ponder.from != SQUARE_NONE) r.ponder = line[1];
    }
  }
  LineBuffer out(buffer);
  switch (r.kind) {
    case ReportKind::DEPTH: out.text("info depth ").number(r.depth); break;
    case ReportKind::LINE:
      out.text("info depth ").number(r.depth);
      if (r.multiPv > 0) out.text(" multipv ").number(r.multiPv);
      scoreText(out, r);
      out.text(" time ").number(r.timeMs).text(" nodes ").number(r.nodes);
      out.text(" nps ").number(r.nps).text(" pv");
      for (int32_t i = 0; i < r.lineLength; ++i) out.text(" ").move(r.line[i]);
      break;
    case ReportKind::STATISTICS:
      out.text("info nodes ").number(r.nodes).text(" time ").number(r.timeMs);
      out.text(" nps ").number(r.nps).text(" hashfull ").number(r.hashfull);
      break;
    case ReportKind::CURRENT_MOVE:
      out.text("info currmove ").move(r.move).text(" currmovenumber ").number(r.moveNumber);
      break;
    case ReportKind::BEST_MOVE:
      out.text("bestmove ");
      if (r.move.from == SQUARE_NONE) out.text("(none)");
      else out.move(r.move);
      // A ponder move is written only after a real best move, never after "(none)".
      if (r.move.from != SQUARE_NONE && r.ponder.from != SQUARE_NONE)
        out.text(" ponder ").move(r.ponder);
      break;
  }
  return out.view();
}

// Relaxed order is enough, as the flag publishes no other data.
void setChess960Notation(bool chess960) { chess960Notation.store(chess960, std::memory_order_relaxed); }

// The flag is read once per record, so a change midway can't mix notations within a line.
void writeReport(const SearchReport& report, void*) {
  char buffer[REPORT_LINE_BYTES];
  writeLine(formatReport(report, buffer, chess960Notation.load(std::memory_order_relaxed)));
}

void installReportWriter() { SearchAgent::getInstance().reportSink = {writeReport, nullptr}; }
