#pragma once
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One line of the perft suite: a FEN and the leaf counts by depth (index 0 = depth 1).
struct PerftCase {
  std::string fen;
  std::vector<uint64_t> counts;
};

// Reads "fen ;D1 n ;D2 n ..." lines.
inline std::vector<PerftCase> loadPerftSuite(const std::string& path) {
  std::vector<PerftCase> cases;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t semi = line.find(';');
    if (semi == std::string::npos) continue;
    PerftCase c;
    c.fen = line.substr(0, semi);
    while (!c.fen.empty() && c.fen.back() == ' ') c.fen.pop_back();
    std::stringstream rest(line.substr(semi));
    std::string depthTag;
    uint64_t count = 0;
    while (rest >> depthTag >> count) c.counts.push_back(count);
    cases.push_back(c);
  }
  return cases;
}
