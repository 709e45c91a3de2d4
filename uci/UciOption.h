#pragma once
#include <cstdint>
#include <string>

class Uci;

// The kinds of setting the engine has, with the protocol's type words.
enum UciOptionType : int32_t { STRING = 0, SPIN = 1, CHECK = 3, BUTTON = 4 };

// What a "setoption" of an option does beyond storing its value.
using OptionChange = void (*)(Uci& uci, const std::string& value);

// One engine setting as announced to the GUI; values are kept as text and the
// option's change handler converts them where they are used.
class UciOption {
 public:
  UciOption() = default;
  UciOption(std::string name, int32_t type, std::string value, std::string defaultValue, int32_t min = 0,
            int32_t max = 0, OptionChange onChange = nullptr);
  UciOption(const UciOption&) = default;
  UciOption& operator=(const UciOption&) = default;

  std::string getName() const { return name; }
  std::string getValue() const { return value; }
  // The one setting that changes after start-up: "setoption" writes it.
  void setValue(const std::string& v) { value = v; }
  OptionChange changeHandler() const { return onChange; }

  // The "option name ..." announcement; always shows the default, never the current value.
  std::string toUciString() const;

 private:
  std::string name;
  int32_t type = BUTTON;
  std::string value;
  std::string defaultValue;
  int32_t min = 0;
  int32_t max = 0;
  OptionChange onChange = nullptr;
};
