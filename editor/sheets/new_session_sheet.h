#pragma once

// The new-session sheet: the podcast-episode template or a plain session of 1 to 16 tracks, at
// one of four sample rates. "Create" hands the choices to the editor, which opens the session in
// a new tab; the preferences stay as they are.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/sheets/sheet_requests.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace sound_app::editor::sheets {

inline constexpr std::uint64_t kDefaultSessionTracks = 4;

// A slider value as a track count: rounded, halves away from zero, into 1..16.
std::uint64_t session_track_count(double value);

struct NewSessionSheet {
  std::weak_ptr<SheetStarter> editor;
  // Kept while the template hides the slider.
  std::uint64_t tracks = kDefaultSessionTracks;
  std::uint32_t sample_rate = 48000;
  bool podcast = true;
  std::size_t place = 0;

  ui::AnyElement render(ui::ViewContext& cx, ui::Context<NewSessionSheet>& self);
};

}  // namespace sound_app::editor::sheets
