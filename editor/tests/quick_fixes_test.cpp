// The right panel's quick fixes for a session track: each puts its ready-made effect in its
// place in the chain, or switches the ducking, as one step.

#include <gtest/gtest.h>

#include <vector>

#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using session::EffectKind;
using testing::EditorFixture;

// Switches quick fixes on and off through `Editor::toggle_quick_fix` and checks what they leave in
// a session's single track. `open` puts the wanted inserts into the session before the editor gets
// it, `fix` makes one call, and `kinds` and `track` then read the result from the tab. The chain's
// order, the exact preset values and the label or number of history steps are compared. Ducking is
// checked on the track itself, because it is not an insert.
constexpr std::uint8_t kNoiseFix = 0;
constexpr std::uint8_t kEvenVolumeFix = 2;
constexpr std::uint8_t kClearVoiceFix = 4;
constexpr std::uint8_t kDuckFix = 5;

class QuickFixes : public ::testing::Test {
 protected:
  // Track 7 with an insert of each kind, in order.
  void open(std::vector<session::Effect> effects) {
    // One track without clips. Its inserts are written straight into the first history step, so
    // the prepared chain adds no step of its own and a tab that nothing has changed still counts
    // 1.
    document::DocumentTab tab = testing::session_of_clips({{}});
    auto& session = std::get<session::Session>(tab.history.steps[0].document.body);
    for (session::Effect& effect : effects) session.tracks.edit(0).inserts.push_back({std::move(effect), true, {}});
    f.open(std::move(tab));
  }
  void fix(std::uint8_t which, bool on, std::uint64_t track = 7) {
    f.run([&](Editor& e, EditorContext& cx) { e.toggle_quick_fix(track, which, on, cx); });
  }
  std::vector<EffectKind> kinds() {
    std::vector<EffectKind> list;
    for (const session::Insert& insert : track().inserts) list.push_back(insert.effect.kind());
    return list;
  }
  // Looks the track up again on each call, so a check after a fix sees the current document and
  // not a reference taken before the change.
  const session::Track& track() { return f.tab(0).session()->tracks[0]; }

  EditorFixture f;
};

TEST_F(QuickFixes, TheGateGoesBetweenHumRemovalAndTheCompressor) {
  open({session::Effect::with_defaults(EffectKind::HumRemoval), session::Effect::with_defaults(EffectKind::Compressor),
        session::Effect::with_defaults(EffectKind::Reverb)});
  fix(kNoiseFix, true);
  // The gate lands at index 1 although it was added last, and the three inserts already there keep
  // their order.
  EXPECT_EQ(kinds(), (std::vector{EffectKind::HumRemoval, EffectKind::Gate, EffectKind::Compressor, EffectKind::Reverb}));
  EXPECT_EQ(*track().inserts[1].effect.get_if<session::Gate>(),
            (session::Gate{.threshold_db = -50, .attack_ms = 2, .release_ms = 200, .reduction_db = -14}));
  EXPECT_TRUE(track().inserts[1].enabled);
  EXPECT_EQ(f.tab(0).history.current_step().label.text(), "Reduce background noise");
}

TEST_F(QuickFixes, EvenOutVolumeReplacesTheUsersCompressorAndOffRemovesEveryCompressor) {
  session::Compressor own{.threshold_db = -10, .ratio = 8, .attack_ms = 1, .release_ms = 50, .knee_db = 0, .makeup_db = 0};
  // The same compressor stands before and after the reverb, so one case covers both replacing an
  // insert and dropping a duplicate.
  open({own, session::Effect::with_defaults(EffectKind::Reverb), own});
  fix(kEvenVolumeFix, true);
  // Three inserts become two: the preset takes the place of the first compressor and the one at
  // index 2 goes.
  EXPECT_EQ(kinds(), (std::vector{EffectKind::Compressor, EffectKind::Reverb}));
  EXPECT_EQ(*track().inserts[0].effect.get_if<session::Compressor>(),
            (session::Compressor{
                .threshold_db = -24, .ratio = 3, .attack_ms = 10, .release_ms = 150, .knee_db = 6, .makeup_db = 4}));
  fix(kEvenVolumeFix, false);
  EXPECT_EQ(kinds(), (std::vector{EffectKind::Reverb}));
}

TEST_F(QuickFixes, ClearerVoiceLeavesExactlyOneEqualiserTheFixedOne) {
  open({session::Effect::with_defaults(EffectKind::Equalizer), session::Effect::with_defaults(EffectKind::DeEsser),
        session::Effect::with_defaults(EffectKind::Equalizer)});
  fix(kClearVoiceFix, true);
  EXPECT_EQ(kinds(), (std::vector{EffectKind::Equalizer, EffectKind::DeEsser}));
  const auto* eq = track().inserts[0].effect.get_if<session::Equalizer>();
  // Stops the test here if the insert holds another kind, since the lines below follow the
  // pointer.
  ASSERT_TRUE(eq);
  EXPECT_TRUE(eq->high_pass);
  EXPECT_EQ(eq->band1_hz, 250.0f);
  EXPECT_EQ(eq->band1_db, -2.0f);
  EXPECT_EQ(eq->band3_hz, 4000.0f);
  EXPECT_EQ(eq->band3_db, 3.0f);
}

TEST_F(QuickFixes, LowerMusicUnderSpeechSwitchesTenDecibelsOfDuckingAndTeachesIt) {
  open({});
  fix(kDuckFix, true);
  ASSERT_TRUE(track().ducking);
  EXPECT_EQ(track().ducking->amount_db, 10.0f);
  EXPECT_EQ(f.shell.lessons, (std::vector<std::string>{"duck"}));
  fix(kDuckFix, false);
  EXPECT_EQ(track().ducking, (session::Ducking{10.0f, false})) << "off keeps the amount";
  // Switching off adds no second lesson, so the count stays at the 1 from switching on.
  EXPECT_EQ(f.shell.lessons.size(), 1u);
}

TEST_F(QuickFixes, SwitchingDuckingOffKeepsTheSlidersAmountAndOnGivesTenDecibels) {
  open({});
  f.run([](Editor& e, EditorContext& cx) {
    // `set_track_ducking` is given no track and works on the selected one, so track 7 has to be
    // selected first.
    e.active()->view.selected_track = 7;
    e.set_track_ducking(18.0f, cx);
  });
  fix(kDuckFix, false);
  EXPECT_EQ(track().ducking, (session::Ducking{18.0f, false}));
  // Switching on writes 10 over the stored 18; the earlier amount does not come back.
  fix(kDuckFix, true);
  EXPECT_EQ(track().ducking, (session::Ducking{10.0f, true}));
}

TEST_F(QuickFixes, AStaleTrackOrAFileChangesNothing) {
  open({});
  // The session has no track 99, so the only step is still the one it was opened with.
  fix(kNoiseFix, true, 99);
  EXPECT_EQ(f.tab(0).history.steps.size(), 1u);
  // The file becomes the second tab, hence index 1 below. It has no tracks, so the default id 7
  // finds nothing to change there.
  f.open(testing::file_tab(480));
  fix(kNoiseFix, true);
  EXPECT_EQ(f.read().tabs[1].history.steps.size(), 1u);
}

}  // namespace
}  // namespace sound_app::editor
