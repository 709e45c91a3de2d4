#include "base/StringUtil.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "base/Output.h"

// Runs of spaces shrink to one space; tabs and carriage returns are kept.
void collapseSpaces(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') continue;
    out.push_back(text[i]);
  }
  text.swap(out);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Everything after the first occurrence of key.
std::string getValue(const std::string& text, const std::string& key) {
  try {
    size_t pos = text.find(key);
    if (pos == std::string::npos) return std::string();
    return text.substr(pos + key.size());
  } catch (const std::exception& e) {
    writeLine(std::string("Exception(StringUtil): ") + e.what());
    return std::string();
  }
}

// Both keys are searched from the start; an end key that lies before the start
// position (or is missing) means "to the end of the text".
std::string getValueBetween(const std::string& text, const std::string& startKey,
                            const std::string& endKey) {
  try {
    size_t start = text.find(startKey);
    if (start == std::string::npos) return std::string();
    size_t from = start + startKey.size();
    size_t end = text.find(endKey);
    size_t length = (end == std::string::npos) ? std::string::npos : end - from;
    return text.substr(from, length);
  } catch (const std::exception& e) {
    writeLine(std::string("Exception(StringUtil): ") + e.what());
    return std::string();
  }
}

// Read as a 64-bit strtol would on every build, so 32-bit and 64-bit agree.
int64_t toLong(const std::string& text) {
  return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

// Out of range saturates at the int32 limits: a huge number stays huge.
int32_t toInt(const std::string& text) {
  return static_cast<int32_t>(std::clamp<int64_t>(toLong(text), INT32_MIN, INT32_MAX));
}

std::string toString(int32_t value) { return std::to_string(value); }
