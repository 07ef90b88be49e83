// The generate sheet's answer in the editor: the sound put in place of the selection as one
// step, its refusals, and long sounds made in the background.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::tone_request;

// Silence in both channels means that a sample other than zero must come from the generated sound.
document::DocumentTab stereo_tab(std::size_t frames) {
  return testing::tab_of(dsp::AudioBuffer::silent(48000, 2, frames));
}

// Sets the selection, if one is given, and inserts in the same run. Tests that look at the state
// before background work ends call fx.update and fx.settle themselves instead.
void generate(EditorFixture& fx, sheets::GenerateRequest request, std::optional<document::ViewState> view = {}) {
  fx.run([&](Editor& e, EditorContext& cx) {
    if (view) e.set_selection(*view, cx);
    e.insert_generated(std::move(request), cx);
  });
}

TEST(GenerateSound, TheSoundReplacesTheSelectionAsOneStep) {
  EditorFixture fx;
  fx.open(stereo_tab(48000));
  generate(fx, tone_request(0.5f), document::plain_view(1000, 2000));
  const dsp::AudioBuffer& audio = *fx.tab(0).sound_file()->audio;
  // Half a second at 48 kHz is 24000 frames, put in place of the 1000 selected: 71000 in all. The
  // new selection covers just the sound, from 1000 to 25000.
  EXPECT_EQ(audio.frames(), 48000u - 1000 + 24000);
  EXPECT_EQ(audio.channels.size(), 2u);
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Generate");
  EXPECT_EQ(fx.tab(0).view.start, 1000u);
  EXPECT_EQ(fx.tab(0).view.end, 25000u);
  // Frame 1100 lies 100 frames into the sound, and the second channel is read to show that the
  // tone fills both.
  EXPECT_NE(audio.channels[1][1100], 0.0f);
  EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"generate"});
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST(GenerateSound, NothingMadeRemovesTheSelection) {
  EditorFixture fx;
  fx.open(stereo_tab(48000));
  // Kind 3 is the phone tones, and none of these letters gives one, so the sound has no frames.
  // The selection is still replaced, by nothing, which leaves 47000 frames and a history step.
  sheets::GenerateRequest keyless;
  keyless.kind = 3;
  keyless.digits = "xyz";
  generate(fx, keyless, document::plain_view(1000, 2000));
  EXPECT_EQ(fx.tab(0).sound_file()->audio->frames(), 47000u);
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Generate");
}

// One second's half above 24 hours, a length below zero and 1001 digits are refused as invalid.
// Ten hours pass the duration check but come to 3,456,000,000 samples over two channels, so they
// meet the file limit and its own message.
TEST(GenerateSound, RefusedRequestsChangeNothing) {
  struct Case {
    std::string name;
    sheets::GenerateRequest request;
    Toast shown;
  };
  sheets::GenerateRequest digits;
  digits.kind = 3;
  digits.digits = std::string(1001, '1');
  const std::vector<Case> cases = {
      {"too long", tone_request(86400.5f), {"invalid request: duration out of range", true}},
      {"negative", tone_request(-1.0f), {"invalid request: duration out of range", true}},
      {"too many digits", digits, {"invalid request: too many digits", true}},
      // Ten hours of stereo at 48 kHz: more samples than a file may hold.
      {"past the file limit", tone_request(36000.0f), {"That would be more than one project can hold, so nothing was changed.", false}},
  };
  for (const Case& c : cases) {
    // A fresh editor for each case keeps the notices of one from being counted in the next.
    EditorFixture fx;
    fx.open(stereo_tab(480));
    generate(fx, c.request);
    EXPECT_EQ(fx.notices.shown, std::vector<Toast>{c.shown}) << c.name;
    // The one step is the opened file itself, so no edit was recorded.
    EXPECT_EQ(fx.tab(0).history.steps.size(), 1u) << c.name;
    EXPECT_TRUE(fx.shell.lessons.empty()) << c.name;
  }
}

// With no tab open, or with a session in front, the request is dropped without a notice or a
// history step.
TEST(GenerateSound, NeedsASingleFile) {
  EditorFixture none;
  generate(none, tone_request(1.0f));
  EXPECT_TRUE(none.notices.shown.empty());
  EditorFixture session;
  session.open(testing::session_tab());
  generate(session, tone_request(1.0f));
  EXPECT_EQ(session.tab(0).history.steps.size(), 1u);
  EXPECT_TRUE(session.notices.shown.empty());
}

TEST(GenerateSound, ALongSoundIsMadeInTheBackground) {
  EditorFixture fx;
  fx.open(stereo_tab(480));
  // Five minutes of stereo: more samples than the main thread makes.
  fx.update([](Editor& e, EditorContext& cx) { e.insert_generated(tone_request(300.0f), cx); });
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u) << "not made on the spot";
  fx.settle();
  // Nothing was selected, so the 14,400,000 new frames are added to the 480 already there.
  EXPECT_EQ(fx.tab(0).sound_file()->audio->frames(), 480u + 300 * 48000);
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Generate");
}

TEST(GenerateSound, ALongSoundForAChangedFileIsDropped) {
  EditorFixture fx;
  fx.open(stereo_tab(480));
  fx.update([](Editor& e, EditorContext& cx) { e.insert_generated(tone_request(300.0f), cx); });
  // The edit lands after the background work has started and before its result is taken in. The
  // result was made for the older state, so it is dropped with a notice, and the user's edit stays
  // the current step.
  fx.commit_edit();
  fx.settle();
  EXPECT_EQ(fx.notices.shown,
            (std::vector<Toast>{{"The file changed while this was working; nothing was applied.", true}}));
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Edit");
  EXPECT_EQ(fx.tab(0).sound_file()->audio->frames(), 480u);
}

}  // namespace
}  // namespace sound_app::editor
