#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "uci/UciOption.h"
#include "uci/Version.h"

enum CommandType : int32_t {
  CMD_NONE = 0,
  CMD_QUIT = 1,
  CMD_UCI = 2,
  CMD_UCINEWGAME = 3,
  CMD_ISREADY = 4,
  CMD_POSITION = 5,
  CMD_SETOPTION = 6,
  CMD_GO = 7,
  CMD_STOP = 8,
  CMD_PERFT = 9,
  CMD_TEST = 10,
  CMD_UNKNOWN = 11
};

// The last name is the unknown command's; it is spelt "unknow" on purpose
// (that word, typed as a command, is unknown like any other).
inline constexpr const char* COMMAND_NAMES[12] = {
    "none", "quit", "uci",  "ucinewgame", "isready", "position",
    "setoption", "go", "stop", "perft", "test", "unknow"};

inline constexpr const char* ENGINE_NAME = "Morvane";
inline constexpr const char* ENGINE_AUTHOR = "Halvorsk";
inline const std::string BANNER =
    std::string(ENGINE_NAME) + ". A UCI chess engine by " + ENGINE_AUTHOR + ". ";

// The command front end: reads a line, classifies it by its first word and
// runs its handler.
class Uci {
 public:
  static Uci& getInstance();

  int32_t readCommand(std::istream& in);
  // Classifies one line as readCommand does after reading it.
  int32_t setLine(std::string line);
  void execute();

  void setOptions(const std::vector<UciOption*>& list);
  void clearOptions();
  int32_t findOption(const std::string& name) const;
  UciOption getOption(const std::string& name) const;
  std::vector<UciOption*>& getOptions() { return options; }

  static void printLine(const std::string& text);
  static int32_t cpuCount();

  std::string getCommandLine() const { return commandLine; }

 private:
  Uci() = default;
  void uciCommand();

  int32_t command = CMD_UNKNOWN;
  std::string commandLine;
  std::vector<UciOption*> options;
};

// The handlers for the commands the loop itself does not answer.
void readyCommand(Uci& uci);
void positionCommand(Uci& uci);
void goCommand(Uci& uci);
void setOptionCommand(Uci& uci);
void newGameCommand(Uci& uci);
void stopCommand(Uci& uci);
void perftCommand(Uci& uci);
void testCommand(Uci& uci);

// The options registered at start-up, in announcement order.
std::vector<UciOption*> defaultOptions();
