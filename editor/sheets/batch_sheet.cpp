/*
 * Draws the batch sheet and gathers its files. `render` builds the controls from the sheet's
 * fields, and their handlers reach the sheet through a weak handle, so one that fires after the
 * sheet has closed finds nothing to change. Files take a longer way: the button opens a panel, the
 * chosen paths go to batch_add_files_task, which expands them in the background, and add_files
 * then merges the result on the sheet's update. The confirm button passes the sheet to `confirm`.
 */
#include "editor/sheets/batch_sheet.h"

#include <string>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>

#include "audio/export/export_presets.h"
#include "audio/folder_scan.h"
#include "base/fill_placeholders.h"
#include "editor/sheets/loudness_choices.h"
#include "editor/sheets/sheet_host.h"
#include "texts/lookup.h"
#include "ui/services/panels.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/text_role.h"

namespace sound_app::editor::sheets {
namespace {

using ui::components::button::Button;
using ui::components::button::ButtonSize;
using ui::components::button::ButtonVariant;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// Equal paths (compared component by component) hash alike.
struct PathHash {
  // Only the hash is supplied; the set compares with path's own ==. Thus `music//a.wav` and
  // `music/a.wav` are one entry, but `music/./a.wav` is another.
  std::size_t operator()(const std::filesystem::path& path) const { return std::filesystem::hash_value(path); }
};

Button choice_button(ui::ElementId id, std::string label, bool chosen, ui::ActivateFn click) {
  // The chosen button keeps its click handler, so clicking it again just stores the same choice.
  return Button(std::move(id), std::move(label))
      .with_size(ButtonSize::Small)
      .with_variant(chosen ? ButtonVariant::Primary : ButtonVariant::Secondary)
      .with_on_click(std::move(click));
}

ui::Div button_row(std::string_view id) { return ui::div().id(ui::ElementId(id)).flex_row().flex_wrap().gap(6); }

ui::AnyElement file_list(const std::vector<std::string>& files, ui::ViewContext& cx) {
  const ui::Hsla muted = ui::theme_colors(cx).secondary_text;
  ui::Div list = ui::div().id("batch-files").flex_col().gap(2);
  // Serves both the note for an empty list and the line that counts the files left out.
  const auto caption = [&](std::string text) {
    return ui::apply_text_role(ui::div(), ui::TextRole::CAPTION).text_color(muted).child(std::move(text)).into_any_element();
  };
  if (files.empty()) return std::move(list).child(caption(std::string(texts().batch_no_files))).into_any_element();
  for (std::size_t i = 0; i < std::min(files.size(), kBatchListedFiles); ++i) {
    // `child` is called on the moved Div and gives it back, so the result must be assigned to
    // `list` again. Only the last path component is shown, so files of the same name from
    // different folders look alike; the index keeps their ids apart.
    list = std::move(list).child(ui::apply_text_role(ui::div(), ui::TextRole::BODY)
                                     .id(ui::ElementId("batch-file", static_cast<std::int64_t>(i)))
                                     .whitespace_nowrap()
                                     .overflow_hidden()
                                     .text_ellipsis()
                                     .child(std::filesystem::path(files[i]).filename().string())
                                     .into_any_element());
  }
  if (files.size() > kBatchListedFiles) {
    // With 15 files, 12 names are listed and this gives "3"; with exactly 12 the line is left out.
    const std::string more = fmt::format("{}", files.size() - kBatchListedFiles);
    list = std::move(list).child(caption(ui::fill_placeholders(texts().batch_more_files, {{"n", more}})));
  }
  return std::move(list).into_any_element();
}

// The panel answers later, when the sheet may be closed, so only a weak handle goes along.
void ask_for_files(ui::Window& window, ui::App& app, ui::WeakEntity<BatchSheet> sheet) {
  ui::OpenPanelOptions options{.files = true, .folders = true, .multiple = true, .folder = {}, .button_text = {}};
  ui::panels(app).open_panel(window, std::move(options),
                             [&app, sheet](std::optional<std::vector<std::filesystem::path>> paths) {
                               // No value means that nothing was chosen, and the list stays as it
                               // is.
                               if (!paths) return;
                               ui::spawn(app, batch_add_files_task(app, std::move(*paths), sheet)).detach(app);
                             });
}

}  // namespace

void BatchSheet::add_files(const std::vector<std::filesystem::path>& paths) {
  // Starts from the files already listed, so one set catches both repeats of those and repeats
  // within `paths`.
  std::unordered_set<std::filesystem::path, PathHash> listed(files.begin(), files.end());
  for (const std::filesystem::path& path : paths) {
    // The extension is tested first, so a rejected path never enters the set; `insert` then tests
    // and records in one step. With a.wav listed, adding a.wav, b.wav, b.wav appends b.wav once.
    if (!audio::has_audio_extension(path) || !listed.insert(path).second) continue;
    files.push_back(path.string());
  }
}

ui::Task<void> batch_add_files_task(ui::App& app, std::vector<std::filesystem::path> chosen,
                                    ui::WeakEntity<BatchSheet> sheet) {
  // Walking a large folder tree can take long, so it happens off the main thread. The lambda owns
  // the chosen paths and does not touch the sheet.
  auto pending = ui::background(app, [chosen = std::move(chosen)] {
    audio::InputFileWalk walk(chosen);
    std::vector<std::filesystem::path> found;
    while (std::optional<std::filesystem::path> next = audio::collect_input_files_next(walk)) {
      found.push_back(std::move(*next));
    }
    return found;
  });
  std::vector<std::filesystem::path> found = co_await pending;
  (void)sheet.update(app, [&](BatchSheet& s, ui::Context<BatchSheet>& self) {
    // Duplicates are judged against the list as it is now, not as it was when the panel closed, so
    // two overlapping additions do not list a file twice.
    s.add_files(found);
    // Asks for a new render, which shows the added names and enables the confirm button once there
    // is a file.
    self.notify();
  });
}

ui::AnyElement BatchSheet::render(ui::ViewContext& cx, ui::Context<BatchSheet>& self) {
  const auto& t = texts();
  const ui::WeakEntity<BatchSheet> weak = self.weak_entity();
  const std::shared_ptr<SheetStarter> starter = editor.lock();
  // If the editor has gone, the list is empty and the row holds just the button for no effects.
  const std::vector<dsp::Favourite> favourites = starter ? starter->favourites(cx.app()) : std::vector<dsp::Favourite>{};

  auto pick_favourite = change_field(weak, [](BatchSheet& s, std::optional<std::size_t> k) { s.favourite = k; });
  ui::Div favourite_row = button_row("batch-favourites").child(
      choice_button(ui::ElementId("batch-fav", 0), std::string(t.batch_none), !favourite,
                    [pick_favourite](ui::ViewContext& c) { pick_favourite(std::optional<std::size_t>{}, c); })
          .into_any_element());
  // Id 0 belongs to the button for no effects, so the favourite at position k gets k + 1: the
  // third one, k = 2, has id 3. An empty `favourite` equals no k, so only one of the two kinds of
  // button can be marked.
  for (std::size_t k = 0; k < favourites.size(); ++k) {
    favourite_row = std::move(favourite_row)
                        .child(choice_button(ui::ElementId("batch-fav", static_cast<std::int64_t>(k + 1)),
                                             favourites[k].name, favourite == k,
                                             [pick_favourite, k](ui::ViewContext& c) {
                                               pick_favourite(std::optional<std::size_t>(k), c);
                                             })
                                 .into_any_element());
  }

  auto pick_format = change_field(weak, [](BatchSheet& s, const std::string& id) { s.preset_id = id; });
  ui::Div format_row = button_row("batch-formats");
  std::size_t position = 0;
  // lame_found is asked at each render, and the table follows its answer. The preset's id is
  // copied into the click handler, which has to last beyond this loop.
  for (const audio::ExportPreset& preset : audio::export_preset_table(lame_found())) {
    // A holder of its own keeps apart the buttons whose keys repeat.
    format_row = std::move(format_row)
                     .child(ui::div()
                                .id(ui::ElementId("format-button", static_cast<std::int64_t>(position++)))
                                .child(choice_button(ui::ElementId("batch-format", export_row_key(preset.id)),
                                                     audio::export_label(preset.format), preset.id == preset_id,
                                                     [pick_format, id = std::string(preset.id)](ui::ViewContext& c) {
                                                       pick_format(id, c);
                                                     })
                                           .into_any_element())
                                .into_any_element());
  }

  auto pick_loudness = change_field(weak, [](BatchSheet& s, std::size_t segment) {
    s.loudness = static_cast<BatchLoudness>(segment);
  });
  // The control's choice is one below the enum's value: 1 gives 0 and 2 gives 1. The subtraction
  // is done in int, and the outer cast wraps a value of 0 round to 255 instead of leaving -1.
  const auto choice = static_cast<std::uint8_t>(static_cast<std::uint8_t>(loudness) - 1);

  // The handler is given the sheet when the button is clicked, so `confirm` works with its fields
  // at that moment and not with those captured by this render.
  auto start = confirm_current(weak, [](const BatchSheet& sheet, ui::ViewContext& click) {
    sheet.confirm(click.window(), click.app());
  });

  ui::Div controls =
      sheet_controls()
      .child(ui::div()
                 .flex_row()
                 .items_center()
                 .justify_between()
                 .child(sheet_label(t.batch_files, cx))
                 .child(Button("batch-add", std::string(t.add_files_or_folders))
                            .with_size(ButtonSize::Small)
                            .with_variant(ButtonVariant::Secondary)
                            .with_on_click([weak](ui::ViewContext& c) { ask_for_files(c.window(), c.app(), weak); })
                            .into_any_element())
                 .into_any_element())
      .child(file_list(files, cx))
      .child(sheet_label(t.batch_effects, cx))
      .child(std::move(favourite_row).into_any_element())
      .child(sheet_label(t.batch_loudness, cx))
      .child(loudness_control("batch-loudness", choice, std::move(pick_loudness)).into_any_element())
      .child(sheet_label(t.format, cx))
      .child(std::move(format_row).into_any_element())
      .child(sheet_label(t.batch_name_pattern, cx))
      .child(ui::kit::text_input("batch-name", template_field, cx).into_any_element());
  // Disabled while no file is listed, so a click on this button starts with at least one.
  Button ok = sheet_ok_button(t.batch_choose_folder, place, std::move(start)).with_disabled(files.empty());
  return sheet_body(sheet_header(t.batch_ellipsis).child(sheet_description(t.batch_hint, cx)), std::move(controls),
                    sheet_footer(std::move(ok)), cx);
}

}  // namespace sound_app::editor::sheets
