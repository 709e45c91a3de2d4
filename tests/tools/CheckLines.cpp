// check_lines: the match runner's checks of printed lines over a transcript.
//
//   check_lines [-v] [-e ENGINE] [file...]   (standard input without a file)
//
// A transcript is either a log of uci-match ("<seconds> g<game> <engine> >
// <line sent>", "... < <line received>") or the plain lines of one session,
// the commands sent ("position ...", "go ...") among the engine's replies.
// Each "info" line with a score and a line is checked against the last
// "position" sent to the same engine before its "go"; the counts of each
// fault are printed, and with -v every faulty line with its position. -e
// checks only the lines of the engine of that name in a log.
// Exits 1 when any line has a fault.
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "common/LineCheck.h"
#include "core/Zobrist.h"

namespace {

struct Session {
  std::string position = "position startpos";
  std::optional<linecheck::Game> game;
};

void run(std::istream& in, linecheck::Tally& tally, std::map<std::string, Session>& sessions,
         bool verbose, const std::string& only) {
  static const std::regex logLine(R"(^[0-9.]+ (g\S+ .+?) ([<>!]) (.*)$)");
  std::string raw;
  while (std::getline(in, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::smatch m;
    std::string engine, line;
    bool sent;
    if (std::regex_match(raw, m, logLine)) {
      // One engine process per game and name (names may hold spaces): the
      // game's number is part of it.
      engine = m[1];
      sent = m[2] == ">";
      line = m[3];
      if (m[2] == "!") continue;
      if (!only.empty() && engine.substr(engine.find(' ') + 1) != only) continue;
    } else {
      line = raw;
      sent = line.rfind("position", 0) == 0 || line.rfind("go", 0) == 0;
    }
    Session& s = sessions[engine];
    if (sent) {
      if (line.rfind("position", 0) == 0) {
        s.position = line;
      } else if (line.rfind("go", 0) == 0) {
        s.game = linecheck::gameOf(s.position);
        ++tally.positions;
        if (!s.game)
          std::cerr << "check_lines: a move of the position is illegal: " << s.position << "\n";
      }
      continue;
    }
    if (line.rfind("info ", 0) != 0 || !s.game) continue;
    const linecheck::Fault f = tally.add(*s.game, line);
    if (verbose && f != linecheck::Fault::OK)
      std::cout << linecheck::faultName(f) << "\n  " << line << "\n  " << s.position << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  initCore();
  bool verbose = false;
  std::string only;
  linecheck::Tally tally;
  std::map<std::string, Session> sessions;
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-v") {
      verbose = true;
      continue;
    }
    if (arg == "-e" && i + 1 < argc) {
      only = argv[++i];
      continue;
    }
    std::ifstream file(arg);
    if (!file) {
      std::cerr << "check_lines: cannot read " << arg << "\n";
      return 2;
    }
    ++files;
    run(file, tally, sessions, verbose, only);
  }
  if (files == 0) run(std::cin, tally, sessions, verbose, only);
  std::cout << tally.summary();
  return tally.faults() == 0 ? 0 : 1;
}
