#pragma once

// The new-file sheet: the sample rate and channel layout of a new, empty audio file. "Create"
// hands both to the editor, which remembers them and opens the file in a new tab.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/sheets/sheet_requests.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace sound_app::editor::sheets {

struct NewFileSheet {
  std::weak_ptr<SheetStarter> editor;
  // May be off the four choices (remembered from elsewhere): 48 kHz shows, the rate goes on.
  std::uint32_t sample_rate = 48000;
  bool stereo = true;
  std::size_t place = 0;

  ui::AnyElement render(ui::ViewContext& cx, ui::Context<NewFileSheet>& self);
};

}  // namespace sound_app::editor::sheets
