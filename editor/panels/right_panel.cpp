// The column right of the document area: the tabs that exist for the mode and the document, the
// strip and the scrolling page of the shown tab. It records the tour anchor "panel" that guides
// point at.

#include <algorithm>
#include <utility>
#include <vector>

#include "editor/panels/panel_views.h"
#include "texts/lookup.h"
#include "ui/kit/scroll.h"
#include "widgets/appearance.h"
#include "widgets/components/tour/tour_anchors.h"
#include "widgets/mode.h"
#include "widgets/panel_tabs.h"

namespace sound_app::editor::panels {
namespace {

constexpr float kRightPanelWidth = 336;

// The order here is the order of the tabs, and a tab's index is a position in this list. Advanced
// mode adds a fourth page at index 3: the mixer for a session, the analysis for anything else.
std::vector<std::uint8_t> page_list(const Editor& editor, ui::App& app) {
  std::vector<std::uint8_t> pages{kFixesPage, kEffectsPage, kMarkersPage};
  if (ui::is_advanced_mode(app)) pages.push_back(session_in_view(editor) ? kMixerPage : kAnalysisPage);
  return pages;
}

// The default stands for the mixer page, so a newly added page needs its own case or it would
// carry the mixer's label.
std::string_view page_label(std::uint8_t page) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  switch (page) {
    case kFixesPage: return t.tab_fixes;
    case kEffectsPage: return t.tab_effects;
    case kMarkersPage: return t.tab_markers;
    case kAnalysisPage: return t.tab_analysis;
    default: return t.tab_mixer;
  }
}

// Gives an empty element when no tab is in view, since the pages take the tab by reference. It
// relies on the caller having reset a page that is not offered, as the default leads to the mixer.
ui::AnyElement page_content(Editor& editor, ui::ViewContext& cx, EditorContext& self) {
  document::DocumentTab* tab = editor.active();
  if (!tab || !tab_in_view(editor)) return ui::div().flex().flex_col().into_any_element();
  switch (editor.right_panel_page) {
    case kFixesPage: return fixes_page(editor, *tab, cx, self);
    case kEffectsPage: return rack_page(editor, *tab, cx, self);
    case kMarkersPage: return markers_page(editor, *tab, cx, self);
    case kAnalysisPage: return analysis_page(*tab, cx);
    default: return mixer_page(editor, *tab, cx, self);
  }
}

}  // namespace

}  // namespace sound_app::editor::panels

namespace sound_app::editor {

ui::AnyElement Editor::render_right_panel(ui::ViewContext& cx, EditorContext& self) {
  const std::vector<std::uint8_t> pages = panels::page_list(*this, cx.app());
  // The shown page can drop out of the list, for example Analysis when advanced mode is turned
  // off. Without this reset the search below would find nothing and select index 3 of three tabs.
  // The reset is stored, so the earlier page does not come back by itself.
  if (std::ranges::find(pages, right_panel_page) == pages.end()) right_panel_page = kFixesPage;
  ui::components::tabs::PanelTabs strip("right-tabs");
  for (std::uint8_t page : pages) strip.tabs.emplace_back(panels::page_label(page));
  strip.selected = static_cast<std::size_t>(std::ranges::find(pages, right_panel_page) - pages.begin());
  // The handler keeps its own copy of the list, so an index means the page that was drawn under
  // it.
  strip.on_change = self.listener([pages](Editor& e, std::size_t index, ui::ViewContext&, EditorContext& cx) {
    if (index >= pages.size()) return;
    e.right_panel_page = pages[index];
    cx.notify();
  });
  const ui::UiPalette& palette = ui::theme_colors(cx);
  // The anchor canvas is positioned absolutely, so it covers the panel without taking room from
  // the strip and the page.
  return ui::div()
      .id("panel")
      .relative_position()
      .flex()
      .flex_col()
      .w(panels::kRightPanelWidth)
      .h_full()
      .flex_shrink_0()
      .bg(palette.background)
      .border_l(1)
      .border_color(palette.border)
      .child(ui::div().absolute().left(0).top(0).size_full().child(ui::components::tour::tour_anchor_canvas("panel")))
      .child(std::move(strip).into_any_element())
      .child(ui::kit::vertical_scroll("right-scroll", cx)
                 .flex_grow(1)
                 .flex_shrink(1)
                 .min_h(0)
                 .child(panels::page_content(*this, cx, self)))
      .into_any_element();
}

}  // namespace sound_app::editor
