/*
 * Checks the harness's search through a drawn frame for texts that do not fit. One query lists
 * texts reaching past their own box, an enclosing box or the window; the other lists texts that an
 * ellipsis shortens. A test draws a tree that mixes texts to be reported with texts to be passed
 * over and compares the whole list, so both a missed text and a false report fail it. Entries of
 * the first query hold the path of ids, the text and, where an outer box is the one passed, that
 * box.
 */
#include "ui/test/harness.h"

#include <gtest/gtest.h>

namespace ui::test {
namespace {

// Three boxes are too small in different ways: "spills" is 30 wide for an unwrapped line, "padded"
// has 60 less 20 on either side and so leaves 20 for its text, and "short" is wide enough but only
// 4 high.
TEST(HarnessTextWalk, FindsTextsPastTheirBoxButNotCutOrHiddenOnes) {
  Harness h;
  h.render([](ViewContext&) {
    return div()
        .id("root")
        .flex_col()
        .items_start()
        .child(div().id("fits").w(300).child("Short"))
        .child(div().id("spills").w(30).whitespace_nowrap().child("A label far too long"))
        .child(div().id("padded").w(60).px(20).whitespace_nowrap().child("Longer"))
        .child(div().id("cut").w(30).overflow_hidden().whitespace_nowrap().text_ellipsis().child("Cut by design"))
        .child(div().id("hidden").w(30).whitespace_nowrap().invisible().child("Hidden text here"))
        .child(div().id("short").w(100).h(4).child("Tall"))
        .into_any_element();
  });
  EXPECT_EQ(h.texts_past_their_box(),
            (std::vector<std::string>{"root/spills: A label far too long", "root/padded: Longer", "root/short: Tall"}));
}

// An ellipsis keeps a text inside its box, but the text shows cut short: those are named apart,
// unless an element cuts them by design.
TEST(HarnessTextWalk, NamesTheTextsAnEllipsisCutsShort) {
  Harness h;
  h.render([](ViewContext&) {
    // The width alone decides the outcome: at 30 the ellipsis shortens the text, at 300 the text
    // fits and must not be reported.
    auto cut = [](const char* id, float width, const char* text) {
      return div().id(id).w(width).overflow_hidden().whitespace_nowrap().text_ellipsis().child(text);
    };
    // "wraps" also asks for an ellipsis but may break its line, so nothing is lost. "unseen" would
    // be cut, but its parent is invisible, so the search must take visibility from the ancestors
    // too.
    return div()
        .id("root")
        .flex_col()
        .items_start()
        .child(cut("short", 30, "Cut short here"))
        .child(cut("whole", 300, "Shown whole"))
        .child(div().id("wraps").w(60).text_ellipsis().child("Two words"))
        .child(div().id("strip").child(cut("in-strip", 30, "Cut by the strip")))
        .child(div().id("hidden").invisible().child(cut("unseen", 30, "Not drawn at all")))
        .into_any_element();
  });
  EXPECT_EQ(h.texts_cut_short(), (std::vector<std::string>{"Cut short here", "Cut by the strip"}));
  // The element that cuts the text is "in-strip", yet naming its parent "strip" is enough: the
  // exemption covers what lies inside the named element.
  const std::vector<std::string> strip = {"strip"};
  EXPECT_EQ(h.texts_cut_short(strip), std::vector<std::string>{"Cut short here"});
}

TEST(HarnessTextWalk, FindsTextsPastAnEnclosingBoxThatClipsOrHasAFixedSize) {
  Harness h;
  h.render([](ViewContext&) {
    // Without shrinking, the row stays as wide as its label. The text then fits its own box, and
    // only a box further out can be the one it passes.
    auto row = [](const char* id, const char* label) {
      return div().id(id).flex_row().flex_shrink_0().whitespace_nowrap().child(label);
    };
    // "fixed" and "tall" do not clip but have a set size, 100 wide and 10 high. "clip" is half of
    // 300, so 150, and does clip. "loose" has neither a size nor clipping, so it sets no limit,
    // and "roomy" at 400 has space enough. The 300 wide wrapper has no id and therefore does not
    // appear in the reported path.
    return div()
        .id("root")
        .flex_col()
        .items_start()
        .child(div().id("fixed").w(100).flex_row().child(row("row", "A row wider than its panel")))
        .child(div().id("tall").w(300).h(10).flex_col().child(div().id("lines").flex_shrink_0().child("First line")))
        .child(div().w(300).child(div().id("clip").w(relative(0.5f)).overflow_hidden().flex_row().child(row("clipped", "Cut off by the half-wide box"))))
        .child(div().id("roomy").w(400).child(div().id("loose").child(row("fits", "Fits the wide panel"))))
        .child(div().id("ellipsis").w(100).flex_row().child(
            div().id("cut").flex_1().min_w(0).overflow_hidden().whitespace_nowrap().text_ellipsis().child("Cut with an ellipsis by design")))
        // Its box keeps the text's whole width, so the ellipsis never cuts.
        .child(div().id("unshrunk").w(100).flex_row().child(
            div().id("uncut").flex_shrink_0().overflow_hidden().whitespace_nowrap().text_ellipsis().child("An ellipsis that never cuts")))
        .into_any_element();
  });
  EXPECT_EQ(h.texts_past_their_box(), (std::vector<std::string>{"root/fixed/row: A row wider than its panel (past root/fixed)",
                                                                "root/tall/lines: First line (past root/tall)",
                                                                "root/clip/clipped: Cut off by the half-wide box (past root/clip)",
                                                                "root/unshrunk/uncut: An ellipsis that never cuts (past root/unshrunk)"}));
}

// A crowded strip clips the tabs it has no room for; a caller that says so passes them over, and
// only them.
TEST(HarnessTextWalk, PassesOverTextsCutByAnElementNamedAsCuttingByDesign) {
  Harness h;
  h.render([](ViewContext&) {
    // Three tabs of 45 need 135 in a strip of 100. "One" ends at 45 and "Two" at 90, so both fit;
    // "Six" runs from 90 to 135 and is the only one reported.
    Div strip = div().id("strip").w(100).overflow_hidden().flex_row();
    for (const char* tab : {"One", "Two", "Six"}) {
      // child() is called on the moved strip, so its result must be assigned back before the next
      // turn adds to it.
      strip = std::move(strip).child(div().id(tab).w(45).flex_shrink_0().whitespace_nowrap().child(tab));
    }
    return div()
        .id("root")
        .flex_col()
        .items_start()
        .child(std::move(strip))
        .child(div().id("fixed").w(30).whitespace_nowrap().child("Still too long"))
        .into_any_element();
  });
  EXPECT_EQ(h.texts_past_their_box(), (std::vector<std::string>{"root/strip/Six: Six (past root/strip)",
                                                                "root/fixed: Still too long"}));
  const std::vector<std::string> strip{"strip"};
  // "fixed" stays in the list because it lies outside the strip and overflows its own box.
  EXPECT_EQ(h.texts_past_their_box(strip), std::vector<std::string>{"root/fixed: Still too long"});
}

TEST(HarnessTextWalk, FindsTextsPastTheWindow) {
  Harness h;
  h.render(
      [](ViewContext&) {
        // Neither the root nor the row has a set size or clips, so the 80 wide window is the first
        // limit the text passes, and it is named in place of a box.
        return div().id("root").flex_row().child(div().id("row").flex_shrink_0().whitespace_nowrap().child("Wider than the window")).into_any_element();
      },
      {80, 40});
  EXPECT_EQ(h.texts_past_their_box(), std::vector<std::string>{"root/row: Wider than the window (past the window)"});
}

// A scrolling axis holds more than it shows: its content may reach past it, scrolled or not, and
// past the boxes around it along that axis, but not along the other axis.
TEST(HarnessTextWalk, LetsContentReachPastAScrollingAxisOnly) {
  for (const float offset : {0.0f, 30.0f}) {
    Harness h;
    h.render([offset](ViewContext&) {
      // Four lines of 24 make 96, more than the list's 40 and the panel's 60. None of that may be
      // reported, because the excess lies along the axis that scrolls.
      Div list = div().id("list").w(120).h(40).flex_col().overflow_y(Overflow::Scroll).scroll_offset({0, offset});
      for (const char* line : {"Line one", "Line two", "Line three", "Line four"}) list = std::move(list).child(div().h(24).flex_shrink_0().child(line));
      // Too wide for the list's 120, across the axis that does not scroll, so it is reported at
      // both offsets. The column gives the element the list's width, so the text passes its own
      // box and the entry names no outer one.
      list = std::move(list).child(div().id("wide").flex_shrink_0().whitespace_nowrap().child("A line far wider than the list"));
      return div().id("root").flex_col().items_start().child(div().id("panel").w(200).h(60).child(std::move(list))).into_any_element();
    });
    EXPECT_EQ(h.texts_past_their_box(), std::vector<std::string>{"root/panel/list/wide: A line far wider than the list"})
        << "scrolled by " << offset;
  }
}

}  // namespace
}  // namespace ui::test
