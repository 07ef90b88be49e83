#include "audio/flac/flac_frame.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>

#include "audio/flac/bit_writer.h"
#include "audio/flac/flac_crc.h"

namespace sound_app::audio::flac {

namespace {

constexpr unsigned kMaxFixedOrder = 4;
constexpr unsigned kMaxPartitionOrder = 8;

std::uint64_t difference_cost(std::span<const std::int32_t> x) {
  std::uint64_t cost = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    cost += static_cast<std::uint64_t>(std::llabs(std::int64_t{x[i]} - x[i - 1]));
  }
  return cost;
}

template <unsigned kOrder>
std::int64_t fixed_residual(const std::int32_t* x, std::size_t i) {
  if constexpr (kOrder == 0) {
    return x[i];
  } else if constexpr (kOrder == 1) {
    return std::int64_t{x[i]} - x[i - 1];
  } else if constexpr (kOrder == 2) {
    return std::int64_t{x[i]} - 2 * std::int64_t{x[i - 1]} + x[i - 2];
  } else if constexpr (kOrder == 3) {
    return std::int64_t{x[i]} - 3 * std::int64_t{x[i - 1]} + 3 * std::int64_t{x[i - 2]} - x[i - 3];
  } else {
    return std::int64_t{x[i]} - 4 * std::int64_t{x[i - 1]} + 6 * std::int64_t{x[i - 2]} -
           4 * std::int64_t{x[i - 3]} + x[i - 4];
  }
}

std::uint64_t zigzag(std::int64_t r) {
  return r >= 0 ? static_cast<std::uint64_t>(r) * 2 : static_cast<std::uint64_t>(-(r + 1)) * 2 + 1;
}

// The mapped residuals of each order, and the order whose sum is smallest.
struct Prediction {
  unsigned order = 0;
  std::vector<std::uint64_t> residuals;  // for i = order .. n-1
};

template <unsigned kOrder>
std::uint64_t residual_sum(std::span<const std::int32_t> x) {
  std::uint64_t sum = 0;
  for (std::size_t i = kOrder; i < x.size(); ++i) {
    sum += zigzag(fixed_residual<kOrder>(x.data(), i));
  }
  return sum;
}

template <unsigned kOrder>
void fill_residuals(std::span<const std::int32_t> x, std::vector<std::uint64_t>& out) {
  out.resize(x.size() - kOrder);
  for (std::size_t i = kOrder; i < x.size(); ++i) {
    out[i - kOrder] = zigzag(fixed_residual<kOrder>(x.data(), i));
  }
}

Prediction best_fixed_prediction(std::span<const std::int32_t> x) {
  using SumFn = std::uint64_t (*)(std::span<const std::int32_t>);
  using FillFn = void (*)(std::span<const std::int32_t>, std::vector<std::uint64_t>&);
  static constexpr std::array<SumFn, kMaxFixedOrder + 1> kSums{
      residual_sum<0>, residual_sum<1>, residual_sum<2>, residual_sum<3>, residual_sum<4>};
  static constexpr std::array<FillFn, kMaxFixedOrder + 1> kFills{
      fill_residuals<0>, fill_residuals<1>, fill_residuals<2>, fill_residuals<3>,
      fill_residuals<4>};

  const unsigned max_order =
      static_cast<unsigned>(std::min<std::size_t>(kMaxFixedOrder, x.size() - 1));
  unsigned best = 0;
  std::uint64_t best_sum = kSums[0](x);
  for (unsigned order = 1; order <= max_order; ++order) {
    const std::uint64_t sum = kSums[order](x);
    if (sum < best_sum) {
      best_sum = sum;
      best = order;
    }
  }
  Prediction prediction{best, {}};
  kFills[best](x, prediction.residuals);
  return prediction;
}

// The Rice coding of the residuals at one partition order.
struct RiceCoding {
  unsigned partition_order = 0;
  std::vector<unsigned> parameters;
  unsigned parameter_width = 4;
  std::uint64_t bits = std::numeric_limits<std::uint64_t>::max();
};

std::uint64_t rice_bits(std::span<const std::uint64_t> u, unsigned k) {
  std::uint64_t bits = 0;
  for (const std::uint64_t value : u) {
    bits += value >> k;
  }
  return bits + u.size() * (k + 1);
}

RiceCoding rice_coding_at(std::span<const std::uint64_t> residuals, std::size_t n, unsigned order,
                          unsigned p) {
  RiceCoding coding{p, {}, 4, 0};
  const std::size_t partitions = std::size_t{1} << p;
  const std::size_t partition_samples = n >> p;
  std::size_t at = 0;
  for (std::size_t part = 0; part < partitions; ++part) {
    const std::size_t count = part == 0 ? partition_samples - order : partition_samples;
    const auto values = residuals.subspan(at, count);
    at += count;
    std::uint64_t sum = 0;
    for (const std::uint64_t value : values) {
      sum += value;
    }
    const std::uint64_t mean = sum / std::max<std::size_t>(count, 1);
    const unsigned b = static_cast<unsigned>(std::bit_width(mean));
    const unsigned low = std::min(b, 30u) >= 2 ? std::min(b, 30u) - 2 : 0;
    const unsigned high = std::min(b, 29u) + 1;
    unsigned best_k = low;
    std::uint64_t best_bits = rice_bits(values, low);
    for (unsigned k = low + 1; k <= high; ++k) {
      const std::uint64_t bits = rice_bits(values, k);
      if (bits < best_bits) {
        best_bits = bits;
        best_k = k;
      }
    }
    coding.parameters.push_back(best_k);
    coding.bits += best_bits;
    if (best_k >= 15) {
      coding.parameter_width = 5;
    }
  }
  coding.bits += std::uint64_t{coding.parameter_width} * partitions;
  return coding;
}

RiceCoding best_rice_coding(std::span<const std::uint64_t> residuals, std::size_t n,
                            unsigned order) {
  RiceCoding best;
  for (unsigned p = 0; p <= kMaxPartitionOrder; ++p) {
    if (n % (std::size_t{1} << p) != 0 || order >= (n >> p)) {
      break;
    }
    RiceCoding coding = rice_coding_at(residuals, n, order, p);
    if (coding.bits < best.bits) {
      best = std::move(coding);
    }
  }
  return best;
}

void write_subframe(BitWriter& writer, std::span<const std::int32_t> x, unsigned bits) {
  const std::size_t n = x.size();
  if (std::all_of(x.begin(), x.end(), [&](std::int32_t v) { return v == x[0]; })) {
    writer.put(0x00, 8);
    writer.put_signed(x[0], bits);
    return;
  }
  const Prediction prediction = best_fixed_prediction(x);
  const RiceCoding rice = best_rice_coding(prediction.residuals, n, prediction.order);
  const std::uint64_t fixed_bits = std::uint64_t{prediction.order} * bits + rice.bits + 6;
  if (fixed_bits >= std::uint64_t{n} * bits) {
    writer.put(0x02, 8);
    for (const std::int32_t v : x) {
      writer.put_signed(v, bits);
    }
    return;
  }
  writer.put(0x10 + prediction.order * 2, 8);
  for (unsigned i = 0; i < prediction.order; ++i) {
    writer.put_signed(x[i], bits);
  }
  writer.put(rice.parameter_width == 5 ? 1 : 0, 2);
  writer.put(rice.partition_order, 4);
  const std::size_t partition_samples = n >> rice.partition_order;
  std::size_t at = 0;
  for (std::size_t part = 0; part < rice.parameters.size(); ++part) {
    const unsigned k = rice.parameters[part];
    writer.put(k, rice.parameter_width);
    const std::size_t count = part == 0 ? partition_samples - prediction.order : partition_samples;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t u = prediction.residuals[at + i];
      writer.put_unary(u >> k);
      writer.put(static_cast<std::uint32_t>(u), k);
    }
    at += count;
  }
}

