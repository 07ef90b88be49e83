#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace sound_app::editor {

// A picture of the document area made for the renderer: its pixels as blue, green, red and
// alpha bytes, row by row, shared with the frames that draw it. Its size is kept beside it.
using TileImage = std::shared_ptr<const std::vector<std::uint8_t>>;

}  // namespace sound_app::editor
