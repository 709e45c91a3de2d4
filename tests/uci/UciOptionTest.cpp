/*
 * Covers the option objects and the Uci singleton that holds them and sorts input lines into
 * commands. The option tests work on local objects, while the Uci tests share the one instance, so
 * what a test leaves there is seen by the next. That is why the lookup test clears the options
 * before filling them and again at its end.
 */
#include "uci/UciOption.h"

#include <gtest/gtest.h>

#include "uci/Uci.h"

TEST(UciOption, AnnouncementLines) {
  // A button prints neither default nor range, but its line keeps the space after the type.
  const std::pair<UciOption, std::string> cases[] = {
      {UciOption("Hash", SPIN, "256", "256", 1, 4096),
       "option name Hash type spin default 256 min 1 max 4096"},
      {UciOption("Clear Hash", BUTTON, "", ""), "option name Clear Hash type button "},
  };
  for (const auto& [option, line] : cases) EXPECT_EQ(option.toUciString(), line);
}

TEST(UciOption, ValueChangesButAnnouncementKeepsDefault) {
  UciOption hash("Hash", SPIN, "256", "256", 1, 4096);
  hash.setValue("64");
  EXPECT_EQ(hash.getValue(), "64");
  EXPECT_EQ(hash.toUciString(), "option name Hash type spin default 256 min 1 max 4096");
  // The copy must carry the changed value, not the default of 256.
  UciOption copy = hash;
  EXPECT_EQ(copy.getValue(), "64");
}

TEST(Uci, FindOptionIsCaseSensitive) {
  Uci& uci = Uci::getInstance();
  // The indexes expected below are positions in the list, so it has to start empty.
  uci.clearOptions();
  uci.setOptions(defaultOptions());
  EXPECT_EQ(uci.findOption("Hash"), 0);
  EXPECT_EQ(uci.findOption("Threads"), 1);
  EXPECT_EQ(uci.findOption("Clear Hash"), 2);
  // -1 means not found; a differing case is enough for that.
  EXPECT_EQ(uci.findOption("hash"), -1);
  EXPECT_EQ(uci.getOption("Hash").toUciString(),
            "option name Hash type spin default 256 min 1 max 4096");
  uci.clearOptions();
  EXPECT_TRUE(uci.getOptions().empty());
}

TEST(Uci, ClassifiesByExactFirstWord) {
  Uci& uci = Uci::getInstance();
  // The word ends at a space only: a tab or carriage return stays part of it, so "uci\r" matches
  // nothing. Leading spaces are not skipped, and a known name as a mere prefix, as in "gox" or
  // "benchmark", does not count.
  const std::pair<std::string, std::string> cases[] = {{"uci", "uci"},
                                                       {"uci foo bar", "uci"},
                                                       {"UCI", "(unknown)"},
                                                       {"Go", "(unknown)"},
                                                       {"  uci", "(unknown)"},
                                                       {"uci\r", "(unknown)"},
                                                       {"go\tdepth 3", "(unknown)"},
                                                       {"", "(unknown)"},
                                                       {"none", "none"},
                                                       {"unknow", "(unknown)"},
                                                       {"quit", "quit"},
                                                       {"isready", "isready"},
                                                       {"position startpos", "position"},
                                                       {"setoption name x", "setoption"},
                                                       {"go depth 2", "go"},
                                                       {"stop", "stop"},
                                                       {"perft 2", "perft"},
                                                       {"test", "test"},
                                                       {"ucinewgame", "ucinewgame"},
                                                       {"gox", "(unknown)"},
                                                       {"ponderhit", "ponderhit"},
                                                       {"bench", "bench"},
                                                       {"bench 9", "bench"},
                                                       {"Bench", "(unknown)"},
                                                       {"benchmark", "(unknown)"}};
  for (const auto& [line, name] : cases)
    EXPECT_EQ(commandName(uci.setLine(line)), name) << "[" << line << "]";
  EXPECT_TRUE(commandName(uci.setLine("quit")) == "quit" && uci.quitRequested());
  // The quit request belongs to the latest line: "stop" after "quit" clears it. The left side of
  // && runs first, so the line is set before the flag is read.
  EXPECT_FALSE(uci.setLine("stop") != nullptr && uci.quitRequested());
  // Runs of spaces are collapsed in the stored line, which the handlers rely on when they search
  // for keys such as "position fen " with single spaces.
  uci.setLine("go   depth    7");
  EXPECT_EQ(uci.getCommandLine(), "go depth 7");
}
