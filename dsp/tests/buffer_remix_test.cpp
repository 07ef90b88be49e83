/*
 * Checks conversion of whole buffers to mono or stereo and the insertion of silent frames. remix
 * returns a new buffer or an error, insert_silence changes its argument in place, and with_silence
 * returns a longer copy.
 */
#include "dsp/offline/buffer_remix.h"

#include <gtest/gtest.h>

#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;

TEST(Remix, ToMonoAveragesTheChannels) {
  const auto stereo = remix(buffer_of({{1.0f}, {-1.0f}}, 44100), 1);
  ASSERT_TRUE(stereo.has_value());
  EXPECT_EQ(stereo->channels, (ChannelList{{0.0f}}));
  EXPECT_EQ(stereo->sample_rate, 44100u);
  const auto three = remix(buffer_of({{0.3f}, {0.3f}, {0.3f}}, 44100), 1);
  ASSERT_TRUE(three.has_value());
  EXPECT_NEAR(three->channels[0][0], 0.3f, 1e-6f);
  // Without input channels the result still has one channel, holding zero frames.
  const auto none = remix(buffer_of({}, 44100), 1);
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->channels, (ChannelList{{}}));
}

TEST(Remix, ToStereoDuplicatesMono) {
  const auto out = remix(buffer_of({{0.1f, 0.2f}}, 48000), 2);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->channels, (ChannelList{{0.1f, 0.2f}, {0.1f, 0.2f}}));
}

TEST(Remix, OnlyMonoOrStereo) {
  for (const std::size_t count : {0u, 3u, 8u}) {
    const auto out = remix(buffer_of({{0.1f}}, 48000), count);
    ASSERT_FALSE(out.has_value());
    EXPECT_EQ(out.error(), base::AudioError::invalid_request("mono or stereo only"));
  }
}

TEST(InsertSilence, OpensAGap) {
  AudioBuffer buffer = buffer_of({{1, 2, 3}, {4, 5, 6}}, 48000);
  insert_silence(buffer, 1, 2);
  EXPECT_EQ(buffer.channels, (ChannelList{{1, 0, 0, 2, 3}, {4, 0, 0, 5, 6}}));
  // Position 99 is past the five frames, so it is clamped to the end and the silent frame is
  // appended.
  insert_silence(buffer, 99, 1);
  EXPECT_EQ(buffer.channels, (ChannelList{{1, 0, 0, 2, 3, 0}, {4, 0, 0, 5, 6, 0}}));
  insert_silence(buffer, 2, 0);
  EXPECT_EQ(buffer.channels, (ChannelList{{1, 0, 0, 2, 3, 0}, {4, 0, 0, 5, 6, 0}}));
}

TEST(InsertSilence, AGapBesideTheSourceLeavesItAndTakesOneCopy) {
  const AudioBuffer source = buffer_of({{1, 2, 3}, {4, 5, 6}}, 44100);
  const AudioBuffer grown = with_silence(source, 1, 2);
  EXPECT_EQ(grown.channels, (ChannelList{{1, 0, 0, 2, 3}, {4, 0, 0, 5, 6}}));
  EXPECT_EQ(grown.sample_rate, 44100u);
  EXPECT_EQ(grown.channels[1].capacity(), 5u) << "made at its new length, not grown";
  EXPECT_EQ(source.channels, (ChannelList{{1, 2, 3}, {4, 5, 6}}));
  // Unlike remix to mono, this creates no channel: a buffer without channels stays that way even
  // when three silent frames are requested.
  EXPECT_EQ(with_silence(AudioBuffer{{}, 8000}, 5, 3).channels, ChannelList{});
}

}  // namespace
}  // namespace sound_app::dsp
