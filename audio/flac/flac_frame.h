#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sound_app::audio::flac {

inline constexpr std::uint32_t kBlockSize = 4096;

// One block of every channel, already quantised to `bits` (16 or 24).
struct FrameInput {
  std::span<const std::span<const std::int32_t>> channels;  // equal lengths, 1 to 4096
  unsigned bits = 16;
  std::uint64_t frame_number = 0;
};

// The channel assignment of a frame: independent is the channel count minus
// one; 8 left/side, 9 right/side, 10 mid/side.
enum class StereoMode : std::uint8_t { Independent, LeftSide = 8, RightSide = 9, MidSide = 10 };

// The cheapest stereo coding of a block from the sums of first differences of
// its left, right, mid and side channels; ties keep the earlier of
// independent, left/side, right/side, mid/side.
StereoMode choose_stereo_mode(std::uint64_t cost_left, std::uint64_t cost_right,
                              std::uint64_t cost_mid, std::uint64_t cost_side);

// The working lists of one encoder, kept from frame to frame so that a run of
// frames allocates nothing once they have grown to a block's size.
struct FrameScratch {
  std::vector<std::int32_t> side;
  std::vector<std::int32_t> mid;
  std::vector<std::uint32_t> residuals;
  std::vector<std::uint64_t> partition_sums;
  std::vector<std::uint64_t> shifted_sums;
  std::vector<std::uint8_t> parameter_low;
  std::vector<std::uint8_t> parameter_high;
  std::vector<std::uint8_t> needed_low;
  std::vector<std::uint8_t> needed_high;
  std::vector<unsigned> parameters;
  std::vector<unsigned> best_parameters;
};

// Appends FLAC's UTF-8-like coding of a frame or sample number of up to 36
// bits.
void put_coded_number(std::vector<std::uint8_t>& out, std::uint64_t number);

// Encodes one FLAC frame: header, one subframe per channel (CONSTANT,
// FIXED of order 0 to 4 with partitioned Rice coding, or VERBATIM) and the
// CRC-16, appended to `out`.
void encode_frame(const FrameInput& input, FrameScratch& scratch, std::vector<std::uint8_t>& out);

}  // namespace sound_app::audio::flac
