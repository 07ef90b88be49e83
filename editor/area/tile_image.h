#pragma once

#include <optional>

#include "ui/image.h"

namespace sound_app::editor {

// A picture of the document area made for the renderer (premultiplied blue, green, red and
// alpha bytes), shared with the frames that draw it; none where nothing was made yet.
using TileImage = std::optional<ui::Image>;

}  // namespace sound_app::editor
