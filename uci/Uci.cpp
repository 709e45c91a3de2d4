#include "uci/Uci.h"

#include <algorithm>

#include "agent/SearchAgent.h"
#include "base/Output.h"
#include "base/Platform.h"
#include "base/StringUtil.h"
#include "uci/Report.h"

namespace {

// Every command the engine knows. "none" is the engine's own no-op: it is
// accepted and answered with nothing.
const UciCommand COMMANDS[] = {
    {"none", [](Uci&) {}},           {"quit", stopCommand, true}, {"uci", uciCommand},
    {"ucinewgame", newGameCommand},  {"isready", readyCommand},   {"position", positionCommand},
    {"setoption", setOptionCommand}, {"go", goCommand},           {"stop", stopCommand},
    {"ponderhit", ponderHitCommand}, {"perft", perftCommand},     {"test", testCommand},
    {"bench", benchCommand},
};

const UciCommand& QUIT = COMMANDS[1];

// One option: what the GUI is told, and what a change does. A new option is
// one row.
struct OptionRow {
  const char* name;
  UciOptionType type;
  std::string (*defaultValue)();
  int32_t min;
  int32_t max;
  OptionChange onChange;
};

// An option accepted before the engine can act on it says so when set.
void notYetUsed(const char* what) { writeLine(std::string("info string ") + what); }

const OptionRow OPTIONS[] = {
    {HASH_OPTION.name, SPIN, [] { return toString(HASH_OPTION.defaultValue); }, HASH_OPTION.min,
     HASH_OPTION.max,
     [](Uci&, const std::string& value) { SearchAgent::getInstance().resizeHashTable(toInt(value)); }},
    // Announced and accepted; every search runs on one thread.
    {"Threads", SPIN, [] { return toString(Uci::cpuCount()); }, 1, 8, nullptr},
    {"Clear Hash", BUTTON, [] { return std::string(); }, 0, 0,
     [](Uci&, const std::string&) { SearchAgent::getInstance().clearHashTable(); }},
    {"Ponder", CHECK, [] { return std::string("false"); }, 0, 0,
     [](Uci&, const std::string& value) { SearchAgent::getInstance().ponderOption = value == "true"; }},
    {MOVE_OVERHEAD_OPTION.name, SPIN, [] { return toString(MOVE_OVERHEAD_OPTION.defaultValue); },
     MOVE_OVERHEAD_OPTION.min, MOVE_OVERHEAD_OPTION.max,
     [](Uci&, const std::string& value) {
       SearchAgent::getInstance().moveOverhead =
           std::clamp<int64_t>(toLong(value), MOVE_OVERHEAD_OPTION.min, MOVE_OVERHEAD_OPTION.max);
     }},
    // An empty path (as the GUIs write "<empty>") asks for no tables.
    {"SyzygyPath", STRING, [] { return std::string("<empty>"); }, 0, 0,
     [](Uci&, const std::string& value) {
       if (!value.empty() && value != "<empty>")
         notYetUsed("SyzygyPath is accepted, but no tablebases are read yet");
     }},
    {"UCI_LimitStrength", CHECK, [] { return std::string("false"); }, 0, 0,
     [](Uci&, const std::string& value) { SearchAgent::getInstance().limitStrength = value == "true"; }},
    {"UCI_Elo", SPIN, [] { return toString(STRENGTH_DEFAULT_ELO); }, STRENGTH_MIN_ELO, STRENGTH_MAX_ELO,
     [](Uci&, const std::string& value) {
       SearchAgent::getInstance().strengthElo =
           static_cast<int32_t>(std::clamp<int64_t>(toLong(value), STRENGTH_MIN_ELO, STRENGTH_MAX_ELO));
     }},
    {"UCI_ShowWDL", CHECK, [] { return std::string("false"); }, 0, 0,
     [](Uci&, const std::string& value) { SearchAgent::getInstance().showWdl = value == "true"; }},
    // Castling as the king taking its own rook, in what is written; read
    // in either notation whatever the setting.
    {"UCI_Chess960", CHECK, [] { return std::string("false"); }, 0, 0,
     [](Uci&, const std::string& value) { setChess960Notation(value == "true"); }},
    {MULTI_PV_OPTION.name, SPIN, [] { return toString(MULTI_PV_OPTION.defaultValue); },
     MULTI_PV_OPTION.min, MULTI_PV_OPTION.max,
     [](Uci&, const std::string& value) { SearchAgent::getInstance().setMultiPv(toLong(value)); }},
};

}  // namespace

std::string_view commandName(const UciCommand* command) {
  return command == nullptr ? std::string_view("(unknown)") : command->name;
}

// The searches report in the protocol's text from the moment a front end exists.
Uci::Uci() { installReportWriter(); }

Uci& Uci::getInstance() {
  static Uci instance;
  return instance;
}

// End of input or a read error counts as "quit"; one trailing carriage
// return is part of the line ending, not of the command.
const UciCommand* Uci::readCommand(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) {
    command = &QUIT;
    commandLine.clear();
    return command;
  }
  // A client that ends its lines with CR LF still means the bare command.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return setLine(std::move(line));
}

// Only the space separates words; the first word is matched exactly.
const UciCommand* Uci::setLine(std::string line) {
  command = nullptr;
  collapseSpaces(line);
  commandLine = std::move(line);
  const std::string_view first = std::string_view(commandLine).substr(0, commandLine.find(' '));
  for (const UciCommand& row : COMMANDS) {
    if (first == row.name) {
      command = &row;
      break;
    }
  }
  return command;
}

void Uci::execute() {
  if (command == nullptr) printLine("Unknown command(" + commandLine + "). ");
  else command->handler(*this);
}

void uciCommand(Uci& uci) {
  Uci::printLine(std::string("id name ") + ENGINE_NAME + " " + ENGINE_VERSION);
  Uci::printLine(std::string("id author ") + ENGINE_AUTHOR);
  for (const UciOption& option : uci.getOptions()) Uci::printLine(option.toUciString());
  Uci::printLine("uciok");
}

void Uci::setOptions(std::vector<UciOption> list) { options = std::move(list); }

void Uci::clearOptions() { options.clear(); }

int32_t Uci::findOption(const std::string& name) const {
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i].getName() == name) return static_cast<int32_t>(i);
  }
  return -1;
}

UciOption Uci::getOption(const std::string& name) const {
  int32_t index = findOption(name);
  return index < 0 ? UciOption() : options[static_cast<size_t>(index)];
}

void Uci::printLine(const std::string& text) { writeLine(text); }

int32_t Uci::cpuCount() { return std::min(processorCount(), 8); }

std::vector<UciOption> defaultOptions() {
  std::vector<UciOption> list;
  for (const OptionRow& row : OPTIONS) {
    const std::string value = row.defaultValue();
    list.emplace_back(row.name, row.type, value, value, row.min, row.max, row.onChange);
  }
  return list;
}
