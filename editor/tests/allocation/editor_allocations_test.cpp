// What the editor's commands allocate, counted at operator new for the whole program: a marker
// on an hour-long file copies no samples, a sound too long for a file is refused before any
// sample is made, and a sound whose samples cannot be allocated is refused in the user's words.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/testing/large_allocations.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using ::base::testing::LargeAllocations;
using testing::EditorFixture;

// Far less than the samples of any file here, far more than anything else a command makes.
constexpr std::size_t kSampleBufferBytes = std::size_t{1} << 20;

// A mono 48 kHz file of `seconds` at a steady level, so that silence changes it.
document::DocumentTab steady_file(std::size_t seconds) {
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48'000, 1, seconds * 48'000);
  std::ranges::fill(audio.channels[0], 0.25f);
  return testing::tab_of(std::move(audio));
}

TEST(EditorAllocations, AMarkerSharesTheSamplesWhereAnEditCopiesThem) {
  struct Case {
    const char* name;
    std::size_t seconds;
    std::function<void(Editor&, EditorContext&)> command;
    bool copies;
  };
  const std::vector<Case> cases = {
      {"a marker on an hour", 3600, [](Editor& e, EditorContext& cx) { e.add_marker(cx); }, false},
      // The same watch sees the copy an edit of the samples makes.
      {"silence in ten seconds", 10, [](Editor& e, EditorContext& cx) { e.silence(cx); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture fx;
    fx.open(steady_file(c.seconds));
    fx.run([](Editor& e, EditorContext& cx) { e.set_selection(document::plain_view(48'000, 96'000), cx); });
    const auto samples = fx.tab(0).sound_file()->audio;
    std::size_t large = 0;
    {
      const LargeAllocations watch(kSampleBufferBytes);
      fx.update(c.command);
      large = watch.count();
    }
    EXPECT_EQ(fx.tab(0).history.steps.size(), 2u);
    EXPECT_EQ(large > 0, c.copies) << large << " large allocations";
    EXPECT_EQ(fx.tab(0).sound_file()->audio == samples, !c.copies);
    EXPECT_EQ(std::get<document::SoundFile>(fx.tab(0).history.steps[0].document.body).audio, samples)
        << "the earlier step keeps its buffer";
    EXPECT_EQ(samples->channels[0][50'000], 0.25f) << "and its samples";
    fx.settle();
  }
}

TEST(EditorAllocations, GeneratedSoundsAreRefusedBeforeOrWhenTheirSamplesCannotBeMade) {
  struct Case {
    const char* name;
    float seconds;
    LargeAllocations::Then then;
    bool asked;  // whether a buffer of the sound's size was asked for
    Toast shown;
  };
  const std::vector<Case> cases = {
      // Ten hours of 48 kHz stereo: more than a file may hold, so nothing is made at all.
      {"ten hours", 36'000, LargeAllocations::Then::Allocate, false,
       {"That would be more than one project can hold, so nothing was changed.", false}},
      {"a minute, made at once, without memory", 60, LargeAllocations::Then::Refuse, true, {"That did not work.", true}},
      {"five minutes, made in the background, without memory", 300, LargeAllocations::Then::Refuse, true,
       {"That did not work.", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture fx;
    fx.open(testing::tab_of(dsp::AudioBuffer::silent(48'000, 2, 48'000)));
    const auto samples = fx.tab(0).sound_file()->audio;
    std::size_t large = 0;
    {
      const LargeAllocations watch(kSampleBufferBytes, c.then);
      fx.run([&](Editor& e, EditorContext& cx) { e.insert_generated(testing::tone_request(c.seconds), cx); });
      large = watch.count();
    }
    EXPECT_EQ(large > 0, c.asked) << large << " large allocations";
    EXPECT_EQ(fx.notices.shown, std::vector<Toast>{c.shown});
    EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
    EXPECT_EQ(fx.tab(0).sound_file()->audio, samples);
    EXPECT_TRUE(fx.shell.lessons.empty());
  }
}

}  // namespace
}  // namespace sound_app::editor
