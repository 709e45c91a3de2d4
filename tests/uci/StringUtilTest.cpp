#include "uci/StringUtil.h"

#include <gtest/gtest.h>

#include <climits>

TEST(StringUtil, CollapseSpaces) {
  const std::pair<std::string, std::string> cases[] = {
      {"go   depth  5", "go depth 5"}, {"  a", " a"},     {"a   ", "a "},
      {"     ", " "},                  {"", ""},          {"a\t\tb  \r", "a\t\tb \r"},
      {"x", "x"},                      {" ", " "}};
  for (const auto& [in, out] : cases) {
    std::string text = in;
    collapseSpaces(text);
    EXPECT_EQ(text, out) << "input [" << in << "]";
  }
}

TEST(StringUtil, GetValueAndBetween) {
  EXPECT_EQ(getValue("go movetime 500", "go movetime "), "500");
  EXPECT_EQ(getValue("go movetime 500", "wtime "), "");
  EXPECT_EQ(getValue("go movetime ", "go movetime "), "");
  EXPECT_EQ(getValueBetween("setoption name Clear Hash", "setoption name ", " value"), "Clear Hash");
  EXPECT_EQ(getValueBetween("setoption name Hash value 64", "setoption name ", " value"), "Hash");
  // The first space lies before the start key, so the cut runs to the end.
  EXPECT_EQ(getValueBetween("go wtime 1000 winc 10", "winc ", " "), "10");
  EXPECT_EQ(getValueBetween("a b c", "missing", " "), "");
  // An end key found only before the start position also means "to the end".
  EXPECT_EQ(getValueBetween("x value setoption name Hash", "setoption name ", " value"), "Hash");
}

TEST(StringUtil, Numbers) {
  const std::pair<std::string, int32_t> ints[] = {
      {"", 0},   {"abc", 0}, {" ", 0},   {"-5", -5},  {"42abc", 42},
      {"  7", 7}, {"+3", 3}, {"\t9", 9}, {"12 movestogo 5", 12}, {"-", 0}};
  for (const auto& [text, value] : ints) EXPECT_EQ(toInt(text), value) << "[" << text << "]";
  // Only the low 32 bits of the long survive in an int.
  EXPECT_EQ(toInt("4294967297"), 1);
  EXPECT_EQ(toInt("999999999999"), -727379969);  // 0xE8D4A50FFF: low word 0xD4A50FFF
  EXPECT_EQ(toLong("999999999999"), 999999999999LL);
  // Out-of-range text saturates as strtol does, on both builds alike.
  EXPECT_EQ(toLong("99999999999999999999999"), LLONG_MAX);
  EXPECT_EQ(toLong("-99999999999999999999999"), LLONG_MIN);
  EXPECT_EQ(toString(0), "0");
  EXPECT_EQ(toString(-12), "-12");
  EXPECT_EQ(toString(INT32_MIN), "-2147483648");
  EXPECT_EQ(charToDigit('7'), 7);
  EXPECT_TRUE(contains("go movestogo 5", "go movestogo"));
  EXPECT_FALSE(contains("go movestogo 5", "go movetime"));
}
