// The Files tab: the session's media files, the open documents, the recently used ones that are
// not open, and the button that adds files.

#include <algorithm>
#include <utility>

#include "actions/action_types.h"
#include "base/fill_placeholders.h"
#include "base/utf8_lossy.h"
#include "editor/documents/dropped_files.h"
#include "editor/panels/panel_blocks.h"
#include "editor/panels/panel_views.h"
#include "editor/panels/row_window.h"
#include "texts/lookup.h"
#include "ui/kit/tooltip.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace sound_app::editor::panels {
namespace {

constexpr std::size_t kRecentRows = 8;

// Takes only the last part of the path, so a path that ends in a separator gives an empty name.
// The lossy conversion still yields text to show when the native name isn't valid Unicode.
std::string file_name_of(const std::filesystem::path& path) { return base::utf8_lossy(path.filename().native()); }

// Whole kilohertz are shown without a decimal: 48000 gives "48 kHz" and 44100 gives "44.1 kHz".
// Other rates are rounded to one decimal, so 11025 reads "11.0 kHz".
std::string rate_text(std::uint32_t rate) {
  if (rate % 1000 == 0) return fmt::format("{} kHz", rate / 1000);
  return fmt::format("{:.1f} kHz", rate / 1000.0);
}

// A row's name over its optional caption, taking the room left of the icon.
ui::AnyElement name_column(std::string name, std::optional<std::string> caption, ui::ViewContext& cx) {
  ui::Div column = panel_row_label(std::move(name));
  if (caption) {
    column = std::move(column).child(ui::apply_text_role(ui::div(), ui::TextRole::CAPTION)
                                         .text_color(ui::theme_colors(cx).tertiary_text)
                                         .whitespace_nowrap()
                                         .child(std::move(*caption)));
  }
  return std::move(column).into_any_element();
}

ui::AnyElement row_icon(ui::IconId icon, ui::Hsla colour) {
  return ui::svg(icon.path()).size(16).flex_shrink_0().text_color(colour).into_any_element();
}

// The session track the media goes on: the selected one's position while it exists.
std::optional<std::size_t> insert_target(const document::DocumentTab& tab) {
  // Dereferenced without a check, so the tab must be a session. files_tab guarantees this by
  // testing is_session() before it calls add_media_rows.
  const session::Session& session = *tab.session();
  if (!tab.view.selected_track) return std::nullopt;
  // The view remembers the track's id, while load_files takes a position, hence the search. An id
  // that no longer matches a track ends in nullopt, the same as no selection.
  for (std::size_t i = 0; i < session.tracks.size(); ++i) {
    if (session.tracks[i].id == *tab.view.selected_track) return i;
  }
  return std::nullopt;
}

// Appends the session's media to the caller's column. As in the other add_ functions, each child()
// call works on the moved-out column and its result is assigned back; dropping that assignment
// would leave the caller with a moved-from Div.
void add_media_rows(ui::Div& column, const document::DocumentTab& tab, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  const ui::UiPalette& palette = ui::theme_colors(cx);
  const session::Session& session = *tab.session();
  column = std::move(column).child(left_panel_heading(std::string(t.in_this_session), cx));
  // The heading is already in place here, so an empty session still shows the section, with a hint
  // instead of rows.
  if (session.media.empty()) {
    column = std::move(column).child(panel_hint(std::string(t.session_files_empty), cx));
    return;
  }
  // Worked out once per render and copied into each row's handler, so all rows insert on the same
  // track.
  const std::optional<std::size_t> target = insert_target(tab);
  const ui::ElementId row_height("media-row-height");
  // Below the panel's padding and the heading.
  const RowWindow rows = rows_near_view(session.media.size(), measured_row_height(row_height, 34, cx), 44, "left-scroll", cx);
  column = std::move(column).child(rows_left_out(rows.above));
  for (std::size_t i = rows.first; i < rows.last; ++i) {
    const session::MediaRef& media = session.media[i];
    // missing_media holds media ids, not positions, so the entry is matched by its id. The result
    // drives the icon colour, the caption and what a click does.
    const bool missing = std::ranges::find(tab.missing_media, media.id) != tab.missing_media.end();
    // Numbered by the position in the whole media list and not in the window, so a row keeps its
    // id while the window moves during scrolling.
    const ui::ElementId id("media", static_cast<std::int64_t>(i));
    ui::Div row = panel_list_row(id, cx)
                      .child(row_icon("audio-waveform", missing ? palette.warning : palette.secondary_text))
                      .child(name_column(file_name_of(media.path),
                                         missing ? std::string(t.file_missing)
                                                 : duration_rate_caption(media.frames, media.sample_rate),
                                         cx))
                      .on_click(run_on_click(self, [missing, path = media.path, target](Editor& e, EditorContext& c) {
                        // A missing file can't be loaded, so its row starts the search for missing
                        // files and returns before load_files.
                        if (missing) return e.operations->find_missing_files(e, c);
                        e.operations->load_files(e, path, target, c);
                      }));
    ui::components::tooltip::Tip tip{std::string(t.insert_at_playhead), std::string(t.insert_at_playhead_hint), {}, {}};
    if (i == rows.first) row = std::move(row).relative_position().child(measure_row_height(row_height, cx));
    column = std::move(column).child(ui::kit::with_tooltip(id, std::move(row), ui::components::tooltip::Tip::tooltip(tip), cx));
  }
  column = std::move(column).child(rows_left_out(rows.below));
}

// Lists the open tabs, sessions and single files alike. Each tab gets a row here, without the row
// window that the media list uses.
void add_open_rows(ui::Div& column, const Editor& editor, ui::ViewContext& cx, EditorContext& self) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  column = std::move(column).child(left_panel_heading(std::string(l10n::texts<l10n::EditorTexts>().open_now), cx));
  for (std::size_t i = 0; i < editor.tabs.size(); ++i) {
    const document::DocumentTab& tab = editor.tabs[i];
    ui::Div row = panel_list_row(ui::ElementId("open-doc", static_cast<std::int64_t>(i)), cx)
                      .child(row_icon(tab.is_session() ? ui::IconId("audio-lines") : ui::IconId("audio-waveform"),
                                      palette.secondary_text))
                      .child(name_column(tab.name, duration_rate_caption(tab.length_frames(), tab.sample_rate()), cx))
                      .on_click(run_on_click(self, [i](Editor& e, EditorContext& c) { e.operations->activate_tab(e, i, c); }));
    // active_tab is optional, and an empty optional never equals an index, so no row is
    // highlighted when no tab is active.
    if (editor.active_tab == i) row = std::move(row).bg(palette.primary_subtle);
    column = std::move(column).child(std::move(row));
  }
}

