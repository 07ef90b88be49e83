// A view's own callbacks through `Context::listener` on the library's controls: each changes the
// view's entity and redraws it.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ui/kit/root.h"
#include "ui/test/input.h"
#include "widgets/button.h"
#include "widgets/icon_button.h"
#include "widgets/testing/widget_harness.h"

namespace ui {
namespace {

// The counters live in the view and its render prints them, so a missing redraw shows as old text.
struct Tally {
  int button = 0;
  int icon = 0;

  AnyElement render(ViewContext&, Context<Tally>& self) {
    using components::button::Button;
    using widgets::IconButton;
    // The listener hands the view back as `t` with its context. This control's callback also
    // receives the click event, the text button's does not.
    IconButton icon_button =
        IconButton("repeat", IconId("mic")).with_on_click(self.listener([](Tally& t, const ClickEvent&, ViewContext&, Context<Tally>& cx) {
          ++t.icon;
          // Changing the counter alone does not ask for a redraw; the notify does.
          cx.notify();
        }));
    return kit::root()
        .p(20)
        .flex_col()
        .items_start()
        .gap(8)
        .child(Button("add", "Add").with_on_click(self.listener([](Tally& t, ViewContext&, Context<Tally>& cx) {
          ++t.button;
          cx.notify();
        })))
        .child(std::move(icon_button))
        .child(div().id("tally").child(fmt::format("{} {}", button, icon)))
        .into_any_element();
  }
};

TEST(ViewListeners, TheLibrarysControlsChangeTheirViewAndRedrawIt) {
  test::WidgetHarness h;
  Entity<Tally> tally = h.app().new_entity<Tally>();
  h.render(tally, {300, 200});
  test::click(h, "add");
  test::click(h, "add");
  test::click(h, "repeat");
  // The entity's counters show that the callbacks ran, the text after them that a new frame
  // followed.
  EXPECT_EQ(tally.read(h.app()).button, 2);
  EXPECT_EQ(tally.read(h.app()).icon, 1);
  EXPECT_EQ(h.text("tally"), "2 1");
}

}  // namespace
}  // namespace ui
