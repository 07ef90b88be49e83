#include "ui/element_id.h"

#include <fmt/format.h>

namespace ui {

std::string ElementId::text() const {
  if (!number_) return name_;
  if (name_.empty()) return fmt::format("{}", *number_);
  return fmt::format("{}-{}", name_, *number_);
}

ElementId part_id(const ElementId& owner, const ElementId& part) { return ElementId(owner.text() + "." + part.text()); }

}  // namespace ui
