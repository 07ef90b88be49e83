#include "ui/element_id.h"

#include <charconv>

namespace ui {

std::string ElementId::text() const {
  if (!number_) return name_;
  char digits[24];
  const std::string_view number(digits, std::to_chars(digits, digits + sizeof digits, *number_).ptr);
  std::string text;
  text.reserve(name_.size() + 1 + number.size());
  if (!name_.empty()) {
    text += name_;
    text += '-';
  }
  text += number;
  return text;
}

ElementId part_id(const ElementId& owner, const ElementId& part) { return ElementId(owner.text() + "." + part.text()); }

}  // namespace ui
