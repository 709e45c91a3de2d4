#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "uci/UciOption.h"
#include "uci/Version.h"

class Uci;

// One command: its first word, matched exactly, and what it does. A new
// command is one row of the table in Uci.cpp.
struct UciCommand {
  std::string_view name;
  void (*handler)(Uci& uci);
  // The loop ends after it ("quit", and the end of input).
  bool endsLoop = false;
};

inline constexpr const char* ENGINE_NAME = "Morvane";
inline constexpr const char* ENGINE_AUTHOR = "Halvorsk";
inline const std::string BANNER =
    std::string(ENGINE_NAME) + ". A UCI chess engine by " + ENGINE_AUTHOR + ". ";

// The command front end: reads a line, finds its command by the first word
// and runs its handler.
class Uci {
 public:
  static Uci& getInstance();

  // The command of the next line, nullptr for an unknown one; the end of
  // input or a read error is "quit".
  const UciCommand* readCommand(std::istream& in);
  // Classifies one line as readCommand does after reading it.
  const UciCommand* setLine(std::string line);
  void execute();
  // The last line's command ends the loop.
  bool quitRequested() const { return command != nullptr && command->endsLoop; }

  void setOptions(std::vector<UciOption> list);
  void clearOptions();
  int32_t findOption(const std::string& name) const;
  UciOption getOption(const std::string& name) const;
  std::vector<UciOption>& getOptions() { return options; }

  static void printLine(const std::string& text);
  static int32_t cpuCount();

  std::string getCommandLine() const { return commandLine; }

 private:
  Uci();

  const UciCommand* command = nullptr;
  std::string commandLine;
  std::vector<UciOption> options;
};

// The name of a command, "(unknown)" for none.
std::string_view commandName(const UciCommand* command);

// The handlers of the command table.
void uciCommand(Uci& uci);
void readyCommand(Uci& uci);
void positionCommand(Uci& uci);
void goCommand(Uci& uci);
void setOptionCommand(Uci& uci);
void newGameCommand(Uci& uci);
void stopCommand(Uci& uci);
void ponderHitCommand(Uci& uci);
void perftCommand(Uci& uci);
void testCommand(Uci& uci);
void benchCommand(Uci& uci);

// The options registered at start-up, in announcement order.
std::vector<UciOption> defaultOptions();
