/*
 * Builds, copies and edits planar sound, one sample vector per channel. create is the checked way
 * in; silent, slice and to_stereo fill the struct directly and take the rate as it is. Ranges are
 * 64-bit and may run past the end or backwards, so slice and replace_range clamp them first to the
 * buffer and then to each channel. That second step matters because the channel lists are public
 * and can be changed to differ in length.
 */
#include "dsp/audio_buffer.h"

#include <algorithm>
#include <utility>

namespace sound_app::dsp {
namespace {

struct ClampedRange {
  std::size_t start;
  std::size_t end;
};

ClampedRange clamp_range(std::uint64_t start, std::uint64_t end, std::size_t frames) {
  const std::size_t clamped_end = static_cast<std::size_t>(std::min<std::uint64_t>(end, frames));
  // Clamping against the clamped end keeps start <= end: 50 to 10 in 100 frames becomes the empty
  // range at 10, where replace_range then inserts.
  const std::size_t clamped_start =
      static_cast<std::size_t>(std::min<std::uint64_t>(start, clamped_end));
  return {clamped_start, clamped_end};
}

}  // namespace

std::expected<AudioBuffer, base::AudioError> AudioBuffer::create(ChannelList channels,
                                                                 std::uint32_t sample_rate) {
  if (sample_rate == 0) {
    return std::unexpected(base::AudioError::invalid_request("sample rate 0"));
  }
  if (!channels.empty()) {
    const std::size_t frames = channels.front().size();
    for (const auto& channel : channels) {
      if (channel.size() != frames) {
        return std::unexpected(base::AudioError::invalid_request("channels differ in length"));
      }
    }
  }
  return AudioBuffer{std::move(channels), sample_rate};
}

std::vector<float> AudioBuffer::interleave(const ChannelList& channels) {
  std::vector<float> out;
  if (channels.empty()) {
    return out;
  }
  const std::size_t frames = channels.front().size();
  out.reserve(frames * channels.size());
  for (std::size_t frame = 0; frame < frames; ++frame) {
    for (const auto& channel : channels) {
      // A shorter channel (outside the invariant) reads as silence rather than past its end.
      out.push_back(frame < channel.size() ? channel[frame] : 0.0F);
    }
  }
  return out;
}

ChannelList AudioBuffer::clone_channels(const ChannelList& channels) { return channels; }

AudioBuffer AudioBuffer::silent(std::uint32_t sample_rate, std::size_t channel_count,
                                std::size_t frames) {
  AudioBuffer buffer{{}, sample_rate};
  if (channel_count == 0) {
    return buffer;
  }
  std::vector<float> zeros(frames, 0.0F);
  // Copying the zeros into all channels but the last and moving them into that one saves an
  // allocation.
  buffer.channels.assign(channel_count - 1, zeros);
  buffer.channels.push_back(std::move(zeros));
  return buffer;
}

AudioBuffer AudioBuffer::slice(std::uint64_t start, std::uint64_t end) const {
  const ClampedRange range = clamp_range(start, end, frames());
  AudioBuffer out{{}, sample_rate};
  out.channels.reserve(channels.size());
  for (const auto& channel : channels) {
    const std::size_t channel_end = std::min(range.end, channel.size());
    const std::size_t channel_start = std::min(range.start, channel_end);
    out.channels.emplace_back(channel.begin() + static_cast<std::ptrdiff_t>(channel_start),
                              channel.begin() + static_cast<std::ptrdiff_t>(channel_end));
  }
  return out;
}

std::expected<void, base::AudioError> AudioBuffer::replace_range(std::uint64_t start,
                                                                 std::uint64_t end,
                                                                 const ChannelList& other) {
  if (other.size() != channels.size()) {
    return std::unexpected(base::AudioError::invalid_request("channel counts differ"));
  }
  const ClampedRange range = clamp_range(start, end, frames());
  // `other` must not be this buffer's own list, as insert may not read from the vector it grows.
  // Each channel's new length follows from its own replacement, so replacements of one length keep
  // equal channels equal.
  for (std::size_t c = 0; c < channels.size(); ++c) {
    auto& channel = channels[c];
    const std::size_t channel_end = std::min(range.end, channel.size());
    const std::size_t channel_start = std::min(range.start, channel_end);
    const auto first = channel.begin() + static_cast<std::ptrdiff_t>(channel_start);
    const auto last = channel.begin() + static_cast<std::ptrdiff_t>(channel_end);
    const std::size_t removed = channel_end - channel_start;
    // Replacing 4 frames of 10 by 6 copies 4 and inserts 2, giving 12; replacing them by 1 copies
    // 1 and erases 3, giving 7.
    const std::size_t overlap = std::min(removed, other[c].size());
    // Overwrite what both ranges share, then erase or insert the difference.
    std::copy_n(other[c].begin(), overlap, first);
    // Copying does not reallocate, so `first` and `last` still hold here; the erase or insert may
    // invalidate them, and neither is used afterwards.
    if (overlap < removed) {
      channel.erase(first + static_cast<std::ptrdiff_t>(overlap), last);
    } else {
      // Equal lengths come here too and insert nothing.
      channel.insert(last, other[c].begin() + static_cast<std::ptrdiff_t>(overlap),
                     other[c].end());
    }
  }
  return {};
}

AudioBuffer AudioBuffer::to_stereo() const {
  AudioBuffer out{{}, sample_rate};
  if (channels.empty()) {
    out.channels.resize(2);
  } else if (channels.size() == 1) {
    out.channels = {channels[0], channels[0]};
  } else {
    out.channels = {channels[0], channels[1]};
  }
  return out;
}

}  // namespace sound_app::dsp
