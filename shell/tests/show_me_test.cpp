/*
 * Runs the same wait against a real editor with its window, tour and side panels, and reads the
 * result from the tour and the editor's fields. The fake host has no samples and opens nothing, so
 * the tests open the document themselves at the moment they need. The last tests take away the
 * editor, its window or the whole application during the wait and expect no card.
 */
#include "shell/learn/show_me.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "editor/tests/editor_doubles.h"
#include "shell/current_editor.h"
#include "shell/tests/settings_fixtures.h"
#include "widgets/components/tour/tour.h"

namespace shell::learn {
namespace {

using namespace std::chrono_literals;
using sound_app::editor::Editor;
using sound_app::editor::EditorContext;
using ui::components::tour::Tour;

class ShowMeCard : public ::testing::Test, public sound_app::editor::testing::EditorFixture {
 protected:
  // The record holds a weak handle, so it does not keep the editor alive. The panels start hidden,
  // so that their showing can be put down to the card's preparation.
  ShowMeCard() {
    h.app().set_global(CurrentEditor{editor.downgrade()});
    h.app().set_global(AppHostGlobal{host});
    update([&](Editor& e, EditorContext&) {
      e.tour = h.app().new_entity<Tour>();
      e.show_panels = false;
    });
  }
  // Empty while the tour shows no card.
  std::optional<std::size_t> step() { return read().tour.read(h.app()).current(); }
  // The clock moved one check at a time, as the main loop would see it.
  void checks(int count) {
    for (int i = 0; i < count; ++i) h.advance(kShowMeCheckEvery);
  }
  // A document whose window shows the card's anchor ("export").
  void open_a_document() { open(sound_app::editor::testing::file_tab(48000)); }

  std::shared_ptr<testing::FakeHost> host = std::make_shared<testing::FakeHost>();
  const ShowMe fixes{ShowMePrepare::FixesTab, "export", "Fix it", "Press here.", "podcast"};
};

TEST_F(ShowMeCard, TheCardFollowsTheFirstCheckAfterTheDocumentOpens) {
  // Starts on another page than the one the card needs, so the change to the fixes page can be
  // seen.
  update([](Editor& e, EditorContext&) { e.right_panel_page = sound_app::editor::kMarkersPage; });
  open_sample_by_id(fixes, h.app());
  checks(3);
  h.advance(49ms);
  EXPECT_FALSE(step());
  open_a_document();
  h.advance(1ms);
  EXPECT_TRUE(step()) << "the check at 200 ms sees the new document";
  EXPECT_EQ(read().tour.read(h.app()).steps(),
            (std::vector<ui::components::tour::TourStep>{{"export", "Fix it", "Press here."}}));
  EXPECT_TRUE(read().show_panels);
  EXPECT_EQ(read().right_panel_page, sound_app::editor::kFixesPage);
}

TEST_F(ShowMeCard, WithoutANewDocumentTheCardComesAfterAHundredChecks) {
  // This document was there before the wait began and does not count as new, so the card has to
  // wait for the last check.
  open_a_document();
  open_sample_by_id(fixes, h.app());
  checks(kShowMeChecks - 1);
  EXPECT_FALSE(step());
  checks(1);
  EXPECT_TRUE(step());
}

TEST_F(ShowMeCard, NothingWithoutAnEditorOrOnceItHasGone) {
  h.app().set_global(CurrentEditor{});
  open_sample_by_id(fixes, h.app());
  checks(kShowMeChecks + 1);
  EXPECT_FALSE(step());

  h.app().set_global(CurrentEditor{editor.downgrade()});
  open_sample_by_id(fixes, h.app());
  // Kept apart from the editor, so that the tour can still be read when the editor has been let
  // go.
  const ui::Entity<Tour> tour = read().tour;
  editor = {};
  h.window().close();
  checks(kShowMeChecks + 1);
  EXPECT_FALSE(tour.read(h.app()).current());
}

// Without a sample the editor itself makes the practice document after the update.
TEST_F(ShowMeCard, WithoutASampleANewEmptyMono48kHzDocumentOpensAndTheCardFollows) {
  const ShowMe record{ShowMePrepare::Nothing, "transport", "Record", "Press here.", std::nullopt};
  open_sample_by_id(record, h.app());
  // Still empty straight after the call: the document is made once the pending work runs, in
  // settle().
  EXPECT_TRUE(read().tabs.empty());
  settle();
  ASSERT_EQ(read().tabs.size(), 1u);
  const auto& file = std::get<sound_app::document::SoundFile>(tab(0).document().body);
  EXPECT_EQ(file.audio->sample_rate, 48000u);
  EXPECT_EQ(file.audio->channels.size(), 1u);
  // One check is enough, since the new document already exists when it runs.
  checks(1);
  EXPECT_EQ(read().tour.read(h.app()).steps(),
            (std::vector<ui::components::tour::TourStep>{{"transport", "Record", "Press here."}}));
}

// The card is pointed inside an update of the window the editor was in when the wait began: with
// that window closed or the app quitting the editor is not reached at all.
class ShowMeCardWithoutItsWindow : public ShowMeCard, public ::testing::WithParamInterface<bool> {};

TEST_P(ShowMeCardWithoutItsWindow, ShowsNoCardAndLeavesThePanelsAlone) {
  const bool quitting = GetParam();
  update([](Editor& e, EditorContext&) { e.right_panel_page = sound_app::editor::kMarkersPage; });
  const ui::Entity<Tour> tour = read().tour;
  open_sample_by_id(fixes, h.app());
  // Lets the wait get under way with the window still open, so the loss falls in the middle of it.
  checks(1);
  if (quitting) {
    h.app().quit();
  } else {
    h.window().close();
  }
  checks(kShowMeChecks);
  EXPECT_FALSE(tour.read(h.app()).current());
  // The fixture still holds the editor, so it can be read here. That is the difference from the
  // test where the editor itself has gone: here it is alive, and its panels and page must be
  // untouched.
  EXPECT_FALSE(read().show_panels);
  EXPECT_EQ(read().right_panel_page, sound_app::editor::kMarkersPage);
}

// False closes the window, true quits the application.
INSTANTIATE_TEST_SUITE_P(ClosedOrQuitting, ShowMeCardWithoutItsWindow, ::testing::Bool());

}  // namespace
}  // namespace shell::learn
