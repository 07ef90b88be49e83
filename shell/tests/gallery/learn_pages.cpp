// The learn panel: its guide list wide and compact, a search's hits, the empty state and the
// reader in each of its layouts, in the seven languages and both appearances, under
// <build>/gallery/learn/.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/learn/guides.h"
#include "shell/learn/learn_panel.h"
#include "shell/tests/settings_fixtures.h"
#include "ui/entity_view.h"
#include "ui/test/input.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

// Used twice: as the padding around the panel and in the width computed for it, so the two must
// stay in step.
constexpr float kPadding = 20;

// What one cell shows. `size` is the window's and not the panel's; an `open_guide` puts the reader
// in place of the list.
struct PanelCell {
  bool wide = true;
  Size size{};
  bool with_guides = true;
  std::optional<std::string> open_guide = std::nullopt;
};

// The panel alone in a window, `kPadding` from its edges, as wide as the window leaves it.
Cell panel_cell(std::string caption, PanelCell shown, std::function<void(test::Harness&)> act = nullptr) {
  return {std::move(caption), shown.size, [](ViewContext& cx) { return stage(cx).into_any_element(); }, std::move(act),
          [shown](test::WidgetHarness& h, Size size) {
            auto host = std::make_shared<shell::testing::FakeHost>();
            if (shown.with_guides) host->content.guide_list = shell::learn::built_in_guides();
            // The host is installed before the panel is made, so the panel can find its guides
            // from the start.
            h.app().set_global(shell::AppHostGlobal{host});
            Entity<shell::learn::LearnPanel> panel = shell::learn::make_learn_panel(shown.wide, "Orvandel", nullptr, h.app());
            panel.update(h.app(), [&](shell::learn::LearnPanel& p, Context<shell::learn::LearnPanel>&) {
              // Padding is taken off both sides: a 380 px window leaves a panel of 340 px.
              p.width = size.width - 2 * kPadding;
              p.selected = shown.open_guide;
            });
            h.render(
                [panel](ViewContext& cx) {
                  Div area = stage(cx).p(kPadding);
                  // Asked of the panel at each draw; only the wide layout is clipped to the stage.
                  if (panel.read(cx.app()).wide) area = std::move(area).overflow_hidden();
                  return std::move(area).child(entity_view(panel)).into_any_element();
                },
                size);
          }};
}

// Returns an action that types the query as a user would: the click focuses the field, then each
// character is a key press. A space has to be sent by its key name; the other characters are their
// own names.
std::function<void(test::Harness&)> search_for(std::string query) {
  return [query](test::Harness& h) {
    test::click(h, "learn-search");
    for (char c : query) test::press(h, c == ' ' ? std::string("space") : std::string(1, c));
  };
}

// The heights differ by layout: the same guides need more room in a narrower window, hence 2000 px
// at a width of 600 but 1500 px at 1000.
std::vector<Sheet> learn_sheets() {
  const Size wide{1000, 1500};
  const Size narrow{600, 2000};
  const Size column{380, 760};
  std::vector<Sheet> sheets;
  sheets.push_back({"list",
                    {panel_cell("wide, 1000 px", {.wide = true, .size = wide}),
                     panel_cell("wide, 600 px", {.wide = true, .size = narrow}),
                     panel_cell("learn column, 380 px", {.wide = false, .size = column})}});
  sheets.push_back({"search",
                    {panel_cell("hits for \"noise\"", {.wide = false, .size = column}, search_for("noise")),
                     panel_cell("no hit", {.wide = false, .size = column}, search_for("zzz")),
                     panel_cell("no guides", {.wide = true, .size = {600, 400}, .with_guides = false})}});
  // The same guide, "edit", is opened in the widest and the narrowest layout, so those two cells
  // can be compared directly.
  sheets.push_back({"reader",
                    {panel_cell("wide, 1000 px", {.wide = true, .size = wide, .open_guide = "edit"}),
                     panel_cell("wide, 600 px", {.wide = true, .size = narrow, .open_guide = "noise"}),
                     panel_cell("learn column, 380 px", {.wide = false, .size = {380, 1400}, .open_guide = "edit"})}});
  return sheets;
}

// Initialising this constant registers the sheets before `main` uses them; its value is not read
// again, hence the attribute.
[[maybe_unused]] const bool registered = register_pages({.folder = "learn", .sheets = learn_sheets});

}  // namespace
}  // namespace ui::gallery
