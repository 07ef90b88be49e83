#pragma once

// The Samples page's cards: a sample's picture above its title, summary and detail line; a click
// or the activation key installs the sample and opens the copy.

#include <optional>

#include "shell/home/sample.h"
#include "ui/color.h"
#include "ui/element.h"
#include "ui/image.h"
#include "ui/view_context.h"

namespace shell::home::view {

struct SampleCardLook {
  ui::Hsla accent;  // the tile of a sample without a picture
  float picture_width = 0;  // the card's width
};

// The sample's picture decoded; for a sample without one, its session document's thumbnail; none
// when neither gives a picture.
std::optional<ui::Image> sample_picture(const Sample& sample);

// The card "sample-{id}".
ui::AnyElement sample_card(Sample sample, const std::optional<ui::Image>& picture, const SampleCardLook& look,
                           ui::ViewContext& cx);

}  // namespace shell::home::view
