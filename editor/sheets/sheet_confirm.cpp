/*
 * Turns the state of the export and batch sheets into the requests that start the work, with small
 * helpers for row keys, name templates and loudness. Both confirm methods look up the preset first
 * and return without closing the sheet when there is none. Otherwise they gather everything by
 * value into a request and send it through close_and_finish to the starter.
 */
#include "editor/sheets/sheet_confirm.h"

#include <algorithm>
#include <utility>

#include "audio/lame_library.h"
#include "base/utf8_chars.h"
#include "dsp/offline/loudness_targets.h"
#include "editor/sheets/batch_sheet.h"
#include "editor/sheets/export_sheet.h"
#include "editor/sheets/sheet_host.h"

namespace sound_app::editor::sheets {
namespace {

constexpr std::size_t kTemplateChars = 64;

}  // namespace

std::optional<audio::ExportPreset> find_offered_preset(std::string_view id) { return audio::find_export_preset(id); }

bool lame_library_found() { return audio::find_lame_library().has_value(); }

std::int64_t export_row_key(std::string_view preset_id) {
  if (preset_id.empty()) return 0;
  // Just the length and the last byte count: "flac" gives 31 * 4 + 99 = 223. The cast to unsigned
  // char keeps a byte above 127 from counting as negative.
  return 31 * static_cast<std::int64_t>(preset_id.size()) + static_cast<unsigned char>(preset_id.back());
}

std::string batch_name_template(std::string_view typed) {
  std::string kept(base::first_chars(typed, kTemplateChars));
  // Path separators and colons are swapped one for one, so "a/b:c" becomes "a_b_c" and the length
  // stays within the cut. All three are ASCII, so they never match inside a multi-byte UTF-8
  // character.
  std::ranges::replace_if(kept, [](char c) { return c == '/' || c == '\\' || c == ':'; }, '_');
  return kept;
}

LoudnessRequest loudness_request(BatchLoudness choice) {
  if (choice == BatchLoudness::None) return {};
  // Targets count from 0 and the choices from 1, so a choice with the value 3 asks for target 2.
  // None has to be dealt with before the subtraction.
  const dsp::LoudnessTarget& target = dsp::loudness_target(static_cast<std::uint8_t>(choice) - 1);
  return {.match = true, .target_lufs = target.lufs, .true_peak_ceiling_db = target.ceiling_db};
}

void ExportSheet::confirm(ui::Window& window, ui::App& app) const {
  const std::optional<audio::ExportPreset> preset = find_preset(preset_id);
  if (!preset) return;
  ExportChoices chosen = choices;
  // The sheet's own loudness byte replaces whatever target the copied choices held.
  chosen.loudness_target = loudness_target_of(loudness);
  // Title and artist are read from their fields now, while album and comment pass through from the
  // tags unchanged.
  ExportRequest request{.format = preset->format,
                        .preset_id = std::string(preset->id),
                        .tags = {.title = title_field.read(app).text(),
                                 .artist = artist_field.read(app).text(),
                                 .album = tags.album,
                                 .comment = tags.comment},
                        .picture = picture,
                        .choices = chosen,
                        .window = {window.id()}};
  close_and_finish(window, app, editor,
                  [request = std::move(request)](SheetStarter& starter, ui::Window& w, ui::App& a) mutable {
                    starter.start_export(std::move(request), w, a);
                  });
}

std::vector<dsp::RackItem> BatchSheet::favourite_items(ui::App& app) const {
  const std::shared_ptr<SheetStarter> starter = editor.lock();
  if (!starter || !favourite) return {};
  const std::vector<dsp::Favourite> favourites = starter->favourites(app);
  // The list is fetched anew, so the chosen index may lie past its end; that gives no steps, as
  // does a missing editor or no choice.
  return *favourite < favourites.size() ? favourites[*favourite].items : std::vector<dsp::RackItem>{};
}

void BatchSheet::confirm(ui::Window& window, ui::App& app) const {
  const std::optional<audio::ExportPreset> preset = find_preset(preset_id);
  if (!preset) return;
  BatchRequest request{.loudness = loudness_request(loudness),
                       .files = files,
                       .steps = favourite_items(app),
                       .folder = {},
                       .name_template = batch_name_template(template_field.read(app).text()),
                       .format = preset->format,
                       .window = {window.id()}};
  close_and_finish(window, app, editor,
                  [request = std::move(request)](SheetStarter& starter, ui::Window& w, ui::App& a) mutable {
                    starter.start_batch(std::move(request), w, a);
                  });
}

}  // namespace sound_app::editor::sheets
