/*
 * Keeps its own copies of lead and detail in the returned builder and joins them anew each time a
 * tooltip is built, so the caller's strings need not outlive the call.
 */
#include "widgets/joined_tooltip.h"

#include <utility>

namespace shell {

std::string joined_tooltip_text(const std::string& lead, const std::string& detail, bool join) {
  return join ? lead + ". " + detail : detail;
}

ui::kit::TooltipBuilder joined_tooltip(std::string lead, std::string detail, bool join) {
  return [lead = std::move(lead), detail = std::move(detail), join](const ui::ElementId& owner, ui::ViewContext& cx) {
    return ui::kit::plain_tooltip(owner, joined_tooltip_text(lead, detail, join), nullptr, cx);
  };
}

}  // namespace shell
