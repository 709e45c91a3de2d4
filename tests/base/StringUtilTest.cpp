/*
 * Pins down the string helpers with tables of inputs and expected results, much of it text shaped
 * like engine commands. Edge inputs stand beside ordinary ones: empty text, missing keys, numbers
 * without digits or out of range. The table loops use EXPECT and print the input, so one bad row
 * does not hide the others.
 */
#include "base/StringUtil.h"

#include <gtest/gtest.h>

#include <climits>

TEST(StringUtil, CollapseSpaces) {
  // Runs of the space character shrink to one at the ends too: "a   " becomes "a ", not "a". Tabs
  // and the carriage return stay as they are.
  const std::pair<std::string, std::string> cases[] = {
      {"go   depth  5", "go depth 5"}, {"  a", " a"}, {"a   ", "a "}, {"     ", " "}, {"", ""},
      {"a\t\tb  \r", "a\t\tb \r"},     {"x", "x"},    {" ", " "}};
  for (const auto& [in, out] : cases) {
    std::string text = in;
    collapseSpaces(text);
    EXPECT_EQ(text, out) << "input [" << in << "]";
  }
}

TEST(StringUtil, GetValueAndBetween) {
  EXPECT_EQ(getValue("go movetime 500", "go movetime "), "500");
  // A missing key and a key with nothing after it both give empty text, so the result alone cannot
  // tell them apart.
  EXPECT_EQ(getValue("go movetime 500", "wtime "), "");
  EXPECT_EQ(getValue("go movetime ", "go movetime "), "");
  // With no end key in the text the value runs to its end, inner space included.
  EXPECT_EQ(getValueBetween("setoption name Clear Hash", "setoption name ", " value"), "Clear Hash");
  EXPECT_EQ(getValueBetween("setoption name Hash value 64", "setoption name ", " value"), "Hash");
  // The first space lies before the start key, so the cut runs to the end.
  EXPECT_EQ(getValueBetween("go wtime 1000 winc 10", "winc ", " "), "10");
  EXPECT_EQ(getValueBetween("a b c", "missing", " "), "");
  // An end key found only before the start position also means "to the end".
  EXPECT_EQ(getValueBetween("x value setoption name Hash", "setoption name ", " value"), "Hash");
}

TEST(StringUtil, Numbers) {
  const std::pair<std::string, int32_t> ints[] = {{"", 0},    {"abc", 0},    {" ", 0},
                                                  {"-5", -5}, {"42abc", 42}, {"  7", 7},
                                                  {"+3", 3},  {"\t9", 9},    {"12 movestogo 5", 12},
                                                  {"-", 0}};
  for (const auto& [text, value] : ints) EXPECT_EQ(toInt(text), value) << "[" << text << "]";
  // Out of range saturates at the limits of the type, on both builds alike:
  // nothing wraps into a small or negative number.
  const std::pair<std::string, int32_t> saturated[] = {{"2147483647", INT32_MAX},
                                                       {"2147483648", INT32_MAX},
                                                       {"4294967296", INT32_MAX},
                                                       {"4294967297", INT32_MAX},
                                                       {"999999999999", INT32_MAX},
                                                       {"-2147483648", INT32_MIN},
                                                       {"-2147483649", INT32_MIN},
                                                       {"-4294967296", INT32_MIN},
                                                       {"99999999999999999999999", INT32_MAX},
                                                       {"-9223372036854775808", INT32_MIN}};
  // 4294967297 is 2^32 + 1, so keeping just its low 32 bits would give 1. The longest row does not
  // fit 64 bits either.
  for (const auto& [text, value] : saturated) EXPECT_EQ(toInt(text), value) << "[" << text << "]";
  const std::pair<std::string, int64_t> longs[] = {
      {"999999999999", 999999999999LL},       {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", INT64_MAX},     {"99999999999999999999999", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},    {"-9223372036854775809", INT64_MIN},
      {"-99999999999999999999999", INT64_MIN}};
  for (const auto& [text, value] : longs) EXPECT_EQ(toLong(text), value) << "[" << text << "]";
  EXPECT_EQ(toString(0), "0");
  EXPECT_EQ(toString(-12), "-12");
  // INT32_MIN has no positive counterpart in 32 bits, so negating it to print the digits would
  // overflow.
  EXPECT_EQ(toString(INT32_MIN), "-2147483648");
  EXPECT_TRUE(contains("go movestogo 5", "go movestogo"));
  // Both keys start with "go move"; a shared beginning must not count as a match.
  EXPECT_FALSE(contains("go movestogo 5", "go movetime"));
}
