#pragma once

// The batch sheet: files and folders to process, a favourite's effects, a loudness target, the
// format and the pattern of the new files' names. "Choose folder and start…" hands one request to
// the editor, which asks for the output folder; the sources stay as they are.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/sheets/sheet_confirm.h"
#include "editor/sheets/sheet_requests.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/kit/text_input.h"
#include "ui/task.h"
#include "ui/view_context.h"

namespace sound_app::editor::sheets {

inline constexpr std::string_view kBatchDefaultPreset = "wav24";
inline constexpr std::string_view kBatchDefaultName = "_final";
// Names listed before "and {n} more".
inline constexpr std::size_t kBatchListedFiles = 12;

struct BatchSheet {
  std::string preset_id{kBatchDefaultPreset};
  std::vector<std::string> files;
  ui::Entity<ui::kit::TextInputState> template_field;
  BatchLoudness loudness = BatchLoudness::None;
  // The position in the editor's favourites; none: no effects.
  std::optional<std::size_t> favourite;
  std::weak_ptr<SheetStarter> editor;
  PresetLookup find_preset = find_offered_preset;
  LameCheck lame_found = lame_library_found;
  std::size_t place = 0;

  // Appends each path of `paths` whose last component has an audio file's extension (after its
  // last "."; a leading "." starts none) and that is not listed yet (compared component by
  // component), in order.
  void add_files(const std::vector<std::filesystem::path>& paths);

  ui::AnyElement render(ui::ViewContext& cx, ui::Context<BatchSheet>& self);
  void confirm(ui::Window& window, ui::App& app) const;
  // The items of the chosen favourite in the editor's list as it is now; none without one.
  std::vector<dsp::RackItem> favourite_items(ui::App& app) const;
};

// Expands the chosen files and folders in the background (a folder stands for the audio files
// under it) and adds them to the sheet, while it is open.
ui::Task<void> batch_add_files_task(ui::App& app, std::vector<std::filesystem::path> chosen,
                                    ui::WeakEntity<BatchSheet> sheet);

}  // namespace sound_app::editor::sheets
