#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "audio/sample_collector.h"

namespace sound_app::audio {
namespace {

struct AppendCase {
  const char* name;
  std::optional<std::uint64_t> declared_frames;  // none: a track of unknown length
  std::vector<std::size_t> packets;              // frames per packet
};

// Packets of large and small sizes, in tracks that declare their length truly, too short
// (the channels outgrow their reservation) or not at all: the collected channels hold
// exactly the frames appended, in order, whatever room was grown ahead of them.
TEST(SampleCollectorTest, HoldsExactlyTheAppendedFramesWhateverRoomWasGrownAhead) {
  const std::vector<AppendCase> cases = {
      {"equal large packets", 4 * 200'000, {200'000, 200'000, 200'000, 200'000}},
      {"a short last packet", 3 * 100'000 + 7, {100'000, 100'000, 100'000, 7}},
      {"growing packets", 70'000 + 140'000 + 300'000, {70'000, 140'000, 300'000}},
      {"shrinking packets", 300'000 + 140'000 + 70'000 + 9, {300'000, 140'000, 70'000, 9}},
      {"small packets", 5 * 4096, {4096, 4096, 4096, 4096, 4096}},
      {"a declared length too short", 100'000, {90'000, 90'000, 90'000, 90'000}},
      {"no declared length", std::nullopt, {100'000, 100'000, 65'536, 1}},
  };
  constexpr std::size_t kChannels = 2;
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.name);
    SampleCollector collector(session::AudioLimits{});
    if (c.declared_frames) {
      // The file's size allows twice the declared length.
      collector.expect_frames(*c.declared_frames, *c.declared_frames * 2);
    }
    std::size_t appended = 0;
    for (const std::size_t frames : c.packets) {
      const auto added = collector.append_all(48'000, kChannels, frames, [&](std::span<const std::span<float>> out) {
        ASSERT_EQ(out.size(), kChannels);
        for (std::size_t channel = 0; channel < kChannels; ++channel) {
          ASSERT_EQ(out[channel].size(), frames);
          for (std::size_t i = 0; i < frames; ++i) {
            out[channel][i] = static_cast<float>(appended + i) + 0.5f * static_cast<float>(channel);
          }
        }
      });
      ASSERT_TRUE(added.has_value());
      appended += frames;
    }
    const auto audio = std::move(collector).finish();
    ASSERT_TRUE(audio.has_value());
    ASSERT_EQ(audio->channels.size(), kChannels);
    for (std::size_t channel = 0; channel < kChannels; ++channel) {
      const std::vector<float>& samples = audio->channels[channel];
      ASSERT_EQ(samples.size(), appended);
      std::size_t wrong = 0;
      for (std::size_t i = 0; i < samples.size(); ++i) {
        wrong += samples[i] != static_cast<float>(i) + 0.5f * static_cast<float>(channel) ? 1 : 0;
      }
      EXPECT_EQ(wrong, 0u) << "channel " << channel;
    }
  }
}

}  // namespace
}  // namespace sound_app::audio
