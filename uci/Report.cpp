#include "uci/Report.h"

#include <charconv>
#include <cstring>

#include "agent/SearchAgent.h"
#include "base/Output.h"

namespace {

// Appends text and numbers into a fixed buffer: report lines are built
// without touching the heap, on the search thread.
class LineBuffer {
 public:
  explicit LineBuffer(char* buffer) : buf(buffer) {}
  LineBuffer& text(const char* s) {
    const size_t n = std::strlen(s);
    const size_t room = REPORT_LINE_BYTES - len;
    const size_t take = n < room ? n : room;
    std::memcpy(buf + len, s, take);
    len += take;
    return *this;
  }
  template <typename T>
  LineBuffer& number(T value) {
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

std::string_view formatReport(const SearchReport& r, char* buffer) {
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
      if (r.move.from != SQUARE_NONE && r.ponder.from != SQUARE_NONE) out.text(" ponder ").move(r.ponder);
      break;
  }
  return out.view();
}

void writeReport(const SearchReport& report, void*) {
  char buffer[REPORT_LINE_BYTES];
  writeLine(formatReport(report, buffer));
}

void installReportWriter() { SearchAgent::getInstance().reportSink = {writeReport, nullptr}; }
