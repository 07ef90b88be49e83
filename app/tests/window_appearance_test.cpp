// The first window's appearance read again once the start-up update has ended.

#include <gtest/gtest.h>

#include <vector>

#include "app/window_appearance.h"
#include "ui/element.h"
#include "ui/input/window_events.h"
#include "ui/test/harness.h"
#include "ui/window.h"

namespace sound_app::app {
namespace {

TEST(WindowAppearanceTest, TheWindowReadsItsAppearanceAgainAfterTheUpdateOnlyWhileItIsOpen) {
  ui::test::Harness h;
  ui::Window& window = h.render([](ui::ViewContext&) { return ui::div().into_any_element(); });
  const ui::WindowHandle handle = window.handle();
  std::vector<std::string> seen;
  auto observed = ui::observe_window_appearance(window, [&](ui::ViewContext&) { seen.push_back("observer told"); });
  // The reread is asked for before "update ends" is recorded, yet the observer's entry must come
  // second: that order proves the reread waits for the update to finish.
  h.app().update([&](ui::App& app) {
    reread_appearance_later(app, handle);
    seen.push_back("update ends");
  });
  h.run_until_idle();
  EXPECT_EQ(seen, (std::vector<std::string>{"update ends", "observer told"}));

  // Here the window closes after the request but within the same update, so the deferred reread
  // finds it gone. The size stays at the two entries from above.
  h.app().update([&](ui::App& app) {
    reread_appearance_later(app, handle);
    app.find_window(handle.id)->close();
  });
  h.run_until_idle();
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace sound_app::app
