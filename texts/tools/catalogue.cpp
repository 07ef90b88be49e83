/*
 * Puts shapes and refusals into words and looks up a group by name; the functions share no state.
 */
#include "texts/tools/catalogue.h"

#include <fmt/format.h>

namespace text_tables {

std::string describe(const Shape& shape) {
  switch (shape.kind) {
    case Shape::Kind::text:
      return "a text";
    case Shape::Kind::list:
      return fmt::format("a list of {} texts", shape.count);
    case Shape::Kind::rows:
      return fmt::format("{} rows of {} texts", shape.count, shape.width);
  }
  return {};
}

// The first of equal names wins. The pointer aims into groups, so it holds only until that vector
// changes.
const Group* DataFile::find(const std::string& group) const {
  for (const Group& candidate : groups) {
    if (candidate.name == group) {
      return &candidate;
    }
  }
  return nullptr;
}

DataError data_error(const std::string& path, const std::string& group, const std::string& message,
                     const std::string& problem) {
  // An empty group leaves out the message too, even when one is given.
  if (group.empty()) {
    return {fmt::format("{}: {}", path, problem)};
  }
  if (message.empty()) {
    return {fmt::format("{}: group {}: {}", path, group, problem)};
  }
  return {fmt::format("{}: group {}, message {}: {}", path, group, message, problem)};
}

}  // namespace text_tables
