#pragma once

// A plain tooltip whose text joins a lead to a detail, such as the editor's AI Connect chip's.

#include <string>

#include "ui/kit/tooltip.h"

namespace shell {

// "lead. detail" when `join` is set, else the detail alone.
std::string joined_tooltip_text(const std::string& lead, const std::string& detail, bool join);

// The kit's plain tooltip with that text in its default style; the builder owns the texts.
ui::kit::TooltipBuilder joined_tooltip(std::string lead, std::string detail, bool join);

}  // namespace shell
