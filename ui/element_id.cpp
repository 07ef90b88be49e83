/*
 * Writes ids as text; text() leaves numbered ones to append_text().
 */
#include "ui/element_id.h"

#include <charconv>

namespace ui {

std::string ElementId::text() const {
  if (!number_) return name_;
  std::string text;
  append_text(text);
  return text;
}

void ElementId::append_text(std::string& out) const {
  if (!number_) {
    out += name_;
    return;
  }
  // The longest 64-bit value takes 20 characters, sign included, so to_chars always fits.
  char digits[24];
  const std::string_view number(digits, std::to_chars(digits, digits + sizeof digits, *number_).ptr);
  out.reserve(out.size() + name_.size() + 1 + number.size());
  // Without a name no dash is written: 7 gives "7", not "-7".
  if (!name_.empty()) {
    out += name_;
    out += '-';
  }
  out += number;
}

ElementId part_id(const ElementId& owner, const ElementId& part) { return ElementId(owner.text() + "." + part.text()); }

}  // namespace ui
