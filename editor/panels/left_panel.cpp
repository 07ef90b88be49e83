// The column left of the document area: the tab strip over Files, Effects and Favourites, and the
// tour anchor `browser` over the whole column.

#include <utility>

#include "editor/panels/panel_views.h"
#include "texts/lookup.h"
#include "ui/kit/scroll.h"
#include "widgets/appearance.h"
#include "widgets/components/tour/tour_anchors.h"
#include "widgets/panel_tabs.h"

namespace sound_app::editor::panels {
namespace {

// Fixed width: the panel also sets flex_shrink_0, so a narrow window takes the space from its
// neighbours.
constexpr float kLeftPanelWidth = 248;

// Index 0 stores Files, 1 Effects and any other Favourites.
LeftPanelTab left_tab_of_index(std::size_t index) {
  return index == 0 ? kFilesTab : index == 1 ? kEffectsTab : kFavouritesTab;
}

}  // namespace

// Returns null when no tab is active and also when the stored index lies past the end of `tabs`.
// The pointer refers into editor.tabs, so use it within the current render and don't keep it
// across a change to the tabs.
const document::DocumentTab* tab_in_view(const Editor& editor) {
  return editor.active_tab && *editor.active_tab < editor.tabs.size() ? &editor.tabs[*editor.active_tab] : nullptr;
}

bool session_in_view(const Editor& editor) {
  const document::DocumentTab* tab = tab_in_view(editor);
  return tab && tab->is_session();
}

}  // namespace sound_app::editor::panels

namespace sound_app::editor {

ui::AnyElement Editor::render_left_panel(ui::ViewContext& cx, EditorContext& self) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  const ui::UiPalette& palette = ui::theme_colors(cx);
  ui::components::tabs::PanelTabs strip("left-tabs");
  // The order has to match left_tab_of_index, which turns the clicked position back into a tab.
  // `selected` is set straight from the enum, so the LeftPanelTab values must follow this order
  // too.
  strip.tabs = {std::string(t.tab_files), std::string(t.tab_effects), std::string(t.tab_favourites)};
  strip.selected = left_panel_tab;
  strip.on_change = self.listener([](Editor& e, std::size_t index, ui::ViewContext&, EditorContext& cx) {
    // Only stores the choice. The notify after it asks for a new render, which then picks the
    // matching content below.
    e.left_panel_tab = panels::left_tab_of_index(index);
    cx.notify();
  });
  ui::AnyElement content = left_panel_tab == kFilesTab     ? panels::files_tab(*this, cx, self)
                           : left_panel_tab == kEffectsTab ? panels::effects_tab(*this, cx)
                                                           : panels::favourites_tab(*this, cx, self);
  // The tour anchor is positioned absolutely, so it covers the panel without taking room from the
  // strip or the list. min_h(0) lets the scroll area become shorter than its content, which it
  // needs in order to scroll. The effects tab builds all its rows, but the media and favourites
  // lists look up "left-scroll" by name, so renaming it here breaks their row windows.
  return ui::div()
      .id("left-panel")
      .relative_position()
      .flex()
      .flex_col()
      .w(panels::kLeftPanelWidth)
      .h_full()
      .flex_shrink_0()
      .bg(palette.background)
      .border_r(1)
      .border_color(palette.border)
      .child(ui::div().absolute().left(0).top(0).size_full().child(ui::components::tour::tour_anchor_canvas("browser")))
      // The strip brings its own padding, background and bottom line.
      .child(std::move(strip).into_any_element())
      .child(ui::kit::vertical_scroll("left-scroll", cx)
                 .flex_1()
                 .min_h(0)
                 .p(8)
                 .child(ui::div().flex().flex_col().child(std::move(content))))
      .into_any_element();
}

}  // namespace sound_app::editor
