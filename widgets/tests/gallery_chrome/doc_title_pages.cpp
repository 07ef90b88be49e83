// Document titles: a short name, a name cut at its limit, squeezed, a session, and each save
// state the editor shows.

#include <optional>
#include <string>

#include "texts/lookup.h"
#include "widgets/chrome/doc_title.h"
#include "widgets/tests/gallery_chrome/chrome_pages.h"

namespace ui::gallery {
namespace {

const Hsla kGreen = hsla(145.6f / 360, 0.658f, 0.390f, 1);

// Returns a function because cell builds the element anew for each drawing. The detail is held as
// a view, so its characters must outlive the sheet. The default width of 420 px fits the 436 px
// that a 460 px cell leaves inside its 12 px padding.
std::function<AnyElement()> title(std::string name, std::optional<std::string_view> detail, IconId icon, float width = 420) {
  return [=] {
    std::optional<std::string> shown;
    // An absent detail stays absent and does not become an empty string.
    if (detail) shown = std::string(*detail);
    return div().w(width).flex_row().child(chrome::DocTitle{name, shown, kGreen, icon}.into_any_element()).into_any_element();
  };
}

Sheet doc_title_sheet() {
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  Sheet sheet{"doc-title", {}};
  const Size size{460, 48};
  const std::string long_name = "Interview with the harbour master, second day, full take.wav";
  sheet.cells.push_back(cell("short, no detail", size, title("Intro.wav", std::nullopt, "audio-waveform")));
  sheet.cells.push_back(cell("cut at 260 px", size, title(long_name, texts.status_edited, "audio-waveform")));
  // The same long name as above in a 240 px box, narrower than the 260 px limit, so the box and
  // not the limit decides the cut.
  sheet.cells.push_back(cell("squeezed to 240 px", size, title(long_name, texts.status_not_saved, "audio-waveform", 240)));
  sheet.cells.push_back(cell("session", size, title("Episode 12.zsound", texts.status_saved, "audio-lines")));
  // The state's text is both the caption and the detail shown.
  for (std::string_view state : {texts.status_saved, texts.status_not_saved, texts.status_edited, texts.status_kept_safe, texts.status_working}) {
    sheet.cells.push_back(cell(std::string(state), size, title("Interview.wav", state, "audio-waveform")));
  }
  return sheet;
}

[[maybe_unused]] const bool registered = register_pages(20, [] { return std::vector<Sheet>{doc_title_sheet()}; });

}  // namespace
}  // namespace ui::gallery
