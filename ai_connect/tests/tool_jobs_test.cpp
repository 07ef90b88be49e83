/*
 * Runs the measuring jobs directly on small buffers and built sessions, without an editor or
 * window. The level tests use samples whose peaks and averages can be worked out by hand and
 * compare the resulting JSON, including its rounding. The loudness tests check that two jobs agree
 * on the same mix and that silence is refused.
 */
#include "ai_connect/tool_jobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>

#include "base/json/write.h"
#include "dsp/tests/signals.h"
#include "engine/tests/session_builder.h"

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using ai_connect::ToolOutput;

std::shared_ptr<const dsp::AudioBuffer> shared(dsp::ChannelList channels, std::uint32_t rate = 48000) {
  return std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer{std::move(channels), rate});
}

// Returns an empty output when the reply is an error, after recording the failure.
ToolOutput output_of(const ai_connect::ToolReply& reply) {
  const auto* output = std::get_if<ToolOutput>(&reply);
  EXPECT_NE(output, nullptr);
  return output ? *output : ToolOutput{};
}

// Files the builder's decoded audio under the same ids, which is how the clips of its session find
// their media.
std::shared_ptr<audio::MediaCache> media_of(const engine::testing::SessionBuilder& builder) {
  auto cache = std::make_shared<audio::MediaCache>();
  for (const auto& [id, audio] : builder.cache.decoded) cache->insert(id, audio);
  return cache;
}

std::string text_of(const base::json::Value& value) { return base::json::to_text(value).value_or(""); }
std::string text_of(const ai_connect::ToolData& data) { return data.text().value_or(""); }
// Data that can't be read as a tree becomes JSON null.
base::json::Value tree_of(const ai_connect::ToolData& data) { return data.tree().value_or(nullptr); }

TEST(LevelStatsJob, ChannelsAndEnvelopeOfTheRange) {
  // Frames 2..6 of two channels: the envelope's times count from the document's start.
  const auto samples = shared({{0.9f, 0.9f, 0.5f, -0.25f, 0.0f, 0.0f, 0.9f},
                               {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, -0.1f, 0.9f}},
                              1000);
  // The range is half open: channel 0 gives 0.5, -0.25, 0, 0 and channel 1 gives 0, 0, 1, -0.1.
  // The 0.9 samples lie just outside it and would raise the first channel's peak if either end
  // were off by one.
  const ToolOutput output = output_of(level_stats_job(samples, 2, 6, 2, 1000));
  EXPECT_EQ(output.text, "Levels read.");
  ASSERT_TRUE(output.data.has_value());
  const base::json::Value data = tree_of(*output.data);
  ASSERT_EQ(data["channels"].size(), 2u);
  EXPECT_FLOAT_EQ(data["channels"][0]["peak_db"].get<float>(), 20.0f * std::log10(0.5f));
  // The mean square is (0.25 + 0.0625) / 4 = 0.078125, whose root is about 0.28, or about -11.1
  // dB.
  EXPECT_FLOAT_EQ(data["channels"][0]["rms_db"].get<float>(),
                  20.0f * std::log10(static_cast<float>(std::sqrt((0.25 + 0.0625) / 4))));
  EXPECT_EQ(data["channels"][1]["peak_db"], 0.0);  // a full-scale sample
  // Two points over four frames make windows at frames 2 and 4, which at 1000 Hz are 0.002 and
  // 0.004 s. Each takes the loudest sample of both channels: 0.5, then 1.0. The envelope is
  // rounded to a tenth, so -6.02 becomes -6.0, while the channel peak above keeps its precision.
  EXPECT_EQ(text_of(data["envelope"]), R"([{"at":0.002,"peak_db":-6.0},{"at":0.004,"peak_db":0.0}])");
}

TEST(LevelStatsJob, MorePointsThanFramesRepeatWindows) {
  dsp::ChannelList channels(1);
  for (int i = 0; i < 100; ++i) {
    // A rising ramp from 0.01 to 1.00, so that the level tells which frame a point was taken from.
    channels[0].push_back(static_cast<float>(i + 1) / 100.0f);
  }
  const ToolOutput output = output_of(level_stats_job(shared(channels), 0, 100, 400, 48000));
  const base::json::Value points = tree_of(*output.data)["envelope"];
  ASSERT_EQ(points.size(), 400u);
  // 400 points over 100 frames give four to each frame. Point 6, for instance, must equal point 4,
  // in its time as well as its level.
  for (std::size_t k = 0; k < 400; ++k) {
    EXPECT_EQ(points[k], points[k - k % 4]) << k;
  }
  EXPECT_NE(points[0], points[4]);
  EXPECT_EQ(points[399]["peak_db"], 0.0);
  // One point over a few frames still gives that many points.
  EXPECT_EQ(tree_of(*output_of(level_stats_job(shared(channels), 10, 13, 7, 48000)).data)["envelope"].size(), 7u);
}

