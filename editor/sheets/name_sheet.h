#pragma once

// The name sheet: one text field for a track's new name, a marker's new name or the name of a
// new favourite. "Done" trims the text and hands it to the editor; a blank name only closes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/sheets/sheet_requests.h"
#include "session/marker.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/kit/text_input.h"
#include "ui/view_context.h"

namespace sound_app::editor::sheets {

inline constexpr std::size_t kNameChars = 200;

// The typed text without Unicode white space at either end, cut to its first 200 characters.
std::string sheet_name(std::string_view typed);

// The renamed marker as the sheet opened on it. Markers added meanwhile shift the sorted list, so
// the index alone may name another marker by the time the name is applied.
struct KeptMarker {
  std::size_t index = 0;
  std::uint64_t start = 0;
  std::string name;
};

// The index of the marker that still has the kept start and name, the kept index first; none
// when no marker has both any more.
std::optional<std::size_t> kept_marker_index(const std::vector<session::Marker>& markers, const KeptMarker& kept);

struct NameSheet {
  NameKind kind = NameKind::Track;
  // A track's id or (before the sheet resolves it again) a marker's index; not read for a
  // favourite.
  std::uint64_t target = 0;
  std::weak_ptr<SheetStarter> editor;
  // The text lives here only.
  ui::Entity<ui::kit::TextInputState> input;
  // For a marker: what it was when the sheet opened.
  std::optional<KeptMarker> marker;
  std::size_t place = 0;

  ui::AnyElement render(ui::ViewContext& cx, ui::Context<NameSheet>& self);
  void confirm(ui::Window& window, ui::App& app) const;
};

}  // namespace sound_app::editor::sheets
