#pragma once

// The file info sheet: the title, artist, album and comment that saved and exported files carry,
// and a cover picture chosen from a file. "Done" hands the trimmed texts and the picture to the
// editor, which records them as one step when anything changed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "audio/picture.h"
#include "editor/sheets/sheet_requests.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/image.h"
#include "ui/kit/text_input.h"
#include "ui/task.h"
#include "ui/view_context.h"

namespace sound_app::editor::sheets {

inline constexpr float kCoverSide = 64;

// The picture in the file at `path`: a JPEG or PNG of at most 8 MiB, read from a regular file
// only and never past its limit, so a device or a growing file cannot hold the read up. None
// when it is refused or cannot be read.
std::optional<audio::Picture> read_cover(const std::filesystem::path& path);

struct InfoSheet {
  std::weak_ptr<SheetStarter> editor;
  ui::Entity<ui::kit::TextInputState> title_input;
  ui::Entity<ui::kit::TextInputState> artist_input;
  ui::Entity<ui::kit::TextInputState> album_input;
  ui::Entity<ui::kit::TextInputState> comment_input;
  // None while there is no cover, and for a cover whose picture does not decode.
  std::optional<ui::Image> cover_thumbnail;
  std::optional<audio::Picture> cover;
  std::size_t place = 0;

  // The thumbnail of the cover the sheet opened with.
  void init_cover();
  // A picture replaces the cover; none keeps it and says which pictures are taken.
  void set_cover(std::optional<audio::Picture> picture, ui::App& app);
  void remove_cover();

  ui::AnyElement render(ui::ViewContext& cx, ui::Context<InfoSheet>& self);
  void confirm(ui::Window& window, ui::App& app) const;
};

// Reads the first of the chosen paths in the background and hands the result to the sheet's
// set_cover, while the sheet is open.
ui::Task<void> load_cover_task(ui::App& app, std::vector<std::filesystem::path> paths, ui::WeakEntity<InfoSheet> sheet);

}  // namespace sound_app::editor::sheets
