/*
 * Settles the tooltip's text up front and hands back a builder that shows the same string whenever
 * it is asked for the tooltip.
 */
#include "shell/joined_tooltip.h"

namespace shell {

std::string joined_tooltip_text(const std::string& lead, const std::string& detail, bool join) {
  return join ? lead + ". " + detail : detail;
}

ui::kit::TooltipBuilder joined_tooltip(std::string lead, std::string detail, bool join) {
  return [text = joined_tooltip_text(lead, detail, join)](const ui::ElementId& owner, ui::ViewContext& cx) {
    return ui::kit::plain_tooltip(owner, text, nullptr, cx);
  };
}

}  // namespace shell
