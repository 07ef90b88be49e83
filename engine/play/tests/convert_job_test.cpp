/*
 * Tests convert_job, which turns a sound file into one of another channel count or sample rate, on
 * small buffers with results worked out by hand. The cases call the job directly and read the
 * outcome, samples and markers of its result. They cover rescaled markers, mixed and doubled
 * channels, and refused requests.
 */
#include "engine/play/convert_job.h"

#include <gtest/gtest.h>

namespace sound_app::editor::play {
namespace {

document::SoundFile file_of(dsp::ChannelList channels, std::uint32_t rate, std::vector<session::Marker> markers) {
  return {std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer{std::move(channels), rate}),
          std::make_shared<const std::vector<session::Marker>>(std::move(markers))};
}

// The name and note are the same throughout, so comparing whole markers also shows that both are
// carried over.
session::Marker marker(std::uint64_t start, std::uint64_t length) {
  return session::Marker{.name = "m", .start = start, .length = length, .note = "n"};
}

TEST(ConvertJob, CarriesMarkersToTheNewRateWithinTheNewLength) {
  // Two seconds at 44100 Hz. The markers lie inside the file, exactly at its end, across its end
  // and wholly past it.
  const auto file = file_of({std::vector<float>(88200, 0.25f)}, 44100,
                            {marker(44100, 22050), marker(88200, 0), marker(80000, 44100), marker(200000, 5)});
  document::ViewState selected = document::plain_view(10, 20);
  const JobResult result = convert_job({selected, file, 1, 48000});
  ASSERT_TRUE(result.outcome) << result.outcome.error();
  EXPECT_EQ(*result.outcome, document::ViewState{});
  ASSERT_EQ(result.samples->channels.size(), 1u);
  EXPECT_EQ(result.samples->sample_rate, 48000u);
  const std::uint64_t length = result.samples->channels[0].size();
  EXPECT_NEAR(static_cast<double>(length), 96000.0, 1.0);
  // Starts scale by 48000/44100 and are cut to whole frames: 80000 gives 87074.8, so 87074. That
  // marker would run past the end and is shortened to it; the one from 200000 moves to the end
  // with length 0.
  EXPECT_EQ(*result.markers, (std::vector{marker(48000, 24000), marker(std::min<std::uint64_t>(96000, length), 0),
                                          marker(87074, length - 87074), marker(length, 0)}));
  // The source is only read.
  EXPECT_EQ(file.audio->channels[0].size(), 88200u);
}

TEST(ConvertJob, ChangesTheChannelsAtTheSameRate) {
  const auto stereo = file_of({{0.5f, 1.0f}, {0.25f, 0.0f}}, 48000, {marker(1, 9)});
  const JobResult same = convert_job({{}, stereo, 2, 48000});
  ASSERT_TRUE(same.outcome);
  EXPECT_EQ(same.samples->channels, stereo.audio->channels);
  EXPECT_NE(same.samples.get(), stereo.audio.get());
  // Length 9 from frame 1 overruns the two-frame file and is cut to 1, even though the rate stays
  // the same.
  EXPECT_EQ(*same.markers, (std::vector{marker(1, 1)}));

  const JobResult mono = convert_job({{}, stereo, 1, 48000});
  ASSERT_TRUE(mono.outcome);
  // 0.5/2 + 0.25/2 is 0.375, and 1.0/2 + 0.0/2 is 0.5.
  EXPECT_EQ(mono.samples->channels, (dsp::ChannelList{{0.375f, 0.5f}}));

  const auto single = file_of({{0.5f, -0.5f}}, 48000, {});
  const JobResult doubled = convert_job({{}, single, 2, 48000});
  ASSERT_TRUE(doubled.outcome);
  EXPECT_EQ(doubled.samples->channels, (dsp::ChannelList{{0.5f, -0.5f}, {0.5f, -0.5f}}));
}

// Each channel adds its samples over the channel count, in channel order, as far as it reaches.
TEST(ConvertJob, MonoAddsEveryChannelOverTheCount) {
  float third_by_third = 0.0f;
  for (int channel = 0; channel < 3; ++channel) third_by_third += 0.1f / 3.0f;
  ASSERT_NE(third_by_third, 0.1f) << "a sum divided once would round to another value";
  const JobResult three = convert_job({{}, file_of({{0.1f}, {0.1f}, {0.1f}}, 48000, {}), 1, 48000});
  ASSERT_TRUE(three.outcome);
  EXPECT_EQ(three.samples->channels, (dsp::ChannelList{{third_by_third}}));

  const JobResult uneven = convert_job({{}, file_of({{0.5f, 0.5f}, {0.25f}}, 48000, {}), 1, 48000});
  ASSERT_TRUE(uneven.outcome);
  // The second frame has only the first channel, but the divisor stays 2: 0.5/2 is 0.25.
  EXPECT_EQ(uneven.samples->channels, (dsp::ChannelList{{0.375f, 0.25f}}));
}

TEST(ConvertJob, RefusesOtherChannelCountsAndRates) {
  const auto stereo = file_of({{0.5f}, {0.25f}}, 48000, {});
  const JobResult three = convert_job({{}, stereo, 3, 48000});
  ASSERT_FALSE(three.outcome);
  EXPECT_EQ(three.outcome.error(), base::AudioError::invalid_request("mono or stereo only").message());
  // Two channels are allowed, so this refusal comes from the rate alone.
  const JobResult no_rate = convert_job({{}, stereo, 2, 0});
  ASSERT_FALSE(no_rate.outcome);
  EXPECT_EQ(no_rate.outcome.error(), base::AudioError::invalid_request("sample rate 0").message());
}

}  // namespace
}  // namespace sound_app::editor::play
