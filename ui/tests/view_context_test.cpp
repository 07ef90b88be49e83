/*
 * Exercises what a view and its event listeners can do through the context they are handed: open
 * and close sheets and dialogs, move the focus and read the theme. The fixture renders a column of
 * small buttons, each with one such call in its click listener. The tests click them and then ask
 * the window for the outcome, so each call is made from inside event dispatch, as in a real view.
 */
#include "ui/view_context.h"

#include "ui/input/dispatch.h"
#include "ui/kit/layers.h"
#include "ui/kit/theme.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// Buttons whose click listeners open and close a sheet and a dialog, and move focus, through the
// context they are handed.
class ViewContextOverlays : public testing::Test {
 protected:
  void SetUp() override {
    h.render([this](ViewContext& cx) {
      // Kept in the fixture, because the listeners and the tests use the handle after this render
      // function has returned.
      field = cx.use_focus_handle("field");
      const auto button = [](std::string id, Listener<ClickEvent> on_click) {
        return div().id(std::move(id)).size(10).on_click(std::move(on_click));
      };
      Div content = div()
                        .id("content")
                        .size_full()
                        .child(div().id("field").size(10).track_focus(*field))
                        .child(button("open-sheet", [](const ClickEvent&, EventContext& c) {
                          c.push_sheet(
                              [](ViewContext&) {
                                // A sheet is closed without a handle: the call takes whichever
                                // sheet is on top.
                                return div().id("close-sheet").size(10).on_click(
                                    [](const ClickEvent&, EventContext& inner) { inner.close_top_sheet(); });
                              },
                              200);
                        }))
                        .child(button("open-dialog", [this](const ClickEvent&, EventContext& c) {
                          // The handle exists once open_dialog returns, while the closing listener
                          // is written inside its argument. The listener therefore captures the
                          // fixture and reads the member when it is clicked, by which time it is
                          // set.
                          dialog = c.open_dialog(
                              [this](ViewContext&) {
                                return div().id("close-dialog").size(10).on_click(
                                    [this](const ClickEvent&, EventContext& inner) { inner.close_dialog(*dialog); });
                              },
                              {});
                        }))
                        .child(button("focus-field", [this](const ClickEvent&, EventContext& c) { c.focus(*field); }))
                        .child(button("blur", [](const ClickEvent&, EventContext& c) { c.blur(); }));
      return std::move(content).into_any_element();
    });
  }
  test::Harness h;
  std::optional<FocusHandle> field;
  std::optional<kit::DialogHandle> dialog;
};

TEST_F(ViewContextOverlays, ASheetOpensAndClosesFromListeners) {
  test::click(h, "open-sheet");
  EXPECT_EQ(kit::open_sheet_count(h.window()), 1u);
  ASSERT_NE(h.find("close-sheet"), nullptr);
  test::click(h, "close-sheet");
  EXPECT_EQ(kit::open_sheet_count(h.window()), 0u);
  EXPECT_EQ(h.find("close-sheet"), nullptr);
}

TEST_F(ViewContextOverlays, ADialogOpensAndClosesByItsHandle) {
  test::click(h, "open-dialog");
  EXPECT_TRUE(kit::has_open_dialog(h.window()));
  ASSERT_NE(h.find("close-dialog"), nullptr);
  test::click(h, "close-dialog");
  EXPECT_FALSE(kit::has_open_dialog(h.window()));
}

TEST_F(ViewContextOverlays, FocusMovesAndGoes) {
  // The field has to be focused first, or the check after the blur would hold without it.
  test::click(h, "focus-field");
  EXPECT_TRUE(is_focused(h.window(), *field));
  test::click(h, "blur");
  EXPECT_FALSE(is_focused(h.window(), *field));
}

// Each render notes the theme's name, so the list shows both the theme and the number of renders.
// Exactly two entries mean that the change of mode redrew the view once, with the dark theme
// already in force.
TEST(ViewContext, TheThemeIsTheKitThemeInForce) {
  test::Harness h;
  std::vector<std::string> drawn;
  h.render([&](ViewContext& cx) {
    drawn.push_back(cx.theme().name());
    return div().into_any_element();
  });
  kit::set_theme_mode(h.app(), kit::ThemeMode::Dark);
  h.run_until_idle();
  EXPECT_EQ(drawn, (std::vector<std::string>{"Default Light", "Default Dark"}));
}

}  // namespace
}  // namespace ui
