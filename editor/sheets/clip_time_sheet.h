#pragma once

// The clip time sheet: the length of one session clip as a share of its natural length and its
// pitch in semitones. "Done" hands both to the editor, which clamps and commits them.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/sheets/sheet_requests.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace sound_app::editor::sheets {

struct ClipTimeSheet {
  std::weak_ptr<SheetStarter> editor;
  std::uint64_t clip_id = 0;
  // 1 is the natural length, 2 twice as long.
  double stretch = 1;
  double pitch = 0;
  std::size_t place = 0;

  // "clip-length" shows the stretch as a percentage.
  static void set_length_percent(ClipTimeSheet& sheet, double percent);
  static void set_pitch(ClipTimeSheet& sheet, double semitones);

  ui::AnyElement render(ui::ViewContext& cx, ui::Context<ClipTimeSheet>& self);
};

}  // namespace sound_app::editor::sheets
