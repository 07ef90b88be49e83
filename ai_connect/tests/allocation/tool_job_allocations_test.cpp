// What the assistant's jobs allocate, counted at operator new for the whole program: measuring
// the loudness of a session's mix makes the mix once and reads it where it lies.

#include <gtest/gtest.h>

#include <cstddef>
#include <expected>
#include <memory>
#include <vector>

#include "ai_connect/tool_jobs.h"
#include "base/testing/large_allocations.h"
#include "dsp/tests/signals.h"
#include "engine/tests/session_builder.h"

namespace sound_app::ai {
namespace {

using ::base::testing::LargeAllocations;

TEST(ToolJobAllocations, MeasuringTheMixLoudnessCopiesNoMix) {
  constexpr std::size_t kFrames = 60 * 48'000;
  constexpr std::size_t kChannelBytes = kFrames * sizeof(float);
  engine::testing::SessionBuilder builder;
  const std::uint64_t media = builder.add_media({dsp::testing::sine(440.0, 0.5, 48'000, kFrames)}, 48'000);
  builder.add_track();
  builder.add_clip(0, media, 0, kFrames);
  auto cache = std::make_shared<audio::MediaCache>();
  for (const auto& [id, audio] : builder.cache.decoded) cache->insert(id, audio);

  struct Case {
    const char* name;
    std::size_t watched_bytes;
    std::size_t seen;
  };
  const std::vector<Case> cases = {
      // The stereo mix's own two channels, each made once.
      {"a channel of the mix", kChannelBytes, 2},
      {"both channels of the mix", 2 * kChannelBytes, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t large = 0;
    std::expected<double, ai_connect::ToolError> lufs;
    {
      const LargeAllocations watch(c.watched_bytes);
      lufs = mix_loudness_job(builder.session.clone(), cache);
      large = watch.count();
    }
    ASSERT_TRUE(lufs.has_value());
    EXPECT_EQ(large, c.seen);
  }
}

}  // namespace
}  // namespace sound_app::ai
