/*
 * Shortens long pauses by finding them, planning one list of cuts and applying that list to each
 * channel. Silence is judged across all channels together and the cuts are shared, so the channels
 * stay aligned. The cuts are in ascending order and do not overlap, which the copying at the end
 * relies on.
 */
#include "dsp/offline/shorten_silences.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace sound_app::dsp {
namespace {

struct Pause {
  std::size_t start;
  std::size_t end;
};

// Frames of a duration in milliseconds, truncated; NaN and negatives give 0.
std::size_t frames_of_ms(double ms, std::uint32_t rate) {
  const double frames = ms * rate / 1000.0;
  if (!(frames > 0.0)) return 0;
  return frames < 1.8e19 ? static_cast<std::size_t>(frames) : ~std::size_t{0};
}

bool block_is_silent(const ChannelList& channels, std::size_t from, std::size_t to, float level) {
  for (const auto& channel : channels) {
    for (std::size_t i = from; i < to; ++i) {
      // The comparison is strict, so a level of 0 still accepts samples that are exactly 0.
      if (std::fabs(channel[i]) > level) return false;
    }
  }
  return true;
}

std::vector<Pause> find_pauses(const AudioBuffer& buffer, float level, std::size_t shortest) {
  const std::size_t frames = buffer.frames();
  // This is 480 frames at 48 kHz. The minimum of 1 keeps the loop moving at rates below 100 Hz,
  // where the division gives 0.
  const std::size_t block = std::max<std::size_t>(buffer.sample_rate / 100, 1);
  std::vector<Pause> pauses;
  std::optional<std::size_t> open;
  for (std::size_t b = 0; b < frames; b += block) {
    const bool silent = block_is_silent(buffer.channels, b, std::min(b + block, frames), level);
    if (silent && !open) open = b;
    if (!silent && open) {
      if (b - *open >= shortest) pauses.push_back({*open, b});
      open.reset();
    }
  }
  // A pause that runs to the end of the buffer has no loud block after it to close it, so it is
  // closed here.
  if (open && frames - *open >= shortest) pauses.push_back({*open, frames});
  return pauses;
}

}  // namespace

void shorten_silences(AudioBuffer& buffer, float silence_db, float min_silence_ms,
                      float keep_ms) {
  // No sample compares greater than a NaN level, so without this the whole buffer would count as
  // one pause.
  if (std::isnan(silence_db)) return;
  const std::uint32_t rate = buffer.sample_rate;
  // -60 dB gives 0.001; at -144 dB or lower only exact zeros are silent.
  const float level = silence_db <= -144.0f ? 0.0f : std::pow(10.0f, silence_db / 20.0f);
  const std::size_t shortest =
      frames_of_ms(std::fmax(std::fmax(min_silence_ms, keep_ms), 1.0f), rate);
  const std::size_t kept = frames_of_ms(std::fmax(keep_ms, 0.0f), rate);
  const std::vector<Pause> pauses = find_pauses(buffer, level, shortest);
  if (pauses.empty()) return;

  const std::size_t head = kept / 2;
  const std::size_t tail = kept - head;
  // Keeping 100 ms at 48 kHz gives a head and tail of 2400 frames and a crossfade of 240. A pause
  // from 48000 to 96000 then loses frames 50400 up to 93600.
  const std::size_t crossfade = std::min({head, tail, static_cast<std::size_t>(rate / 200)});
  // Each pause keeps [start, cut_from) and [cut_to, end); the frames between go.
  std::vector<Pause> cuts;
  for (const Pause& pause : pauses) {
    const std::size_t cut_from = pause.start + head;
    const std::size_t cut_to = pause.end >= tail ? pause.end - tail : 0;
    if (cut_from < cut_to) cuts.push_back({cut_from, cut_to});
  }

  for (auto& channel : buffer.channels) {
    // The crossfade reads only frames at or after the one it writes, so doing it in place
    // on the original frames gives what removing the pauses one by one would.
    for (const Pause& cut : cuts) {
      for (std::size_t i = 0; i < crossfade; ++i) {
        // With a crossfade of 0 the loop body does not run, so this does not divide by zero.
        const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(crossfade);
        const float fade_in = std::sin(std::fmin(w, 1.0f) * std::numbers::pi_v<float> / 2.0f);
        const float fade_out =
            std::sin(std::clamp(1.0f - w, 0.0f, 1.0f) * std::numbers::pi_v<float> / 2.0f);
        // The crossfade is no longer than the head, so this index stays inside the pause.
        float& kept_end = channel[cut.start - crossfade + i];
        // Blends in the last removed frames, so the sound runs on without a jump into the first
        // frame kept after the cut. The sine weights keep the summed power constant.
        kept_end = fade_in * channel[cut.end - crossfade + i] + fade_out * kept_end;
      }
    }
    std::vector<float> shortened;
    shortened.reserve(channel.size());
    std::size_t from = 0;
    for (const Pause& cut : cuts) {
      shortened.insert(shortened.end(), channel.begin() + static_cast<std::ptrdiff_t>(from),
                       channel.begin() + static_cast<std::ptrdiff_t>(cut.start));
      // The next copy starts after the removed frames; what follows the last cut is appended below
      // the loop.
      from = cut.end;
    }
    shortened.insert(shortened.end(), channel.begin() + static_cast<std::ptrdiff_t>(from),
                     channel.end());
    channel = std::move(shortened);
  }
}

}  // namespace sound_app::dsp
