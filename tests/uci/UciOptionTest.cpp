/*
 * Checks option announcements and command classification against exact text and codes. The Uci
 * tests share the one singleton, so a list or command set by one test is still there for the next;
 * the option lookup test therefore empties the list both before and after its own use. Lines enter
 * through setLine and execute is never called, so no handler or search runs.
 */
#include "uci/UciOption.h"

#include <gtest/gtest.h>

#include "uci/Uci.h"

TEST(UciOption, AnnouncementLines) {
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
  UciOption copy = hash;
  EXPECT_EQ(copy.getValue(), "64");
}

TEST(Uci, FindOptionIsCaseSensitive) {
  Uci& uci = Uci::getInstance();
  uci.clearOptions();
  uci.setOptions(defaultOptions());
  // The indexes are the positions in which defaultOptions lists its entries, so reordering that
  // list changes them.
  EXPECT_EQ(uci.findOption("Hash"), 0);
  EXPECT_EQ(uci.findOption("Threads"), 1);
  EXPECT_EQ(uci.findOption("Clear Hash"), 2);
  EXPECT_EQ(uci.findOption("hash"), -1);
  EXPECT_EQ(uci.getOption("Hash").toUciString(), "option name Hash type spin default 256 min 1 max 4096");
  uci.clearOptions();
  EXPECT_TRUE(uci.getOptions().empty());
}

TEST(Uci, ClassifiesByExactFirstWord) {
  Uci& uci = Uci::getInstance();
  // "  uci" collapses to " uci", whose first word is empty and matches no name. "uci\r" stays
  // unknown here because the carriage return is dropped in readCommand, not in setLine.
  const std::pair<std::string, int32_t> cases[] = {
      {"uci", CMD_UCI},           {"uci foo bar", CMD_UCI},  {"UCI", CMD_UNKNOWN},
      {"Go", CMD_UNKNOWN},        {"  uci", CMD_UNKNOWN},    {"uci\r", CMD_UNKNOWN},
      {"go\tdepth 3", CMD_UNKNOWN}, {"", CMD_UNKNOWN},       {"none", CMD_NONE},
      {"unknow", CMD_UNKNOWN},    {"quit", CMD_QUIT},        {"isready", CMD_ISREADY},
      {"position startpos", CMD_POSITION}, {"setoption name x", CMD_SETOPTION},
      {"go depth 2", CMD_GO},     {"stop", CMD_STOP},        {"perft 2", CMD_PERFT},
      {"test", CMD_TEST},         {"ucinewgame", CMD_UCINEWGAME}, {"gox", CMD_UNKNOWN}};
  for (const auto& [line, code] : cases) EXPECT_EQ(uci.setLine(line), code) << "[" << line << "]";
  uci.setLine("go   depth    7");
  EXPECT_EQ(uci.getCommandLine(), "go depth 7");
}

