/*
 * Holds a setting's texts and limits and builds its announcement from the fields its type calls
 * for.
 */
#include "uci/UciOption.h"

#include <utility>

#include "base/StringUtil.h"

UciOption::UciOption(std::string name_, int32_t type_, std::string value_, std::string defaultValue_,
                     int32_t min_, int32_t max_, OptionChange onChange_)
    : name(std::move(name_)),
      type(type_),
      value(std::move(value_)),
      defaultValue(std::move(defaultValue_)),
      min(min_),
      max(max_),
      onChange(onChange_) {}

std::string UciOption::toUciString() const {
  std::string line = "option name " + name + " type ";
  switch (type) {
    case SPIN:
      // Only a spin has limits, as in "option name Threads type spin default 4 min 1 max 8".
      line += "spin default " + defaultValue + " min " + toString(min) + " max " + toString(max);
      break;
    case BUTTON: line += "button "; break;
    case STRING: line += "string default " + defaultValue; break;
    case CHECK: line += "check default " + defaultValue; break;
    // The type is a plain integer; an unlisted one ends the line after "type ".
    default: break;
  }
  return line;
}
