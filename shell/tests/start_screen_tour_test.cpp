// The start screen's tour where the screen does not begin at the window's top-left corner, as
// below the editor window's title bar.

#include <gtest/gtest.h>

#include "shell/home/start_screen.h"
#include "shell/tests/start_screen_fixtures.h"
#include "widgets/components/tour/tour_placement.h"

namespace shell::home::view {
namespace {

using ui::components::tour::Tour;
using ui::components::tour::TourStep;

constexpr float kBarHeight = 48;
constexpr float kRailWidth = 30;

// A bar above and a rail left of the start screen.
struct FramedStartScreen {
  ui::Entity<StartScreen> screen;
  ui::AnyElement render(ui::ViewContext&, ui::Context<FramedStartScreen>&) {
    return ui::div()
        .size_full()
        .flex_col()
        .child(ui::div().h(kBarHeight).flex_shrink_0())
        .child(ui::div()
                   .flex_1()
                   .min_h(0)
                   .flex_row()
                   .child(ui::div().w(kRailWidth).flex_shrink_0())
                   .child(ui::div().flex_1().min_w(0).h_full().child(start_screen_element(screen))))
        .into_any_element();
  }
};

class StartScreenTourTest : public ::testing::Test, public testing::StartScreenFixture {
 protected:
  StartScreenTourTest() { welcome_done(); }
  void open_framed(ui::Size size) {
    h.render_with(
        [&](ui::WindowHandle window, ui::App& app) {
          entity = create_start_screen(window, l10n::getter<&l10n::StartTexts::search_placeholder>, "Orvandel", app);
          return app.new_entity<FramedStartScreen>(FramedStartScreen{entity});
        },
        size);
  }
  void start_tour(std::string target) {
    h.app().update([&](ui::App& app) {
      screen().tour.update(app, [&](Tour& tour, ui::Context<Tour>& cx) {
        tour.start({TourStep{std::move(target), "Search", "Type here."}}, h.window(), cx);
      });
    });
    h.run_until_idle();
  }
};

TEST_F(StartScreenTourTest, TheRingSurroundsItsTargetWhereverTheScreenSits) {
  content.tasks = testing::nine_tasks(content);
  for (const ui::Size size : {ui::Size{1440, 900}, ui::Size{900, 700}}) {
    open_framed(size);
    ASSERT_EQ(h.bounds("start-screen").origin, (ui::Point{kRailWidth, kBarHeight}));
    for (const char* target : {"start-search", "start-tasks"}) {
      start_tour(target);
      ASSERT_NE(h.find("tour.ring"), nullptr) << target;
      EXPECT_EQ(h.bounds("tour.ring"), ui::components::tour::hole(h.bounds(target))) << target << " at " << size.width;
      // The dimming covers the window, not the screen's part of it.
      EXPECT_EQ(h.bounds("tour").origin, (ui::Point{0, 0}));
    }
  }
}

}  // namespace
}  // namespace shell::home::view
