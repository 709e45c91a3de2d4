#pragma once
#include <cstdint>
#include <string>

// Forgiving text helpers for command parsing: a missing key gives an empty
// text, a missing number gives 0, and only the space separates words.

void collapseSpaces(std::string& text);
bool contains(const std::string& text, const std::string& part);
std::string getValue(const std::string& text, const std::string& key);
std::string getValueBetween(const std::string& text, const std::string& startKey,
                            const std::string& endKey);
int32_t toInt(const std::string& text);
int64_t toLong(const std::string& text);
std::string toString(int32_t value);