// FLAC's UTF-8-like coding of a frame number of up to 36 bits: with c
// continuation bytes the number holds 6 + 5c bits, the lead byte starting with
// c + 1 one bits.
void put_frame_number(std::vector<std::uint8_t>& out, std::uint64_t number) {
  if (number < 0x80) {
    out.push_back(static_cast<std::uint8_t>(number));
    return;
  }
  unsigned continuation = 1;
  while (continuation < 6 && number >= (std::uint64_t{1} << (6 + 5 * continuation))) {
    ++continuation;
  }
  const auto lead_mark = static_cast<std::uint8_t>(0xFF00u >> (continuation + 1));
  out.push_back(static_cast<std::uint8_t>(lead_mark | (number >> (6 * continuation))));
  for (unsigned i = continuation; i-- > 0;) {
    out.push_back(static_cast<std::uint8_t>(0x80 | ((number >> (6 * i)) & 0x3F)));
  }
}

}  // namespace

StereoMode choose_stereo_mode(std::uint64_t cost_left, std::uint64_t cost_right,
                              std::uint64_t cost_mid, std::uint64_t cost_side) {
  StereoMode mode = StereoMode::Independent;
  std::uint64_t best = cost_left + cost_right;
  const std::array<std::pair<StereoMode, std::uint64_t>, 3> candidates{{
      {StereoMode::LeftSide, cost_left + cost_side},
      {StereoMode::RightSide, cost_right + cost_side},
      {StereoMode::MidSide, cost_mid + cost_side},
  }};
  for (const auto& [candidate, cost] : candidates) {
    if (cost < best) {
      best = cost;
      mode = candidate;
    }
  }
  return mode;
}

