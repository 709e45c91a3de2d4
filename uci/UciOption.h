#pragma once
#include <cstdint>
#include <string>

// The kinds of setting the engine has: numbers ("Hash", "Threads") and a
// button ("Clear Hash").
enum UciOptionType : int32_t { SPIN = 1, BUTTON = 4 };

// One engine setting as announced to the GUI; values are kept as text and the
// handlers convert them where they are used.
class UciOption {
 public:
  UciOption() = default;
  UciOption(std::string name, int32_t type, std::string value, std::string defaultValue,
            int32_t min = 0, int32_t max = 0);
  UciOption(const UciOption&) = default;
  UciOption& operator=(const UciOption&) = default;

  std::string getName() const { return name; }
  std::string getValue() const { return value; }
  // The one setting that changes after start-up: "setoption" writes it.
  void setValue(const std::string& v) { value = v; }

  // The "option name ..." announcement; always shows the default, never the current value.
  std::string toUciString() const;

 private:
  std::string name;
  int32_t type = BUTTON;
  std::string value;
  std::string defaultValue;
  int32_t min = 0;
  int32_t max = 0;
};
