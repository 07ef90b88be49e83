/*
 * Builds the export sheet from its stored choices and supplies the texts it starts with. Rendering
 * reads the sheet's fields into controls, and the controls' handlers write changes back through a
 * weak handle to the sheet, so the next render shows them. Title and artist go another way: their
 * inputs work on text entities of their own. The footer button passes the sheet to its confirm
 * method, which takes the export further.
 */
#include "editor/sheets/export_sheet.h"

#include <utility>
#include <variant>
#include <vector>

#include "audio/export/export_presets.h"
#include "document/document_value.h"
#include "editor/documents/save_target.h"
#include "editor/sheets/sheet_host.h"
#include "texts/lookup.h"
#include "ui/kit/toggles.h"
#include "widgets/appearance.h"
#include "widgets/text_role.h"

namespace sound_app::editor::sheets {
namespace {

// A fixed width for the format names makes the descriptions beside them start at the same place in
// every row.
constexpr float kFormatLabelWidth = 150;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// Picks the text by the format's alternative in the variant. There is no catch-all overload, so an
// alternative added to the variant needs one here before this compiles.
std::string_view format_description(const audio::ExportFormat& format) {
  struct Describe {
    // Shared by WAV and AIFF. A depth other than Int16 takes the second text, including one added
    // later.
    std::string_view pcm(audio::PcmDepth depth) const {
      return depth == audio::PcmDepth::Int16 ? texts().format_cd_quality : texts().format_editing_later;
    }
    std::string_view operator()(const audio::ExportFormat::Wav& wav) const { return pcm(wav.depth); }
    std::string_view operator()(const audio::ExportFormat::Aiff& aiff) const { return pcm(aiff.depth); }
    std::string_view operator()(const audio::ExportFormat::Flac&) const { return texts().format_lossless_small; }
    std::string_view operator()(const audio::ExportFormat::Opus&) const { return texts().format_smallest; }
    std::string_view operator()(const audio::ExportFormat::Mp3&) const { return texts().format_small; }
    std::string_view operator()(const audio::ExportFormat::Aac&) const { return texts().format_apple; }
  };
  return std::visit(Describe{}, format.value);
}

// Rows of equal keys sit in holders of their own, so that each keeps its own hover and click.
ui::AnyElement format_row(std::size_t position, const audio::ExportPreset& preset, bool chosen,
                          ui::Context<ExportSheet>& self, ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  // Copied out of the palette because the hover handler runs later and should not refer back to
  // it.
  const ui::Hsla hover = palette.hover_background;
  // The click stores the preset's id, the same value format_rows compares, so the mark moves to
  // this row on the next render.
  auto choose = change_field(self.weak_entity(), [](ExportSheet& sheet, const std::string& id) { sheet.preset_id = id; });
  // The click handler keeps its own string of the id, because it can run after the preset list
  // given to this render is gone. The description may shrink to nothing and ends in an ellipsis
  // when space runs out, so a long text does not widen the row.
  ui::Div row = ui::div()
                    .id(ui::ElementId("export-format", export_row_key(preset.id)))
                    .flex_row()
                    .items_center()
                    .gap(10)
                    .py(6)
                    .px(10)
                    .rounded(6)
                    .cursor(ui::CursorStyle::PointingHand)
                    .hover([hover](ui::StyleRefinement s) { return std::move(s).bg(hover); })
                    .on_click([choose, id = std::string(preset.id)](const ui::ClickEvent&, ui::EventContext& e) {
                      choose(id, e);
                    })
                    .child(ui::apply_text_role(ui::div().w(kFormatLabelWidth).flex_shrink_0(), ui::TextRole::STRONG)
                               .child(audio::export_label(preset.format))
                               .into_any_element())
                    .child(ui::apply_text_role(ui::div().flex_1().min_w(0), ui::TextRole::CAPTION)
                               .text_color(palette.secondary_text)
                               .whitespace_nowrap()
                               .overflow_hidden()
                               .text_ellipsis()
                               .child(std::string(format_description(preset.format)))
                               .into_any_element());
  if (chosen) row = std::move(row).bg(palette.primary_subtle);
  // The holder's id is the position in the list, which differs between rows even where
  // export_row_key gives two presets the same key.
  return ui::div()
      .id(ui::ElementId("format-row", static_cast<std::int64_t>(position)))
      .child(std::move(row).into_any_element())
      .into_any_element();
}

// Marks the row whose id equals the chosen one. An id that is not in the list leaves the rows
// unmarked, and an empty list gives an empty column.
ui::AnyElement format_rows(const std::vector<audio::ExportPreset>& presets, std::string_view chosen,
                           ui::Context<ExportSheet>& self, ui::ViewContext& cx) {
  ui::Div column = ui::div().id("export-formats").flex_col().gap(2);
  for (std::size_t i = 0; i < presets.size(); ++i) {
    column = std::move(column).child(format_row(i, presets[i], presets[i].id == chosen, self, cx));
  }
  return std::move(column).into_any_element();
}

// The id and the toggle handler belong to the box; the label beside it is plain text without a
// handler of its own.
ui::AnyElement checkbox_row(std::string_view id, std::string_view label, bool checked, ui::kit::ToggleHandler toggle,
                            ui::ViewContext& cx) {
  return ui::div()
      .flex_row()
      .items_center()
      .gap(8)
      .child(ui::kit::checkbox(ui::ElementId(id), checked, std::move(toggle), cx).into_any_element())
      .child(ui::apply_text_role(ui::div(), ui::TextRole::BODY).child(std::string(label)).into_any_element())
      .into_any_element();
}

// Adapts a setter for one flag of ExportChoices to a checkbox handler. Ticking the stems box, for
// example, calls the setter with the sheet's choices and true, which sets choices.stems. The
// setter is copied into the handler, so a temporary lambda may be passed.
template <typename Set>
ui::kit::ToggleHandler toggle_choice(ui::Context<ExportSheet>& self, Set set) {
  return change_field(self.weak_entity(), [set](ExportSheet& sheet, bool on) { set(sheet.choices, on); });
}

}  // namespace

// The id has to match one in the offered presets, or no row is marked when the sheet opens with
// it.
std::string_view default_export_preset(bool lame_found) { return lame_found ? "mp3192" : "wav24"; }

std::string export_title(std::string_view title_tag, const std::optional<std::filesystem::path>& path) {
  // Any text in the tag wins over the file name, even one made of spaces; the fallback is for an
  // empty tag.
  if (!title_tag.empty()) return std::string(title_tag);
  // Two cases end in the empty string here: no path at all, and a path from which name_stem gets
  // no name. An empty tag with the file "take.wav" gives "take".
  return (path ? name_stem(path->string()) : std::nullopt).value_or(std::string());
}

// The title alone has a fallback; the other three stay as the document's tags give them.
ExportTags starting_export_tags(const document::Document& document, const std::optional<std::filesystem::path>& path) {
  return {.title = export_title(document::tag_text(document.metadata, "title"), path),
          .artist = document::tag_text(document.metadata, "artist"),
          .album = document::tag_text(document.metadata, "album"),
          .comment = document::tag_text(document.metadata, "comment")};
}

ui::AnyElement ExportSheet::render(ui::ViewContext& cx, ui::Context<ExportSheet>& self) {
  const auto& t = texts();
  // Asked once per render, so that the format list and the notice below it rest on the same
  // answer.
  const bool mp3 = lame_found();
  ui::Div body = sheet_controls()
                     .child(sheet_label(t.format, cx))
                     .child(format_rows(audio::export_preset_table(mp3), preset_id, self, cx));
  if (!mp3) {
    body = std::move(body).child(ui::apply_text_role(ui::div().id("export-lame-notice").px(10), ui::TextRole::CAPTION)
                                     .text_color(ui::theme_colors(cx).secondary_text)
                                     .child(std::string(t.mp3_needs_lame))
                                     .into_any_element());
  }
  // The control reports a segment's position, while the sheet stores a loudness choice, so the
  // position is converted before it is stored.
  auto loudness_changed = change_field(self.weak_entity(), [](ExportSheet& sheet, std::size_t segment) {
    sheet.loudness = loudness_choice_of_segment(segment);
  });
  // Both text inputs get their entity instead of a change handler: what is typed lives there and
  // leaves the sheet's tags field as it was.
  body = std::move(body)
             .child(sheet_label(t.export_loudness, cx))
             .child(loudness_control("export-loudness", loudness, std::move(loudness_changed)).into_any_element())
             .child(sheet_label(t.tag_title, cx))
             .child(ui::kit::text_input("export-title", title_field, cx).into_any_element())
             .child(sheet_label(t.tag_artist, cx))
             .child(ui::kit::text_input("export-artist", artist_field, cx).into_any_element());
  // Separate tracks are offered for a session alone. Leaving the row out does not reset
  // choices.stems.
  if (is_session) {
    body = std::move(body).child(checkbox_row("export-stems", t.export_stems, choices.stems,
                                              toggle_choice(self, [](ExportChoices& c, bool on) { c.stems = on; }), cx));
  }
  body = std::move(body)
             .child(checkbox_row("export-markers", t.export_marker_list, choices.marker_list,
                                 toggle_choice(self, [](ExportChoices& c, bool on) { c.marker_list = on; }), cx))
             .child(checkbox_row("export-chapters", t.markers_as_chapters, choices.chapters,
                                 toggle_choice(self, [](ExportChoices& c, bool on) { c.chapters = on; }), cx))
             .child(ui::apply_text_role(ui::div().id("export-chapters-hint").pl(24), ui::TextRole::CAPTION)
                        .text_color(ui::theme_colors(cx).secondary_text)
                        .child(std::string(t.markers_as_chapters_hint))
                        .into_any_element());
  // The handler captures no values from this render. It receives the sheet when it runs, so later
  // changes to the choices are not lost to an older copy.
  auto confirm_click = confirm_current(self.weak_entity(), [](const ExportSheet& sheet, ui::ViewContext& click) {
    sheet.confirm(click.window(), click.app());
  });
  const std::string_view hint = is_session ? t.export_session_hint : t.export_file_hint;
  return sheet_body(sheet_header(t.export_sheet_title).child(sheet_description(hint, cx)), std::move(body),
                    sheet_footer(sheet_ok_button(t.export_ellipsis, place, std::move(confirm_click))), cx);
}

}  // namespace sound_app::editor::sheets
