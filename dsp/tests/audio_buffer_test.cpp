/*
 * Pins down how AudioBuffer behaves at its edges: the order of its checks, clamped ranges, empty
 * channel lists and changes to the channel count. Most tests run a table of cases through one
 * method and compare whole channel lists. The small whole numbers used as samples are exact in
 * float, so plain equality is enough.
 */
#include "dsp/audio_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sound_app::dsp {
namespace {

std::string error_text(const base::AudioError& error) { return error.message(); }

// The first case is wrong in two ways, with rate 0 and unequal lengths, and expects the rate
// message, which fixes the order of the checks. The last case has a mismatch only in its third
// channel, so comparing just the first two would not pass.
TEST(AudioBufferCreate, RejectsBadInputInOrder) {
  struct Case {
    ChannelList channels;
    std::uint32_t rate;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{{1, 2}, {3}}, 0, "invalid request: sample rate 0"},
      {{}, 0, "invalid request: sample rate 0"},
      {{{1, 2}, {3}}, 48000, "invalid request: channels differ in length"},
      {{{1}, {2}, {}}, 48000, "invalid request: channels differ in length"},
  };
  for (const auto& c : cases) {
    const auto result = AudioBuffer::create(c.channels, c.rate);
    // Ends the test here if create succeeded, because error() may not be called on a result that
    // holds a value.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(error_text(result.error()), c.message);
    EXPECT_EQ(result.error().kind(), base::AudioError::Kind::InvalidRequest);
  }
}

// A buffer without channels is valid and counts as 0 frames, as long as its rate is not zero.
TEST(AudioBufferCreate, AcceptsNoChannelsAndKeepsTheLists) {
  const auto empty = AudioBuffer::create({}, 44100);
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->frames(), 0U);
  EXPECT_EQ(empty->sample_rate, 44100U);

  const auto stereo = AudioBuffer::create({{1, 2, 3}, {4, 5, 6}}, 48000);
  ASSERT_TRUE(stereo.has_value());
  EXPECT_EQ(stereo->frames(), 3U);
  EXPECT_EQ(stereo->channels, (ChannelList{{1, 2, 3}, {4, 5, 6}}));
}

// All channels of one frame come before the next frame: left 1, 2 and right 3, 4 give 1, 3, 2, 4.
TEST(AudioBufferInterleave, IsFrameMajor) {
  EXPECT_EQ(AudioBuffer::interleave({{1, 2}, {3, 4}}), (std::vector<float>{1, 3, 2, 4}));
  EXPECT_EQ(AudioBuffer::interleave({{1, 2, 3}}), (std::vector<float>{1, 2, 3}));
  EXPECT_TRUE(AudioBuffer::interleave({}).empty());
}

TEST(AudioBufferSlice, ClampsTheRange) {
  // Each sample equals its own index, so the first sample of a slice tells where the slice began.
  std::vector<float> ramp(1000);
  for (std::size_t i = 0; i < ramp.size(); ++i) {
    ramp[i] = static_cast<float>(i);
  }
  const AudioBuffer buffer{{ramp, ramp}, 8000};
  struct Case {
    std::uint64_t start, end;
    std::size_t frames;
    float first;
  };
  // With 1000 frames, 900 to 5000 is cut to the last 100. The reversed range 100 to 50 and the
  // range wholly past the end both give nothing.
  const std::vector<Case> cases = {
      {100, 50, 0, 0}, {900, 5000, 100, 900}, {0, 1000, 1000, 0}, {5000, 6000, 0, 0},
      {10, 20, 10, 10},
  };
  for (const auto& c : cases) {
    const AudioBuffer part = buffer.slice(c.start, c.end);
    // An empty slice still keeps both channels and the rate. The check must stop the test on
    // failure, as channels[1] is read below.
    ASSERT_EQ(part.channels.size(), 2U);
    EXPECT_EQ(part.sample_rate, 8000U);
    EXPECT_EQ(part.frames(), c.frames) << c.start << ".." << c.end;
    EXPECT_EQ(part.channels[1].size(), c.frames);
    // front() on an empty vector is undefined, so empty slices skip this check.
    if (c.frames > 0) {
      EXPECT_EQ(part.channels[0].front(), c.first);
    }
  }
}

