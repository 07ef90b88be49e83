/*
 * Shows one name field and hands the cleaned name to the editor for a track, a marker or a
 * favourite. A marker is looked up again in the current list just before its name is applied, and
 * the index found then replaces the one the sheet opened with.
 */
#include "editor/sheets/name_sheet.h"

#include "base/utf8_chars.h"
#include "editor/sheets/sheet_host.h"
#include "texts/lookup.h"

namespace sound_app::editor::sheets {
namespace {

std::string_view title(NameKind kind) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  switch (kind) {
    case NameKind::Track:
      return texts.rename_track;
    case NameKind::Marker:
      return texts.rename_marker;
    case NameKind::Favourite:
      break;
  }
  return texts.save_as_favourite;
}

bool still_there(const session::Marker& marker, const KeptMarker& kept) {
  return marker.start == kept.start && marker.name == kept.name;
}

}  // namespace

// Trimming comes before the cut, so leading white space does not use up any of the 200 characters.
std::string sheet_name(std::string_view typed) { return std::string(base::first_chars(base::trim_white_space(typed), kNameChars)); }

std::optional<std::size_t> kept_marker_index(const std::vector<session::Marker>& markers, const KeptMarker& kept) {
  // Trying the kept index first settles which of two markers with the same start and name is
  // meant. If a marker was added before one kept at index 2, the scan below finds it at 3.
  if (kept.index < markers.size() && still_there(markers[kept.index], kept)) return kept.index;
  for (std::size_t i = 0; i < markers.size(); ++i) {
    if (still_there(markers[i], kept)) return i;
  }
  return std::nullopt;
}

ui::AnyElement NameSheet::render(ui::ViewContext& cx, ui::Context<NameSheet>&) {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  // The copy fixes the kind, target and marker, but its input is a handle, so confirm still reads
  // the text as it stands at the click.
  auto done = [held = *this](ui::ViewContext& click) { held.confirm(click.window(), click.app()); };
  return sheet_body(sheet_header(title(kind)),
                    sheet_controls()
                        .child(sheet_label(texts.name, cx))
                        .child(ui::kit::text_input("name-input", input, cx).into_any_element()),
                    sheet_footer(sheet_ok_button(texts.done, place, std::move(done))), cx);
}

void NameSheet::confirm(ui::Window& window, ui::App& app) const {
  std::string name = sheet_name(input.read(app).text());
  if (name.empty()) {
    ui::kit::close_top_sheet(window);
    return;
  }
  close_and_finish(window, app, editor,
                   [kind = kind, target = target, marker = marker, name = std::move(name)](
                       SheetStarter& starter, ui::Window& w, ui::App& a) mutable {
                     std::uint64_t named = target;
                     if (marker) {
                       const std::optional<std::size_t> now = kept_marker_index(starter.active_markers(a), *marker);
                       // The marker was moved, renamed or deleted meanwhile, so the name is
                       // dropped.
                       if (!now) return;
                       named = *now;
                     }
                     starter.apply_name(kind, named, std::move(name), w, a);
                   });
}

}  // namespace sound_app::editor::sheets
