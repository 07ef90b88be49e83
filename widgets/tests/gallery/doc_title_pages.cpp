// Document titles: a short name, a name cut at its limit, squeezed, a session, and each save
// state the editor shows.

#include <optional>
#include <string>

#include "texts/lookup.h"
#include "widgets/chrome/doc_title.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

// Builds one sheet of document titles and registers it for the gallery during static
// initialization. The sheet stores a pointer to the member that holds each save state's text, and
// title() turns it into words only when a cell's builder runs. The same sheet can so be drawn in
// different languages.
const Hsla kGreen = hsla(145.6f / 360, 0.658f, 0.390f, 1);

using Detail = std::string_view l10n::EditorTexts::*;

// The detail is read in the page's language when the cell is drawn.
std::function<AnyElement()> title(std::string name, std::optional<Detail> detail, IconId icon, float width = 420) {
  return [=] {
    std::optional<std::string> shown;
    // The inner star opens the optional, and the outer one applies the member pointer to the texts
    // of the current language. Without a detail, "shown" stays empty.
    if (detail) shown = std::string(l10n::texts<l10n::EditorTexts>().*(*detail));
    return div().w(width).flex_row().child(chrome::DocTitle{name, shown, kGreen, icon}.into_any_element()).into_any_element();
  };
}

Sheet doc_title_sheet() {
  using l10n::EditorTexts;
  Sheet sheet{"doc-title", {}};
  const Size size{460, 48};
  const std::string long_name = "Interview with the harbour master, second day, full take.wav";
  sheet.cells.push_back(cell("short, no detail", size, title("Intro.wav", std::nullopt, "audio-waveform")));
  // The box is 420 px wide, so the cut at 260 comes from the title's own limit; the next cell's
  // 240 px box is narrower than that limit.
  sheet.cells.push_back(cell("cut at 260 px", size, title(long_name, &EditorTexts::status_edited, "audio-waveform")));
  sheet.cells.push_back(cell("squeezed to 240 px", size, title(long_name, &EditorTexts::status_not_saved, "audio-waveform", 240)));
  sheet.cells.push_back(cell("session", size, title("Episode 12.zsound", &EditorTexts::status_saved, "audio-lines")));
  const std::pair<const char*, Detail> states[] = {{"saved", &EditorTexts::status_saved},
                                                    {"not saved yet", &EditorTexts::status_not_saved},
                                                    {"edited", &EditorTexts::status_edited},
                                                    {"kept safe", &EditorTexts::status_kept_safe},
                                                    {"working", &EditorTexts::status_working}};
  for (const auto& [caption, state] : states) sheet.cells.push_back(cell(caption, size, title("Interview.wav", state, "audio-waveform")));
  return sheet;
}

// The lambda defers building the sheet until it is called.
[[maybe_unused]] const bool registered = register_pages({.folder = "chrome", .rank = 20, .sheets = [] { return std::vector<Sheet>{doc_title_sheet()}; }});

}  // namespace
}  // namespace ui::gallery
