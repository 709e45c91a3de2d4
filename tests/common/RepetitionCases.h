#pragma once
// The repetition cases of tests/data/repetitions.txt, which an independent
// rules library checks too (web/test/rules.test.mjs).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct RepetitionCase {
  std::string fen;
  std::string moves;
  std::string move;  // the move that makes (or not) the third occurrence
  bool threefold;
  std::string note;
};

inline std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

inline std::vector<RepetitionCase> loadRepetitionCases() {
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/repetitions.txt");
  std::vector<RepetitionCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '|');) fields.push_back(trimmed(field));
    if (fields.size() != 5) continue;
    cases.push_back({fields[0], fields[1], fields[2], fields[3] == "yes", fields[4]});
  }
  return cases;
}
