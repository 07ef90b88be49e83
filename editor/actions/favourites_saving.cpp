/*
 * Picks the favourites without a preset id out of the editor's list and saves them together
 * through the favourites file.
 */
#include "editor/actions/favourites_saving.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "base/log.h"

namespace sound_app::editor {

std::expected<void, base::IoError> save_user_favourites(Editor& editor, std::string_view log_target) {
  // Having nowhere to save counts as success, so an error means that a save was tried.
  if (!editor.favourites_file || !editor.services.data_folder) return {};
  std::vector<dsp::Favourite> own;
  std::ranges::copy_if(editor.favourites, std::back_inserter(own), [](const dsp::Favourite& f) { return !f.preset_id; });
  auto saved = editor.favourites_file->save(own);
  if (!saved) ORV_LOG_WARN(log_target, "favourites could not be saved: {}", saved.error().message());
  return saved;
}

}  // namespace sound_app::editor