std::vector<std::uint8_t> encode_frame(const FrameInput& input) {
  const std::size_t n = input.channels.front().size();
  const std::size_t channel_count = input.channels.size();

  // The channels as coded, with their bits per sample.
  std::vector<std::span<const std::int32_t>> coded(input.channels.begin(), input.channels.end());
  std::vector<unsigned> coded_bits(channel_count, input.bits);
  std::vector<std::int32_t> side;
  std::vector<std::int32_t> mid;
  unsigned assignment = static_cast<unsigned>(channel_count - 1);
  if (channel_count == 2) {
    const auto left = input.channels[0];
    const auto right = input.channels[1];
    side.resize(n);
    mid.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      side[i] = left[i] - right[i];
      mid[i] = (left[i] + right[i]) >> 1;
    }
    const StereoMode mode = choose_stereo_mode(difference_cost(left), difference_cost(right),
                                               difference_cost(mid), difference_cost(side));
    assignment = mode == StereoMode::Independent ? 1 : static_cast<unsigned>(mode);
    if (mode == StereoMode::LeftSide) {
      coded = {left, side};
      coded_bits = {input.bits, input.bits + 1};
    } else if (mode == StereoMode::RightSide) {
      coded = {side, right};
      coded_bits = {input.bits + 1, input.bits};
    } else if (mode == StereoMode::MidSide) {
      coded = {mid, side};
      coded_bits = {input.bits, input.bits + 1};
    }
  }

  std::vector<std::uint8_t> frame;
  frame.reserve(n * channel_count * input.bits / 8 + 32);
  const bool full_block = n == kBlockSize;
  const unsigned sample_size_code = input.bits == 24 ? 6 : 4;
  frame.push_back(0xFF);
  frame.push_back(0xF8);
  frame.push_back(full_block ? 0xC0 : 0x70);
  frame.push_back(static_cast<std::uint8_t>(assignment * 16 + sample_size_code * 2));
  put_frame_number(frame, input.frame_number);
  if (!full_block) {
    frame.push_back(static_cast<std::uint8_t>((n - 1) >> 8));
    frame.push_back(static_cast<std::uint8_t>(n - 1));
  }
  frame.push_back(crc8(frame));

  BitWriter writer(frame);
  for (std::size_t c = 0; c < channel_count; ++c) {
    write_subframe(writer, coded[c], coded_bits[c]);
  }
  writer.align();
  const std::uint16_t crc = crc16(frame);
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  frame.push_back(static_cast<std::uint8_t>(crc));
  return frame;
}

}  // namespace sound_app::audio::flac
