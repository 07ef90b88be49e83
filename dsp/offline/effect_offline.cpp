/*
 * Renders a block-based effect onto a range of a buffer, with a processor built for this one call.
 * The range is processed first, directly or through a padded copy when there is latency. Channels
 * that weren't chosen then get their saved samples back, and last the processor's decay is mixed
 * onto what follows. The processor keeps its state through these steps, so the tail must come
 * after the range and use the same object.
 */
#include "dsp/offline/effect_offline.h"

#include <algorithm>
#include <cmath>

#include "dsp/effects/effect_factory.h"

namespace sound_app::dsp {
namespace {

constexpr std::size_t kBlock = 4096;
constexpr double kLongestTailSeconds = 30.0;
constexpr float kQuietSeconds = 2.5f;
constexpr float kAudible = 0.00001f;

bool is_chosen(const std::optional<std::vector<std::uint8_t>>& choice, std::size_t channel) {
  return !choice || channel >= choice->size() || (*choice)[channel] != 0;
}

// The pointers hold only while no channel is resized.
std::vector<float*> pointers_to(ChannelList& channels) {
  std::vector<float*> pointers;
  pointers.reserve(channels.size());
  for (auto& channel : channels) pointers.push_back(channel.data());
  return pointers;
}

void process_in_blocks(EffectProcessor& processor, const std::vector<float*>& channels,
                       std::size_t start, std::size_t end) {
  // Bounds are frame positions in the given channels: a range of 10000 frames runs as 4096, 4096
  // and 1808.
  for (std::size_t block = start; block < end; block += kBlock) {
    processor.process(channels, block, std::min(block + kBlock, end));
  }
}

// Processes frames [s, e) with the processor's delay removed: the range followed by
// `latency` zeros goes through it, and what comes out `latency` frames later is the result.
void process_aligned(EffectProcessor& processor, ChannelList& channels, std::size_t s,
                     std::size_t e, std::size_t latency) {
  // With 1000 frames and a latency of 100, 1100 frames go through and outputs 100 to 1099 land on
  // the range. The last input frame has then come out, so the processor's next output belongs to
  // frame e.
  const std::size_t n = e - s;
  ChannelList work(channels.size());
  for (std::size_t c = 0; c < channels.size(); ++c) {
    work[c].assign(n + latency, 0.0f);
    std::copy(channels[c].begin() + static_cast<std::ptrdiff_t>(s),
              channels[c].begin() + static_cast<std::ptrdiff_t>(e), work[c].begin());
  }
  process_in_blocks(processor, pointers_to(work), 0, n + latency);
  for (std::size_t c = 0; c < channels.size(); ++c) {
    std::copy_n(work[c].begin() + static_cast<std::ptrdiff_t>(latency), n,
                channels[c].begin() + static_cast<std::ptrdiff_t>(s));
  }
}

// Lets the processor ring out on silence and mixes what it gives onto the frames after
// `e`, until 30 s, the buffer's end, or 2.5 s in a row below audibility.
void mix_tail(EffectProcessor& processor, AudioBuffer& buffer, std::size_t e,
              const std::optional<std::vector<std::uint8_t>>& choice) {
  const std::size_t frames = buffer.frames();
  const double rate = buffer.sample_rate;
  // Bounding the tail by the frames left after `e` keeps the mixing inside the buffer.
  const std::size_t tail = std::min<std::size_t>(
      frames - e, static_cast<std::size_t>(kLongestTailSeconds * rate));
  // At 48000 Hz this is 120000 frames. Silence is counted in whole blocks, so the loop stops after
  // 30 full quiet blocks.
  const auto quiet_limit = static_cast<std::size_t>(kQuietSeconds * static_cast<float>(rate));
  ChannelList scratch(buffer.channels.size(), std::vector<float>(kBlock, 0.0f));
  const std::vector<float*> pointers = pointers_to(scratch);
  std::size_t done = 0;
  std::size_t quiet = 0;
  while (done < tail && quiet < quiet_limit) {
    const std::size_t count = std::min(tail - done, kBlock);
    // The processor works in place, so the last block's output has to be cleared before it can
    // serve as silent input.
    for (auto& channel : scratch) std::fill_n(channel.begin(), count, 0.0f);
    processor.process(pointers, 0, count);
    bool audible = false;
    for (std::size_t c = 0; c < scratch.size(); ++c) {
      // A channel left alone receives no tail, and its sound doesn't prolong the ringing either.
      if (!is_chosen(choice, c)) continue;
      float* target = buffer.channels[c].data() + e + done;
      for (std::size_t j = 0; j < count; ++j) {
        // Added rather than assigned, so the audio already after the range stays under the decay.
        target[j] += scratch[c][j];
        audible = audible || std::fabs(scratch[c][j]) > kAudible;
      }
    }
    // One audible sample in a chosen channel restarts the count of quiet frames.
    quiet = audible ? 0 : quiet + count;
    done += count;
  }
}

}  // namespace

void apply_effect_offline(AudioBuffer& buffer, const session::Effect& effect, std::uint64_t start,
                          std::uint64_t end,
                          const std::optional<std::vector<std::uint8_t>>& channel_choice) {
  if (buffer.channels.empty()) return;
  const std::size_t frames = buffer.frames();
  // The end is clamped first and the start then clamped to it, so s <= e <= frames and e - s can't
  // wrap. A reversed range becomes empty.
  const std::size_t e = static_cast<std::size_t>(std::min<std::uint64_t>(end, frames));
  const std::size_t s = static_cast<std::size_t>(std::min<std::uint64_t>(start, e));
  auto processor = build_effect_processor(effect, buffer.sample_rate, buffer.channels.size());
  const std::size_t latency = processor->latency();

  // The channels to leave alone are restored afterwards; the processor still sees them,
  // since some kinds mix channels.
  std::vector<std::pair<std::size_t, std::vector<float>>> kept;
  // Has to come before processing, which overwrites the range in every channel.
  for (std::size_t c = 0; c < buffer.channels.size(); ++c) {
    if (is_chosen(channel_choice, c)) continue;
    const auto& channel = buffer.channels[c];
    kept.emplace_back(c, std::vector<float>(channel.begin() + static_cast<std::ptrdiff_t>(s),
                                            channel.begin() + static_cast<std::ptrdiff_t>(e)));
  }

  // Without latency the output already lines up, so the buffer is processed directly and needs no
  // copy.
  if (latency > 0) {
    process_aligned(*processor, buffer.channels, s, e, latency);
  } else {
    process_in_blocks(*processor, pointers_to(buffer.channels), s, e);
  }
  for (const auto& [c, samples] : kept) {
    std::copy(samples.begin(), samples.end(),
              buffer.channels[c].begin() + static_cast<std::ptrdiff_t>(s));
  }
  // An empty range fed the processor nothing, so there is no decay to mix.
  if (s < e) mix_tail(*processor, buffer, e, channel_choice);
}

}  // namespace sound_app::dsp
