#include "uci/UciOption.h"

#include <utility>

#include "base/StringUtil.h"

UciOption::UciOption(std::string name_, int32_t type_, std::string value_,
                     std::string defaultValue_, int32_t min_, int32_t max_,
                     std::string comboValues_)
    : name(std::move(name_)),
      type(type_),
      value(std::move(value_)),
      defaultValue(std::move(defaultValue_)),
      min(min_),
      max(max_),
      comboValues(std::move(comboValues_)) {}

UciOption::UciOption(std::string name_, int32_t type_, std::string value_,
                     std::string defaultValue_)
    : UciOption(std::move(name_), type_, std::move(value_), std::move(defaultValue_), 0, 0, "") {}

std::string UciOption::toUciString() const {
  std::string line = "option name " + name + " type ";
  switch (type) {
    case STRING: line += "string default " + defaultValue; break;
    case SPIN:
      line += "spin default " + defaultValue + " min " + toString(min) + " max " + toString(max);
      break;
    case COMBO: line += "combo default " + defaultValue + "  " + comboValues; break;
    case CHECK: line += "check default " + defaultValue; break;
    case BUTTON: line += "button "; break;
    default: break;
  }
  return line;
}
