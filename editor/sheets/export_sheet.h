#pragma once

// The export sheet: the format, the loudness, the title and artist written into the file, and
// whether the markers also go out as a text file or as chapters (and, for a session, each track
// as its own file). "Export…" hands one request to the editor, which asks where to write it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "audio/picture.h"
#include "document/document.h"
#include "editor/sheets/loudness_choices.h"
#include "editor/sheets/sheet_confirm.h"
#include "editor/sheets/sheet_requests.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/kit/text_input.h"
#include "ui/view_context.h"

namespace sound_app::editor::sheets {

// The preset the sheet opens with: MP3 at 192 kbps with the LAME library, else WAV at 24 bits.
std::string_view default_export_preset(bool lame_found);

// The title an export starts with: the title tag; without one, the last component of the
// document's file path up to its last extension (a name whose only "." leads is kept whole);
// empty for a document that has no file, or whose path ends in no plain name.
std::string export_title(std::string_view title_tag, const std::optional<std::filesystem::path>& path);

// The tags an export of the document starts with: its title as above, its artist, album and
// comment.
ExportTags starting_export_tags(const document::Document& document, const std::optional<std::filesystem::path>& path);

struct ExportSheet {
  std::string preset_id;
  // The document's tags when the sheet was drawn; the fields' texts replace title and artist.
  ExportTags tags;
  std::optional<audio::Picture> picture;
  ui::Entity<ui::kit::TextInputState> title_field;
  ui::Entity<ui::kit::TextInputState> artist_field;
  // The confirm sets the loudness target from `loudness`.
  ExportChoices choices;
  std::uint8_t loudness = kKeepLoudness;
  bool is_session = false;
  std::weak_ptr<SheetStarter> editor;
  PresetLookup find_preset = find_offered_preset;
  LameCheck lame_found = lame_library_found;
  std::size_t place = 0;

  ui::AnyElement render(ui::ViewContext& cx, ui::Context<ExportSheet>& self);
  void confirm(ui::Window& window, ui::App& app) const;
};

}  // namespace sound_app::editor::sheets
