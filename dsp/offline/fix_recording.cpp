/*
 * Makes a repaired copy of a recording together with a before and after report. The job measures
 * the loudness, probes a dB spectrum for a mains tone, and lets the answer decide whether the
 * repair chain starts with hum removal. The chain is first built as plain text identifiers with
 * values, then turned into rack steps that the caller's apply function runs. The input file is
 * only read. The report is put in the shared slot under its mutex, and only after the apply step
 * has succeeded.
 */
#include "dsp/offline/fix_recording.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dsp/analysis/loudness_report.h"
#include "dsp/analysis/spectrum.h"
#include "dsp/offline/loudness_targets.h"
#include "dsp/rack/rack_conversions.h"

namespace sound_app::dsp {
namespace {

// Tied to the factor 0x1p-14f in find_mains_hum, which is 1/16384: change both together or the
// probes look at the wrong bins.
constexpr std::size_t kHumFftSize = 16384;
constexpr float kAnalysisSeconds = 30.0f;

// A bin index from a position, truncated; NaN and negatives give 0.
std::size_t bin_at(float position) {
  if (!(position > 0.0f)) return 0;
  // Casting a float too large for size_t is undefined, so such positions saturate to the largest
  // index, which the bounds checks in tone_peak_at reject.
  return position < 1e18f ? static_cast<std::size_t>(position) : ~std::size_t{0};
}

bool passes(const ToneProbe& probe) {
  return probe.found && probe.prominence_db > 12.0f && probe.level_db > -80.0f;
}

// A refused measurement and audio without measurable loudness both become an empty value, so a
// failed measurement leaves a gap in the report but does not stop the job.
std::optional<double> integrated_loudness(const AudioBuffer& buffer) {
  auto report = measure_loudness(buffer);
  return report ? report->integrated_lufs : std::nullopt;
}

}  // namespace

ToneProbe tone_peak_at(std::span<const float> levels, float bin_width, float frequency_hz) {
  const std::size_t bins = levels.size();
  const std::size_t k = bin_at(std::round(frequency_hz / bin_width));
  // The first test is needed on its own: for a saturated k, k + 1 wraps to 0 and would pass the
  // second.
  if (k >= bins || k + 1 >= bins) return {};

  float peak = std::numeric_limits<float>::lowest();
  for (std::size_t i = k > 0 ? k - 1 : 0; i <= k + 1; ++i) peak = std::fmax(peak, levels[i]);

  // The side bands are half-open bin ranges. At 48 kHz a bin is 2.93 Hz, so for 50 Hz the peak is
  // taken from bins 16 to 18 and the mean from bins 11 to 14 and 19 to 21.
  const std::size_t lower_start = bin_at((frequency_hz - 15.0f) / bin_width);
  const std::size_t lower_end = bin_at((frequency_hz - 6.0f) / bin_width);
  const std::size_t upper_start = bin_at((frequency_hz + 6.0f) / bin_width);
  const std::size_t upper_end = bin_at((frequency_hz + 15.0f) / bin_width);
  if (lower_end < lower_start || upper_end < upper_start || lower_end > bins ||
      upper_end > bins) {
    return {};
  }
  float sum = 0.0f;
  for (std::size_t i = lower_start; i < lower_end; ++i) sum += levels[i];
  for (std::size_t i = upper_start; i < upper_end; ++i) sum += levels[i];
  const std::size_t count = (lower_end - lower_start) + (upper_end - upper_start);
  // This averages dB values, not powers. The floor of 1 avoids dividing by zero when the bins are
  // so wide that both bands are empty.
  const float mean = sum / static_cast<float>(std::max<std::size_t>(count, 1));
  return {true, frequency_hz, peak - mean, peak};
}

std::optional<std::uint8_t> find_mains_hum(const AudioBuffer& file) {
  const float span = kAnalysisSeconds * static_cast<float>(file.sample_rate);
  const std::size_t frames = std::min(bin_at(span), file.frames());
  if (frames < kHumFftSize) return std::nullopt;
  const auto levels = spectrum_db(file.slice(0, frames).channels, kHumFftSize);
  if (!levels) return std::nullopt;

  return mains_hum_in_spectrum(*levels, static_cast<float>(file.sample_rate) * 0x1p-14f);
}

std::optional<std::uint8_t> mains_hum_in_spectrum(std::span<const float> levels,
                                                  float bin_width) {
  std::optional<float> hum;
  const ToneProbe fifty = tone_peak_at(levels, bin_width, 50.0f);
  const ToneProbe sixty = tone_peak_at(levels, bin_width, 60.0f);
  // Prominence, not level, decides when both tones pass: 15 dB at 50 Hz against 18 dB at 60 Hz
  // gives 60 Hz.
  if (passes(fifty)) {
    hum = passes(sixty) && sixty.prominence_db >= fifty.prominence_db ? 60.0f : 50.0f;
  } else if (passes(sixty)) {
    hum = 60.0f;
  }
  if (!hum) return std::nullopt;
  return *hum > 55.0f ? std::uint8_t{1} : std::uint8_t{0};
}

// Values are positional, so their order matters. Mains 1 with target 1 starts the chain with hum
// {1, 6, 30} and ends it with match_loudness {-16, -1}.
std::vector<RepairItem> repair_chain(std::optional<std::uint8_t> mains, std::uint8_t target_index) {
  const LoudnessTarget& target = loudness_target(target_index);
  std::vector<RepairItem> chain;
  if (mains) chain.push_back({"hum", {static_cast<float>(*mains), 6.0f, 30.0f}, true});
  chain.push_back({"clicks", {5.0f}, false});
  chain.push_back({"adaptive_noise", {10.0f, 1.5f, 0.6f}, true});
  chain.push_back({"de_esser", {6000.0f, -30.0f, 10.0f}, false});
  chain.push_back({"equalizer",
                   {1.0f, 80.0f, 100.0f, 0.0f, 250.0f, -2.0f, 1.0f, 1500.0f, 0.0f, 1.0f, 4000.0f,
                    2.0f, 1.0f, 8000.0f, 0.0f, 0.0f, 16000.0f},
                   true});
  chain.push_back({"match_loudness",
                   {static_cast<float>(target.lufs), static_cast<float>(target.ceiling_db)},
                   true});
  return chain;
}

std::vector<RackStep> repair_steps(std::span<const RepairItem> chain) {
  std::vector<RackItem> items;
  items.reserve(chain.size());
  for (const RepairItem& repair : chain) {
    const std::optional<RackEffectId> id = rack_effect_from_text(repair.fx);
    // An identifier the rack does not know is skipped without an error, so a misspelt one just
    // gives a shorter chain.
    if (!id) continue;
    RackItem item{*id, repair.values, true};
    if (repair.normalized) item.normalize();
    items.push_back(std::move(item));
  }
  return effects_from_rack(items);
}

std::expected<AudioBuffer, base::AudioError> suggest_repair_job(
    std::shared_ptr<const AudioBuffer> file, std::uint8_t target_index,
    const std::shared_ptr<FixSlot>& slot, const RepairApply& apply) {
  FixReport report;
  report.loudness_before = integrated_loudness(*file);
  const std::optional<std::uint8_t> mains = find_mains_hum(*file);
  report.hum_found = mains.has_value();
  const std::vector<RepairItem> chain = repair_chain(mains, target_index);

  auto processed = apply(*file, repair_steps(chain));
  if (!processed) return std::unexpected(processed.error());
  report.loudness_after = integrated_loudness(*processed);
  {
    // The lock covers only the assignment. Both measurements are finished by now, so a reader of
    // the slot does not wait for them.
    const std::lock_guard lock(slot->mutex);
    slot->report = report;
  }
  return processed;
}

}  // namespace sound_app::dsp
