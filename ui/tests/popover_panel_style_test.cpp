#include "ui/kit/popover.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace ui::kit {
namespace {

TEST(PopoverPanelStyle, RestylesThePanelAndKeepsItsContentAndPlace) {
  for (bool styled : {false, true}) {
    SCOPED_TRACE(styled);
    test::Harness h;
    h.render([styled](ViewContext& cx) {
      PopoverPanelStyle style;
      if (styled) style = [](Div panel, ViewContext&) { return std::move(panel).rounded(8).border(0).bg(rgb(0x204060)); };
      return div().p(10).child(popover("colour", div().id("open-it").size(20).into_any_element(),
                                       [](const PopoverHandle&, ViewContext&) { return div().id("swatch").size(30).into_any_element(); },
                                       cx, nullptr, style))
          .into_any_element();
    }, {200, 200});
    test::click(h, "open-it");
    ASSERT_NE(h.find("swatch"), nullptr);
    const Style& panel = h.style("colour.panel")->box;
    EXPECT_EQ(panel.radius.top_left, styled ? 8 : 6);
    EXPECT_EQ(panel.border_width.top, styled ? 0 : 1);
    EXPECT_EQ(h.bounds("colour.panel").top(), h.bounds("open-it").bottom() + 4);  // still hangs under its trigger
    EXPECT_EQ(h.style("colour.panel")->box.deferred, true);
  }
}

}  // namespace
}  // namespace ui::kit