// Unlike create, silent accepts a rate of 0. With no channels the frame count of 5 has nowhere to
// show, and the list is simply empty.
TEST(AudioBufferSilent, MakesZerosOfTheAskedShape) {
  const AudioBuffer buffer = AudioBuffer::silent(0, 3, 5);
  EXPECT_EQ(buffer.sample_rate, 0U);
  EXPECT_EQ(buffer.channels, (ChannelList(3, std::vector<float>(5, 0.0F))));
  EXPECT_TRUE(AudioBuffer::silent(48000, 0, 5).channels.empty());
}

TEST(AudioBufferCloneChannels, CopiesDeeply) {
  ChannelList original = {{1, 2}, {3, 4}};
  ChannelList copy = AudioBuffer::clone_channels(original);
  // Writing to the copy would show up in the original if the two shared their samples.
  copy[0][0] = 9;
  EXPECT_EQ(original[0][0], 1);
  EXPECT_EQ(copy[1], (std::vector<float>{3, 4}));
}

TEST(AudioBufferReplaceRange, SplicesEveryChannel) {
  struct Case {
    std::uint64_t start, end;
    ChannelList other;
    ChannelList expected;
  };
  const std::vector<Case> cases = {
      // An empty replacement deletes the range.
      {1, 3, {{}, {}}, {{0, 3, 4}, {10, 13, 14}}},
      // start == end inserts without deleting.
      {2, 2, {{7}, {8}}, {{0, 1, 7, 2, 3, 4}, {10, 11, 8, 12, 13, 14}}},
      // Longer and shorter replacements grow or shrink the buffer.
      {1, 2, {{7, 7, 7}, {8, 8, 8}}, {{0, 7, 7, 7, 2, 3, 4}, {10, 8, 8, 8, 12, 13, 14}}},
      {0, 4, {{7}, {8}}, {{7, 4}, {8, 14}}},
      // The range is clamped: past the end appends, a reversed range inserts at its end.
      {9, 20, {{7}, {8}}, {{0, 1, 2, 3, 4, 7}, {10, 11, 12, 13, 14, 8}}},
      {4, 1, {{7}, {8}}, {{0, 7, 1, 2, 3, 4}, {10, 8, 11, 12, 13, 14}}},
  };
  for (const auto& c : cases) {
    // Built anew for each case because replace_range changes the buffer in place. The second
    // channel is the first plus 10, so mixed-up channels would be noticed.
    AudioBuffer buffer{{{0, 1, 2, 3, 4}, {10, 11, 12, 13, 14}}, 48000};
    ASSERT_TRUE(buffer.replace_range(c.start, c.end, c.other).has_value());
    EXPECT_EQ(buffer.channels, c.expected) << c.start << ".." << c.end;
  }
}

// One replacement channel for a stereo buffer must fail before the first channel is touched, or
// the channels would end up with different lengths.
TEST(AudioBufferReplaceRange, RefusesAnotherChannelCountAndChangesNothing) {
  AudioBuffer buffer{{{0, 1, 2}, {3, 4, 5}}, 48000};
  const auto result = buffer.replace_range(0, 2, {{9}});
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(error_text(result.error()), "invalid request: channel counts differ");
  EXPECT_EQ(buffer.channels, (ChannelList{{0, 1, 2}, {3, 4, 5}}));
}

// No channels become two empty ones and a mono channel is doubled. Channels after the second are
// dropped, not mixed in: 1, 2, 3 gives 1 and 2.
TEST(AudioBufferToStereo, AlwaysGivesTwoChannels) {
  struct Case {
    ChannelList channels;
    ChannelList expected;
  };
  const std::vector<Case> cases = {
      {{}, {{}, {}}},
      {{{1, 2}}, {{1, 2}, {1, 2}}},
      {{{1}, {2}}, {{1}, {2}}},
      {{{1}, {2}, {3}}, {{1}, {2}}},
  };
  for (const auto& c : cases) {
    const AudioBuffer stereo = AudioBuffer{c.channels, 22050}.to_stereo();
    EXPECT_EQ(stereo.channels, c.expected);
    EXPECT_EQ(stereo.sample_rate, 22050U);
  }
}

}  // namespace
}  // namespace sound_app::dsp
