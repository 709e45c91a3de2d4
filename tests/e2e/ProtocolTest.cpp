// The command loop seen from outside: exact lines through real pipes.
#include <gtest/gtest.h>
#include <unistd.h>

#include "e2e/EngineProcess.h"

namespace {
// The trailing space is part of the line: readLine removes only the '\n' and the tests compare the
// whole text.
const std::string BANNER_LINE = "Morvane. A UCI chess engine by Halvorsk. ";

// The expected default depends on the machine: the number of online processors, capped at 8. Four
// processors give 4, sixteen give 8.
std::string threadsLine() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  long shown = n > 7 ? 8 : n;
  return "option name Threads type spin default " + std::to_string(shown) + " min 1 max 8";
}

// Sends one line, then "isready", and returns what came before "readyok".
std::vector<std::string> replyTo(EngineProcess& engine, const std::string& rawLine) {
  // The "isready" marks where the reply ends, so a command that prints nothing gives an empty
  // vector at once instead of waiting out the deadline. The banner must have been read before, or
  // it would be counted as part of the first reply.
  engine.sendRaw(rawLine + "\n");
  engine.send("isready");
  auto lines = engine.readUntil("readyok");
  EXPECT_FALSE(lines.empty());
  // gtest's ASSERT macros need a function that returns void, so an empty result is reported by the
  // EXPECT above and this guard keeps back() and pop_back() off an empty vector.
  if (!lines.empty()) {
    EXPECT_EQ(lines.back(), "readyok") << "after [" << rawLine << "]";
    lines.pop_back();
  }
  return lines;
}
}  // namespace

// All three commands are written before anything is read, so the replies must come out complete
// and in order. The banner is left unread on purpose: it is the first line expected.
TEST(Protocol, HandshakeThenQuit) {
  EngineProcess engine;
  engine.send("uci");
  engine.send("isready");
  engine.send("quit");
  const std::vector<std::string> expected = {
      BANNER_LINE,
      "id name Morvane 0.5 QX",
      "id author Halvorsk",
      "option name Hash type spin default 256 min 1 max 4096",
      threadsLine(),
      "option name Clear Hash type button ",
      "option name Ponder type check default false",
      "option name Move Overhead type spin default 0 min 0 max 5000",
      "option name SyzygyPath type string default <empty>",
      "option name UCI_LimitStrength type check default false",
      "option name UCI_Elo type spin default 1500 min 100 max 1900",
      "option name UCI_ShowWDL type check default false",
      "option name UCI_Chess960 type check default false",
      "option name MultiPV type spin default 1 min 1 max 256",
      "uciok",
      "readyok"};
  // Reads on until the output ends, so a line printed after "readyok" would fail the comparison as
  // well.
  std::vector<std::string> got;
  while (auto line = engine.readLine()) got.push_back(*line);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(engine.waitExit(), 0);
}

TEST(Protocol, EndOfInputExitsCleanly) {
  EngineProcess engine;
  ASSERT_EQ(engine.readLine(), BANNER_LINE);
  engine.send("isready");
  EXPECT_EQ(engine.readLine(), "readyok");
  // No "quit" is sent: the engine has to notice the end of its input. The missing line that
  // follows could also mean a timeout, so the exit status is checked too.
  engine.closeInput();
  EXPECT_EQ(engine.readLine(), std::nullopt);
  EXPECT_EQ(engine.waitExit(), 0);
}

// The cases fix these rules: command names are case-sensitive, a tab does not separate words, and
// a run of spaces shrinks to one, even at the start or end of a line. So "  uci" is reported as "
// uci" and is not taken for "uci".
TEST(Protocol, LineClassification) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {"Unknown command(). "}},
      {"  uci", {"Unknown command( uci). "}},
      {"UCI", {"Unknown command(UCI). "}},
      {"Go", {"Unknown command(Go). "}},
      {"uci\r\r", {"Unknown command(uci\r). "}},  // only one carriage return is dropped
      {"go\tdepth 3", {"Unknown command(go\tdepth 3). "}},
      // One of the engine's own commands, a no-op: known, so answered with
      // nothing rather than as an unknown word.
      {"none", {}},
      {"unknow", {"Unknown command(unknow). "}},
      {"hello   world  ", {"Unknown command(hello world ). "}},
      {"stop", {}},
      {"position", {}},
      {"setoption name Nonexistent value 3", {}},
  };
  EngineProcess engine;
  ASSERT_EQ(engine.readLine(), BANNER_LINE);
  for (const auto& [line, reply] : cases) EXPECT_EQ(replyTo(engine, line), reply) << "[" << line << "]";

  // Extra words after "uci" do not change the answer. replyTo has already removed "readyok", so
  // "uciok" is the last line left.
  auto uci = replyTo(engine, "uci foo bar");
  ASSERT_FALSE(uci.empty());
  EXPECT_EQ(uci.front(), "id name Morvane 0.5 QX");
  EXPECT_EQ(uci.back(), "uciok");
  engine.send("quit");
  EXPECT_EQ(engine.waitExit(), 0);
}

// A client that ends its lines with CR LF is understood like any other: one
// carriage return before the line feed belongs to the line ending.
TEST(Protocol, CarriageReturnLineFeedEndings) {
  EngineProcess engine;
  ASSERT_EQ(engine.readLine(), BANNER_LINE);
  // With the line feed added by replyTo, one carriage return is dropped and the other stays in the
  // word, so this "isready" is unknown and only replyTo's own one is answered.
  EXPECT_EQ(replyTo(engine, "isready\r\r"), (std::vector<std::string>{"Unknown command(isready\r). "}));
  EXPECT_EQ(replyTo(engine, "\r"), (std::vector<std::string>{"Unknown command(). "}));
  engine.sendRaw("uci\r\n");
  auto uci = engine.readUntil("uciok");
  ASSERT_FALSE(uci.empty());
  EXPECT_EQ(uci.front(), "id name Morvane 0.5 QX");
  EXPECT_EQ(uci.back(), "uciok");
  engine.sendRaw("isready\r\n");
  EXPECT_EQ(engine.readLine(), "readyok");
  // Two commands arrive in one write, so the engine must split them at the line ends. "go
  // infinite" sets no limit of its own; the "stop" below is what brings the "bestmove".
  engine.sendRaw("position startpos moves e2e4\r\ngo infinite\r\n");
  engine.sendRaw("stop\r\n");
  auto search = engine.readUntil("bestmove");
  ASSERT_FALSE(search.empty());
  EXPECT_TRUE(search.back().rfind("bestmove ", 0) == 0) << search.back();
  EXPECT_NE(search.back(), "bestmove (none)");
  // "quit" may arrive while the search is still running, so only the exit status is checked and
  // not whether a "bestmove" came first.
  engine.sendRaw("go depth 2\r\nquit\r\n");
  EXPECT_EQ(engine.waitExit(), 0);
}

TEST(Protocol, OptionLinesKeepDefaultsAfterSetoption) {
  EngineProcess engine;
  ASSERT_EQ(engine.readLine(), BANNER_LINE);
  EXPECT_EQ(replyTo(engine, "setoption name Hash value 16"), std::vector<std::string>{});
  auto lines = replyTo(engine, "uci");
  // Guards the index below. The "Hash" line is third, after "id name" and "id author", and must
  // still show 256 although the value was just set to 16.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "option name Hash type spin default 256 min 1 max 4096");
}
