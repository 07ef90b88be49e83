/*
 * Measures audio for the tools: the loudness of a range or of the whole mix, the levels of a range
 * with an envelope, and the mix's integrated loudness as a plain number. The jobs share no mutable
 * state of their own; each works on its arguments, with the session taken by value. Both mix jobs
 * render through mix_of, and both loudness reports end in loudness_answer. Errors from the audio
 * layer pass through failed, which keeps their message.
 */
#include "ai_connect/tool_jobs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "ai_connect/query_results.h"
#include "base/json/write.h"
#include "dsp/analysis/loudness_meter.h"
#include "dsp/analysis/loudness_report.h"
#include "dsp/offline/loudness_match.h"
#include "engine/render.h"

namespace sound_app::ai {

namespace json = base::json;
using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using ai_connect::ToolOutput;
using ai_connect::ToolReply;

namespace {

constexpr float kSilenceDb = -160.0f;
// 20 * log10(1e-8) is -160, so this level meets kSilenceDb without a jump. Levels at or below it
// skip the logarithm, which would be minus infinity for zero.
constexpr float kSilentLevel = 1e-8f;

ToolError failed(const base::AudioError& error) { return {ToolErrorCode::Failed, error.message()}; }

ToolReply loudness_answer(const dsp::AudioBuffer& buffer, std::string_view text) {
  const auto report = dsp::measure_loudness(buffer);
  if (!report) {
    return failed(report.error());
  }
  return ToolOutput{std::string(text), loudness_json(*report), std::nullopt};
}

std::expected<dsp::AudioBuffer, base::AudioError> mix_of(const session::Session& session, audio::MediaCache& media) {
  return engine::mixdown_session(session, media, std::nullopt, [](float) { return true; });
}

float largest_magnitude(std::span<const float> samples) {
  float peak = 0.0f;
  for (const float sample : samples) {
    // NaN samples are passed over, and an empty span gives 0, which the callers report as silence.
    if (!std::isnan(sample)) {
      peak = std::max(peak, std::fabs(sample));
    }
  }
  return peak;
}

json::Value channel_levels(std::span<const float> samples) {
  double sum = 0.0;
  for (const float sample : samples) {
    const double wide = sample;
    // The squares are summed in double, because a long sum in single precision would lose the
    // small ones.
    sum += wide * wide;
  }
  // The divisor is at least 1, so a channel without samples gives 0 and reads as -160 dB instead
  // of dividing zero by zero.
  const double rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(samples.size(), 1)));
  const float peak = largest_magnitude(samples);
  const float peak_db = peak <= kSilentLevel ? kSilenceDb : 20.0f * std::log10(peak);
  const float rms_db =
      rms <= static_cast<double>(kSilentLevel) ? kSilenceDb : 20.0f * std::log10(static_cast<float>(rms));
  json::ObjectBuilder levels;
  levels.set("peak_db", json::f32_value(peak_db)).set("rms_db", json::f32_value(rms_db));
  return levels.take();
}

// One decimal: the tenths rounded half away from zero in single precision.
double envelope_db(float level) {
  if (level <= kSilentLevel) {
    return kSilenceDb;
  }
  const float tenths = 20.0f * std::log10(level) * 10.0f;
  // 0.49999997 is the largest float below 0.5; adding 0.5 itself could round a value just under
  // one half up to 1. For level 0.5, tenths is about -60.2, the sum about -60.7, and truncation
  // gives -60, so the answer is -6.0.
  const float whole = std::trunc(tenths + std::copysign(0.49999997f, tenths));
  return static_cast<double>(whole) / 10.0;
}

json::Value envelope(const dsp::ChannelList& channels, std::uint64_t start, std::size_t points, std::uint32_t rate) {
  using Wide = unsigned __int128;
  // Without channels or samples the length counts as 1, so each point still comes out, at the
  // silence level.
  const std::uint64_t length = std::max<std::uint64_t>(channels.empty() ? 0 : channels.front().size(), 1);
  json::Value items = json::Value::array();
  for (std::size_t k = 0; k < points; ++k) {
    // The 128-bit product cannot overflow. Neighbouring points share their bounds, so no sample
    // falls between them: length 10 in 4 points is cut at 0, 2, 5, 7 and 10.
    const auto a = static_cast<std::uint64_t>(Wide{k} * length / points);
    std::uint64_t b = static_cast<std::uint64_t>(Wide{k + 1} * length / points);
    // With more points than samples the two bounds can coincide, so each point takes at least one
    // sample: length 2 in 4 points reads the samples 0, 0, 1, 1.
    b = std::min(std::max(b, a + 1), length);
    float level = 0.0f;
    if (a < b) {
      for (const std::vector<float>& channel : channels) {
        // A channel too short for this stretch is left out, which keeps subspan within its bounds.
        // The point shows the loudest of the others.
        if (channel.size() >= b) {
          level = std::max(level, largest_magnitude(std::span(channel).subspan(a, b - a)));
        }
      }
    }
    json::ObjectBuilder point;
    // The position within the slice is moved by `start`, so times count from the start of the
    // source, not of the range.
    point.set("at", json::f64_value(result_seconds(a + start, rate))).set("peak_db", json::f64_value(envelope_db(level)));
    items.push_back(point.take());
  }
  return items;
}

}  // namespace

ToolReply measure_range_job(std::shared_ptr<const dsp::AudioBuffer> samples, std::uint64_t start,
                            std::uint64_t end) {
  return loudness_answer(samples->slice(start, end), "Measured.");
}

ToolReply measure_mix_job(session::Session session, std::shared_ptr<audio::MediaCache> media) {
  const auto mix = mix_of(session, *media);
  if (!mix) {
    return failed(mix.error());
  }
  return loudness_answer(*mix, "Measured the whole mix.");
}

ToolReply level_stats_job(std::shared_ptr<const dsp::AudioBuffer> samples, std::uint64_t start, std::uint64_t end,
                          std::size_t points, std::uint32_t rate) {
  const dsp::AudioBuffer slice = samples->slice(start, end);
  // The slice has its own sample vectors, so this job's hold on the full buffer can end before the
  // levels are worked out.
  samples.reset();
  json::Value channels = json::Value::array();
  for (const std::vector<float>& channel : slice.channels) {
    channels.push_back(channel_levels(channel));
  }
  json::ObjectBuilder data;
  data.set("channels", std::move(channels)).set("envelope", envelope(slice.channels, start, points, rate));
  return ToolOutput{"Levels read.", data.take(), std::nullopt};
}

std::expected<double, ToolError> mix_loudness_job(session::Session session, std::shared_ptr<audio::MediaCache> media) {
  const auto mix = mix_of(session, *media);
  if (!mix) {
    return std::unexpected(failed(mix.error()));
  }
  const auto meter = dsp::loudness_meter_of(*mix, dsp::MeterReadings::Integrated);
  if (!meter) {
    return std::unexpected(failed(meter.error()));
  }
  const std::optional<double> integrated = meter->integrated();
  // A mix can render without error and still have no finite loudness. It is refused here, so a
  // caller that gets a number can calculate with it.
  if (!integrated || !std::isfinite(*integrated)) {
    return std::unexpected(ToolError{ToolErrorCode::InvalidArguments, "The mix is too quiet to measure."});
  }
  return *integrated;
}

}  // namespace sound_app::ai