void add_recent_rows(ui::Div& column, const Editor& editor, ui::ViewContext& cx, EditorContext& self) {
  // The open tabs are passed along so that a document listed under the open ones isn't repeated
  // here; kRecentRows is the row limit.
  const OpenPaths shown = paths_not_open(editor.recent_files.paths, editor.tabs, kRecentRows);
  // Returns before the heading is added, so this section disappears when it has nothing to show,
  // unlike the media section.
  if (shown.empty()) return;
  column = std::move(column).child(left_panel_heading(std::string(l10n::texts<l10n::EditorTexts>().recently_used), cx));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Each handler takes its own copy of the path, because `shown` is a local that is gone by the
    // time a row is clicked.
    column = std::move(column).child(
        panel_list_row(ui::ElementId("recent", static_cast<std::int64_t>(i)), cx)
            .child(row_icon("folder-open", ui::theme_colors(cx).secondary_text))
            .child(name_column(file_name_of(shown[i]), std::nullopt, cx))
            .on_click(run_on_click(self, [path = shown[i]](Editor& e, EditorContext& c) { e.operations->open_path(e, path, c); })));
  }
}

}  // namespace

// Formats a length and a rate for a row caption. For example, 178800000 frames at 48000 are 3725
// seconds, which gives "1:02:05, 48 kHz"; 125 seconds at the same rate give "2:05, 48 kHz".
std::string duration_rate_caption(std::uint64_t frames, std::uint32_t rate) {
  // The lower bound of 1 prevents a division by zero when the rate is 0. Integer division drops
  // the part second, so anything under one second reads "0:00".
  const std::uint64_t seconds = frames / std::max<std::uint32_t>(rate, 1);
  // The hour field appears from 3600 seconds on. The leading field is never padded, while those
  // after it always have two digits.
  const std::string duration = seconds < 3600 ? fmt::format("{}:{:02}", seconds / 60, seconds % 60)
                                              : fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return fmt::format("{}, {}", duration, rate_text(rate));
}

ui::AnyElement files_tab(Editor& editor, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  const document::DocumentTab* tab = tab_in_view(editor);
  // Also false when no tab is in view, so `*tab` below is reached only with a valid pointer.
  const bool session = tab && tab->is_session();
  ui::Div column = ui::div().flex().flex_col();
  if (session) add_media_rows(column, *tab, cx, self);
  add_open_rows(column, editor, cx, self);
  add_recent_rows(column, editor, cx, self);
  // The label here and the action below depend on the same flag: in a session the button inserts
  // audio into it, otherwise it opens files. Change both together.
  ui::components::button::Button add("add-files", std::string(session ? t.insert_audio_ellipsis : t.add_files_or_folders));
  add.variant = ui::components::button::ButtonVariant::Secondary;
  add.icon = ui::IconId("plus");
  add.full_width = true;
  add.on_click = session ? dispatch_on_activate(sound::InsertAudio()) : dispatch_on_activate(sound::Open());
  return std::move(column).child(ui::div().pt(12).child(std::move(add).into_any_element())).into_any_element();
}

}  // namespace sound_app::editor::panels
