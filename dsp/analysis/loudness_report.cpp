/*
 * Builds the loudness and level figures of one buffer. The format check comes first, because its
 * failure ends the call before any work is done. One task per channel then fills its own slot in
 * three arrays of per-channel results, and the code after the tasks folds those slots into the
 * report. The window maxima and the gated loudness both come from the same piece energies, so the
 * samples are not read again for them.
 */
#include "dsp/analysis/loudness_report.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dsp/analysis/decibels.h"
#include "dsp/analysis/loudness_gating.h"
#include "dsp/analysis/loudness_meter.h"
#include "dsp/analysis/parallel_tasks.h"
#include "dsp/analysis/window_loudness.h"

namespace sound_app::dsp {
namespace {

struct ChannelStats {
  double sum = 0.0;
  double sum_sq = 0.0;
  float peak = 0.0f;
  std::uint64_t clipped = 0;
};

ChannelStats stats_of(const std::vector<float>& samples) {
  ChannelStats stats;
  // The sums run in double so that a long run of small samples is not lost to float rounding. fmax
  // passes over a NaN sample, so the peak keeps its last number.
  for (const float x : samples) {
    const double wide = x;
    stats.sum += wide;
    stats.sum_sq += wide * wide;
    const float magnitude = std::fabs(x);
    stats.peak = std::fmax(stats.peak, magnitude);
    if (magnitude >= 0.999f) ++stats.clipped;
  }
  return stats;
}

}  // namespace

std::expected<LoudnessReport, base::AudioError> measure_loudness(const AudioBuffer& buffer) {
  const std::size_t channel_count = buffer.channels.size();
  // The meter says which formats can be measured; the measuring itself runs here.
  if (auto meter = LoudnessMeter::create(std::max<std::size_t>(channel_count, 1), buffer.sample_rate,
                                         MeterReadings::Loudness);
      !meter) {
    return std::unexpected(meter.error());
  }

  // Task c takes the statistics, the true peak and the K-weighted piece energies of
  // channel c; the windows and gating blocks of every reading are sums of those pieces.
  LoudnessReport report;
  const std::size_t frames = buffer.frames();
  const LoudnessWindows windows(frames, buffer.sample_rate);
  std::vector<ChannelStats> stats(channel_count);
  // A task cannot return from the enclosing function, so a failure is parked in its channel's
  // slot. The loop after the tasks reports the one with the lowest channel index.
  std::vector<std::expected<double, base::AudioError>> true_peaks(channel_count, 0.0);
  std::vector<std::vector<double>> window_energies(channel_count);
  for_each_task(channel_count, [&](std::size_t c) {
    stats[c] = stats_of(buffer.channels[c]);
    window_energies[c] = windows.piece_energies(buffer.channels[c]);
    true_peaks[c] = channel_peak(buffer.channels[c], buffer.sample_rate);
  });
  const WindowMaxima maxima = windows.maxima(window_energies);
  report.max_momentary_lufs = maxima.momentary;
  report.max_short_term_lufs = maxima.short_term;

  // Both divisors are at least 1, so a buffer without frames or channels gives 0 / 1 and not NaN.
  const double frame_divisor = static_cast<double>(std::max<std::size_t>(frames, 1));
  // RMS and clipping are taken over the samples of all channels together: 2 channels of 1000
  // frames divide by 2000, so 5 clipped samples read as 0.25 percent.
  const double sample_divisor =
      static_cast<double>(std::max<std::size_t>(channel_count, 1)) * frame_divisor;
  float peak = 0.0f;
  double true_peak = 0.0;
  double sum_sq = 0.0;
  std::uint64_t clipped = 0;
  report.dc_offset.reserve(channel_count);
  for (std::size_t c = 0; c < channel_count; ++c) {
    if (!true_peaks[c]) return std::unexpected(true_peaks[c].error());
    peak = std::fmax(peak, stats[c].peak);
    true_peak = std::fmax(true_peak, *true_peaks[c]);
    sum_sq += stats[c].sum_sq;
    clipped += stats[c].clipped;
    // The offset belongs to one channel, so it is divided by the frames alone.
    report.dc_offset.push_back(static_cast<float>(stats[c].sum / frame_divisor));
  }
  report.peak_db = level_db(peak);
  report.true_peak_dbtp = level_db(static_cast<float>(true_peak));
  report.rms_db = level_db(static_cast<float>(std::sqrt(sum_sq / sample_divisor)));
  report.clipped_percent = static_cast<float>(static_cast<double>(clipped) / sample_divisor * 100.0);
  const LoudnessWindows::GatingBlocks blocks = windows.gating_blocks(window_energies);
  const GatedLoudness gated = gated_loudness(blocks.momentary, blocks.short_term);
  report.integrated_lufs = gated.integrated;
  report.loudness_range_lu = gated.range;
  return report;
}

}  // namespace sound_app::dsp