TEST(LevelStatsJob, SilenceAndNotANumber) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Silence reads as -160 dB, since the logarithm of zero has no finite value to write. Three
  // windows over 480 frames start at 0, 160 and 320, and the times are rounded to milliseconds:
  // 0.0, 0.003 and 0.007.
  const ToolOutput silent = output_of(level_stats_job(shared({std::vector<float>(480, 0.0f)}), 0, 480, 3, 48000));
  EXPECT_EQ(text_of(*silent.data),
            R"({"channels":[{"peak_db":-160.0,"rms_db":-160.0}],"envelope":[{"at":0.0,"peak_db":-160.0},)"
            R"({"at":0.003,"peak_db":-160.0},{"at":0.007,"peak_db":-160.0}]})");

  // A sample that is not a number is passed over; the peak still comes from the 0.5 on either
  // side.
  const ToolOutput with_nan = output_of(level_stats_job(shared({{0.5f, nan, 0.5f}}), 0, 3, 1, 48000));
  const base::json::Value data = tree_of(*with_nan.data);
  EXPECT_FLOAT_EQ(data["channels"][0]["peak_db"].get<float>(), 20.0f * std::log10(0.5f));
  EXPECT_EQ(data["envelope"][0]["peak_db"], -6.0);

  // A range of no frames still gives one entry for each channel and as many points as were asked
  // for, all at time 0.
  const ToolOutput empty = output_of(level_stats_job(shared({{}, {}}), 0, 0, 2, 48000));
  EXPECT_EQ(text_of(*empty.data),
            R"({"channels":[{"peak_db":-160.0,"rms_db":-160.0},{"peak_db":-160.0,"rms_db":-160.0}],)"
            R"("envelope":[{"at":0.0,"peak_db":-160.0},{"at":0.0,"peak_db":-160.0}]})");
}

TEST(MeasureJobs, RangeAndMixLoudness) {
  const auto tone = shared({dsp::testing::sine(440.0, 0.5, 48000, 96000)});
  const ToolOutput range = output_of(measure_range_job(tone, 0, 96000));
  EXPECT_EQ(range.text, "Measured.");
  EXPECT_LT(tree_of(*range.data)["integrated_lufs"].get<double>(), -3.0);

  engine::testing::SessionBuilder builder;
  const std::uint64_t media = builder.add_media({dsp::testing::sine(440.0, 0.5, 48000, 96000)}, 48000);
  builder.add_track();
  // The clip covers the whole two seconds of the tone, from the start of the only track.
  builder.add_clip(0, media, 0, 96000);
  const auto cache = media_of(builder);
  // Each job is given its own clone, so the builder's session can be measured a second time below.
  const ToolOutput mix = output_of(measure_mix_job(builder.session.clone(), cache));
  EXPECT_EQ(mix.text, "Measured the whole mix.");
  const auto lufs = mix_loudness_job(builder.session.clone(), cache);
  ASSERT_TRUE(lufs.has_value());
  // Both jobs measure the same mix, one giving a report and the other a bare number, and the two
  // must agree.
  EXPECT_NEAR(*lufs, tree_of(*mix.data)["integrated_lufs"].get<double>(), 0.01);
}

TEST(MeasureJobs, SilentMixIsTooQuietToMeasure) {
  engine::testing::SessionBuilder builder;
  const std::uint64_t media = builder.add_media({std::vector<float>(48000, 0.0f)}, 48000);
  builder.add_track();
  builder.add_clip(0, media, 0, 48000);
  const auto cache = media_of(builder);
  // Silence has no loudness that a gain could be worked out from, so the job returns an error
  // instead of a number.
  EXPECT_EQ(mix_loudness_job(builder.session.clone(), cache),
            std::unexpected(ToolError{ToolErrorCode::InvalidArguments, "The mix is too quiet to measure."}));
}

}  // namespace
}  // namespace sound_app::ai
