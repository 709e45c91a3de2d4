/*
 * Turns input lines into command codes, runs them and keeps the engine's option list. setLine
 * leaves the code and the collapsed line in the one instance, and execute acts on that state, so a
 * line has to be read before it is run. The list holds raw pointers that clearOptions deletes, so
 * its entries must come from new, as those of defaultOptions do.
 */
#include "uci/Uci.h"

#include <algorithm>

#include "agent/SearchAgent.h"
#include "base/Output.h"
#include "base/Platform.h"
#include "base/StringUtil.h"

Uci& Uci::getInstance() {
  static Uci instance;
  return instance;
}

// End of input or a read error counts as "quit"; one trailing carriage
// return is part of the line ending, not of the command.
int32_t Uci::readCommand(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) {
    // main leaves its loop on this code, so a closed input ends the program.
    command = CMD_QUIT;
    commandLine.clear();
    return command;
  }
  // A client that ends its lines with CR LF still means the bare command.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return setLine(std::move(line));
}

// Only the space separates words; the first word is matched exactly.
int32_t Uci::setLine(std::string line) {
  command = CMD_UNKNOWN;
  collapseSpaces(line);
  commandLine = std::move(line);
  // When there is no space, find returns npos and substr yields the whole line.
  const std::string first = commandLine.substr(0, commandLine.find(' '));
  // The index becomes the code, so COMMAND_NAMES must keep the order of CommandType, and the bound
  // 12 must grow with both.
  for (int32_t code = 0; code < 12; ++code) {
    if (first == COMMAND_NAMES[code]) {
      command = code;
      break;
    }
  }
  return command;
}

void Uci::execute() {
  switch (command) {
    case CMD_NONE: break;
    case CMD_QUIT: stopCommand(*this); break;
    case CMD_UCI: uciCommand(); break;
    case CMD_UCINEWGAME: newGameCommand(*this); break;
    case CMD_ISREADY: readyCommand(*this); break;
    case CMD_POSITION: positionCommand(*this); break;
    case CMD_SETOPTION: setOptionCommand(*this); break;
    case CMD_GO: goCommand(*this); break;
    case CMD_STOP: stopCommand(*this); break;
    case CMD_PERFT: perftCommand(*this); break;
    case CMD_TEST: testCommand(*this); break;
    default: printLine("Unknown command(" + commandLine + "). "); break;
  }
}

void Uci::uciCommand() {
  printLine(std::string("id name ") + ENGINE_NAME + " " + ENGINE_VERSION);
  printLine(std::string("id author ") + ENGINE_AUTHOR);
  for (const UciOption* option : options) printLine(option->toUciString());
  printLine("uciok");
}

// Replaces the pointers without deleting the old ones, so call clearOptions first on a filled
// list.
void Uci::setOptions(const std::vector<UciOption*>& list) { options = list; }

void Uci::clearOptions() {
  for (UciOption* option : options) delete option;
  options.clear();
}

int32_t Uci::findOption(const std::string& name) const {
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i]->getName() == name) return static_cast<int32_t>(i);
  }
  return -1;
}

// Returns a copy, so changing it leaves the list as it was; an unknown name gives an empty button
// option.
UciOption Uci::getOption(const std::string& name) const {
  int32_t index = findOption(name);
  return index < 0 ? UciOption() : *options[static_cast<size_t>(index)];
}

void Uci::printLine(const std::string& text) { writeLine(text); }

int32_t Uci::cpuCount() {
  // The cap equals the "Threads" maximum below: 16 processors give a default of 8.
  return std::min(processorCount(), 8);
}

std::vector<UciOption*> defaultOptions() {
  const std::string threads = toString(Uci::cpuCount());
  const std::string hashSize = toString(HASH_OPTION.defaultValue);
  return {new UciOption(HASH_OPTION.name, SPIN, hashSize, hashSize, HASH_OPTION.min,
                        HASH_OPTION.max),
          new UciOption("Threads", SPIN, threads, threads, 1, 8),
          new UciOption("Clear Hash", BUTTON, "", "")};
}
