#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"
#include "dsp/rack/rack_item.h"

namespace sound_app::dsp {

// What a probe of one frequency in a dB spectrum found.
struct ToneProbe {
  bool found = false;
  float freq_hz = 0.0f;
  float prominence_db = 0.0f;  // the peak's height above the bands 6 to 15 Hz either side
  float level_db = 0.0f;
};

// Probes `frequency_hz` in `levels` (one dB value per bin of `bin_width` Hz, as
// spectrum_db gives them): the highest of the three bins around it against the mean of
// the side bands. Not found when the bins needed lie outside the spectrum.
ToneProbe tone_peak_at(std::span<const float> levels, float bin_width, float frequency_hz);

// Looks for mains hum in the first 30 s (a 16384-point spectrum; files shorter than that
// are not searched): 0 for 50 Hz, 1 for 60 Hz, nothing when no probe stands out by more
// than 12 dB at a level above -80 dB. Equal prominence goes to 60 Hz.
std::optional<std::uint8_t> find_mains_hum(const AudioBuffer& file);

// The same decision on a dB spectrum already taken.
std::optional<std::uint8_t> mains_hum_in_spectrum(std::span<const float> levels,
                                                  float bin_width);

// One item of the repair chain in its rack form: the rack identifier, its values in the
// order of the identifier's parameter table, and whether the rack's normalisation is to
// be applied to it before it is turned into a processing step.
struct RepairItem {
  std::string_view fx;
  std::vector<float> values;
  bool normalized = false;

  bool operator==(const RepairItem&) const = default;
};

// The fixed repair chain for speech, every item on: hum removal (only with a mains
// choice), click removal, quick noise cleanup, de-essing, a speech equaliser and loudness
// matching to the target of `target_index`.
std::vector<RepairItem> repair_chain(std::optional<std::uint8_t> mains, std::uint8_t target_index);

// The processing steps of a repair chain: each item as a rack item (normalised where it
// says so), through the rack's conversion.
std::vector<RackStep> repair_steps(std::span<const RepairItem> chain);

// The before and after figures that Fix my recording reports.
struct FixReport {
  std::optional<double> loudness_before;
  std::optional<double> loudness_after;
  bool hum_found = false;

  bool operator==(const FixReport&) const = default;
};

// Shared between the job and the editor, empty until the job succeeds.
struct FixSlot {
  std::mutex mutex;
  std::optional<FixReport> report;
};

// Applies the steps to the whole file (every step, in the channels the caller's view
// state chooses) and returns the processed copy: the editor's edit operation, or a
// stand-in for it.
using RepairApply = std::function<std::expected<AudioBuffer, base::AudioError>(
    const AudioBuffer& file, std::span<const RackStep> steps)>;

// The Fix my recording job: measures the loudness, looks for hum, applies the steps of
// the repair chain through `apply`, measures again and stores the report in the slot. On an error of
// the apply step it returns that error and leaves the slot empty.
[[nodiscard]] std::expected<AudioBuffer, base::AudioError> suggest_repair_job(
    std::shared_ptr<const AudioBuffer> file, std::uint8_t target_index,
    const std::shared_ptr<FixSlot>& slot, const RepairApply& apply);

}  // namespace sound_app::dsp
