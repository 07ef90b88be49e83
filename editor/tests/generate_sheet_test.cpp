/*
 * Checks that a change made through change_generate_sheet reaches the sheet's state and the
 * screen, and that a change sent to a sheet already gone is dropped quietly. Both tests pass a
 * weak handle, so the call itself has to find out whether the sheet still lives.
 */
#include "editor/sheets/generate_sheet.h"

#include <gtest/gtest.h>

#include "ui/element.h"
#include "ui/test/harness.h"

namespace sound_app::editor::sheets {
namespace {

TEST(GenerateSheet, ControlsStoreTheirValuesAndRedrawTheSheet) {
  ui::test::Harness h;
  ui::Entity<GenerateSheet> sheet = h.app().new_entity<GenerateSheet>();
  h.render([&](ui::ViewContext& cx) {
    const GenerateSheet& state = sheet.read(cx.app());
    return ui::div().id("freq").child(std::to_string(state.frequency)).into_any_element();
  });
  const ui::WeakEntity<GenerateSheet> weak = sheet.downgrade();

  // Read after the first render, so a higher count later can only come from the changes.
  const std::uint64_t frames = h.redraw_count();
  change_generate_sheet(weak, GenerateSheet::set_frequency, 440.1, h.app());
  change_generate_sheet(weak, GenerateSheet::set_level, -12.0, h.app());
  change_generate_sheet(weak, GenerateSheet::set_seconds, 2.5, h.app());
  change_generate_sheet(weak, GenerateSheet::set_colour, std::uint64_t{2}, h.app());
  change_generate_sheet(weak, GenerateSheet::set_kind, std::uint64_t{3}, h.app());
  change_generate_sheet(weak, GenerateSheet::set_wave, std::uint64_t{1}, h.app());
  // The redraw waits for the app to go idle, so the counts and the text are compared after this.
  h.run_until_idle();
  EXPECT_GT(h.redraw_count(), frames);

  const GenerateSheet& state = sheet.read(h.app());
  // The control hands over a double and the sheet keeps a float, about 440.100006, which is why
  // the next line expects it to differ from the double.
  EXPECT_EQ(state.frequency, 440.1f) << "the nearest 32-bit float";
  EXPECT_NE(static_cast<double>(state.frequency), 440.1);
  EXPECT_EQ(state.level, -12.0f);
  EXPECT_EQ(state.seconds, 2.5f);
  EXPECT_EQ(state.colour, 2u) << "the third option";
  EXPECT_EQ(state.kind, 3u);
  EXPECT_EQ(state.wave, 1u);
  // The text was built from the state during a render, so it proves that the view itself was drawn
  // again with the new value.
  EXPECT_EQ(h.text("freq"), std::to_string(440.1f));
}

TEST(GenerateSheet, AGoneSheetTakesNothing) {
  ui::test::Harness h;
  ui::WeakEntity<GenerateSheet> weak;
  {
    // The only strong handle ends with this block, so the weak one outlives its sheet.
    const ui::Entity<GenerateSheet> sheet = h.app().new_entity<GenerateSheet>();
    weak = sheet.downgrade();
  }
  change_generate_sheet(weak, GenerateSheet::set_frequency, 440.1, h.app());
  change_generate_sheet(weak, GenerateSheet::set_colour, std::uint64_t{2}, h.app());
  EXPECT_FALSE(weak.upgrade().has_value());
}

}  // namespace
}  // namespace sound_app::editor::sheets
