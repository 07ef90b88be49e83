#pragma once

// The convert sheet: a new sample rate (one of eleven) and mono or stereo for the single file in
// the active tab. "Convert" hands both to the editor, which converts in the background.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/sheets/sheet_requests.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace sound_app::editor::sheets {

// The target channel count a file's own count proposes: 1 for 0 or 1, else 2.
std::uint64_t convert_channels(std::uint64_t file_channels);

struct ConvertSheet {
  std::weak_ptr<SheetStarter> editor;
  std::uint64_t channels = 2;
  // A rate off the eleven offered leaves every rate button unchosen.
  std::uint32_t sample_rate = 48000;
  std::size_t place = 0;

  ui::AnyElement render(ui::ViewContext& cx, ui::Context<ConvertSheet>& self);
};

}  // namespace sound_app::editor::sheets
