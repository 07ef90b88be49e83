#pragma once

// The confirm steps of the export and batch sheets. Each runs on what the sheet's confirm
// button captured when the sheet was drawn: an unknown preset leaves the sheet open; otherwise
// the top sheet closes and, after the current update, the editor starts the work inside an
// update of the window (the host's close_and_finish). A window or editor gone by then drops the
// request without a word.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/export/export_presets.h"
#include "editor/sheets/sheet_requests.h"
#include "ui/kit/text_input.h"

namespace sound_app::editor::sheets {

// How a confirm step finds the chosen preset: `audio::find_export_preset`, which offers the MP3
// presets only while the LAME library is there.
using PresetLookup = std::function<std::optional<audio::ExportPreset>(std::string_view)>;
std::optional<audio::ExportPreset> find_offered_preset(std::string_view id);

// Keeps the first 64 characters of a typed batch file-name template, then turns every "/", "\"
// and ":" into "_".
std::string batch_name_template(std::string_view typed);

struct ExportSheet {
  std::string preset_id;
  // The document's tags when the sheet was drawn; the fields' texts replace title and artist.
  ExportTags tags;
  std::optional<audio::Picture> picture;
  ui::Entity<ui::kit::TextInputState> title_field;
  ui::Entity<ui::kit::TextInputState> artist_field;
  ExportChoices choices;
  std::weak_ptr<SheetStarter> editor;
  PresetLookup find_preset = find_offered_preset;

  void confirm(ui::Window& window, ui::App& app) const;
};

struct BatchSheet {
  std::string preset_id;
  std::vector<std::string> files;
  std::vector<dsp::RackItem> steps;
  ui::Entity<ui::kit::TextInputState> template_field;
  BatchLoudness loudness = BatchLoudness::None;
  std::weak_ptr<SheetStarter> editor;
  PresetLookup find_preset = find_offered_preset;

  void confirm(ui::Window& window, ui::App& app) const;
};

}  // namespace sound_app::editor::sheets
