#include "audio/flac/flac_frame.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>

#include "audio/flac/bit_writer.h"
#include "audio/flac/flac_crc.h"
#include "base/wide_vectors.h"

namespace sound_app::audio::flac {

namespace {

constexpr unsigned kMaxFixedOrder = 4;
constexpr unsigned kMaxPartitionOrder = 8;

// The loops over a block's samples below are compiled for wide vectors too.
// Coded samples have at most 25 bits (a 24-bit side channel), so their
// differences fit 32 bits.
ORV_WIDE_VECTOR_CLONES
std::uint64_t difference_cost(std::span<const std::int32_t> x) {
  std::uint64_t cost = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    const std::int32_t difference = x[i] - x[i - 1];
    cost += static_cast<std::uint32_t>(difference < 0 ? -difference : difference);
  }
  return cost;
}

ORV_WIDE_VECTOR_CLONES
void split_mid_side(std::span<const std::int32_t> left, std::span<const std::int32_t> right,
                    std::int32_t* mid, std::int32_t* side) {
  for (std::size_t i = 0; i < left.size(); ++i) {
    side[i] = left[i] - right[i];
    mid[i] = (left[i] + right[i]) >> 1;
  }
}

// Residuals fit in 32 bits: samples have at most 25 bits and the order-4
// predictor's coefficients add up to 16 in magnitude.
template <unsigned kOrder>
std::int32_t fixed_residual(const std::int32_t* x, std::size_t i) {
  if constexpr (kOrder == 0) {
    return x[i];
  } else if constexpr (kOrder == 1) {
    return x[i] - x[i - 1];
  } else if constexpr (kOrder == 2) {
    return x[i] - 2 * x[i - 1] + x[i - 2];
  } else if constexpr (kOrder == 3) {
    return x[i] - 3 * x[i - 1] + 3 * x[i - 2] - x[i - 3];
  } else {
    return x[i] - 4 * x[i - 1] + 6 * x[i - 2] - 4 * x[i - 3] + x[i - 4];
  }
}

// 2r for r >= 0, -2r - 1 for r < 0.
std::uint32_t zigzag(std::int32_t r) {
  return (static_cast<std::uint32_t>(r) << 1) ^ static_cast<std::uint32_t>(r >> 31);
}

template <unsigned kOrder>
void add_residual(std::array<std::uint64_t, kMaxFixedOrder + 1>& sums, const std::int32_t* x,
                  std::size_t i) {
  sums[kOrder] += zigzag(fixed_residual<kOrder>(x, i));
}

// The residual sums of every order in one pass.
ORV_WIDE_VECTOR_CLONES
std::array<std::uint64_t, kMaxFixedOrder + 1> residual_sums(std::span<const std::int32_t> x,
                                                            unsigned max_order) {
  std::array<std::uint64_t, kMaxFixedOrder + 1> sums{};
  const std::int32_t* data = x.data();
  const std::size_t head = std::min<std::size_t>(x.size(), kMaxFixedOrder);
  for (std::size_t i = 0; i < head; ++i) {
    add_residual<0>(sums, data, i);
    if (i >= 1) add_residual<1>(sums, data, i);
    if (i >= 2) add_residual<2>(sums, data, i);
    if (i >= 3) add_residual<3>(sums, data, i);
  }
  std::uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  for (std::size_t i = kMaxFixedOrder; i < x.size(); ++i) {
    s0 += zigzag(fixed_residual<0>(data, i));
    s1 += zigzag(fixed_residual<1>(data, i));
    s2 += zigzag(fixed_residual<2>(data, i));
    s3 += zigzag(fixed_residual<3>(data, i));
    s4 += zigzag(fixed_residual<4>(data, i));
  }
  sums[0] += s0;
  sums[1] += s1;
  sums[2] += s2;
  sums[3] += s3;
  sums[4] += s4;
  for (unsigned order = max_order + 1; order <= kMaxFixedOrder; ++order) {
    sums[order] = std::numeric_limits<std::uint64_t>::max();
  }
  return sums;
}

template <unsigned kOrder>
[[gnu::always_inline]] inline void fill_residuals(std::span<const std::int32_t> x, std::uint32_t* out) {
  for (std::size_t i = kOrder; i < x.size(); ++i) {
    out[i - kOrder] = zigzag(fixed_residual<kOrder>(x.data(), i));
  }
}

template <unsigned... kOrders>
[[gnu::always_inline]] inline void fill_residuals_of(std::span<const std::int32_t> x, unsigned order,
                                                     std::uint32_t* out,
                                                     std::integer_sequence<unsigned, kOrders...>) {
  ((order == kOrders ? fill_residuals<kOrders>(x, out) : void()), ...);
}

// The mapped residuals of the order, for i = order .. n-1.
ORV_WIDE_VECTOR_CLONES
void fill_fixed_residuals(std::span<const std::int32_t> x, unsigned order, std::uint32_t* out) {
  fill_residuals_of(x, order, out, std::make_integer_sequence<unsigned, kMaxFixedOrder + 1>{});
}

// The order whose residual sum is smallest (the lower order on a tie); its
// mapped residuals, for i = order .. n-1, go to `residuals`.
unsigned best_fixed_prediction(std::span<const std::int32_t> x, std::vector<std::uint32_t>& residuals) {
  const unsigned max_order =
      static_cast<unsigned>(std::min<std::size_t>(kMaxFixedOrder, x.size() - 1));
  const auto sums = residual_sums(x, max_order);
  const unsigned best =
      static_cast<unsigned>(std::min_element(sums.begin(), sums.end()) - sums.begin());
  residuals.resize(x.size() - best);
  fill_fixed_residuals(x, best, residuals.data());
  return best;
}

// The sum of the values shifted right by each k of low .. high, into
// sums[0 .. high - low].
ORV_WIDE_VECTOR_CLONES
void shifted_sums(std::span<const std::uint32_t> values, unsigned low, unsigned high, std::uint64_t* sums) {
  for (unsigned k = low; k <= high; ++k) {
    std::uint64_t sum = 0;
    for (const std::uint32_t u : values) {
      sum += u >> k;
    }
    sums[k - low] = sum;
  }
}

// The Rice coding of the residuals at one partition order; its parameters
// are FrameScratch::best_parameters.
struct RiceCoding {
  unsigned partition_order = 0;
  unsigned parameter_width = 4;
  std::uint64_t bits = std::numeric_limits<std::uint64_t>::max();
};

struct ParameterRange {
  unsigned low;
  unsigned high;
};

// The Rice parameters tried for a partition with this mean.
ParameterRange parameter_range(std::uint64_t mean) {
  const unsigned b = static_cast<unsigned>(std::bit_width(mean));
  const unsigned capped = std::min(b, 30u);
  return {capped >= 2 ? capped - 2 : 0, std::min(b, 29u) + 1};
}

// Partition `part` of order p sits at (1 << p) - 1 + part in the lists of
// every order's partitions, coarsest first.
std::size_t slot_of(unsigned p, std::size_t part) { return (std::size_t{1} << p) - 1 + part; }

// Tries the partition orders 0 … 8 while the block divides and the predictor
// order stays below the partition length. Each order's cost is computed from
// sums over the partitions of the finest order tried, which the coarser
// partitions are unions of: for each finest partition the residual sum and
// the sum of (u >> k) for every parameter k that any partition may try.
RiceCoding best_rice_coding(std::span<const std::uint32_t> residuals, std::size_t n, unsigned order,
                            FrameScratch& scratch) {
  unsigned finest = 0;
  while (finest < kMaxPartitionOrder && n % (std::size_t{1} << (finest + 1)) == 0 &&
         order < (n >> (finest + 1))) {
    ++finest;
  }
  const std::size_t fine_count = std::size_t{1} << finest;
  const std::size_t fine_length = n >> finest;
  const auto fine_partition = [&](std::size_t j) {
    const std::size_t start = j == 0 ? 0 : j * fine_length - order;
    return residuals.subspan(start, (j + 1) * fine_length - order - start);
  };
  const std::size_t slots = slot_of(finest + 1, 0);

  // The residual sums of the partitions of every order: each partition is
  // the union of two of the order below.
  std::vector<std::uint64_t>& sums = scratch.partition_sums;
  sums.assign(slots, 0);
  for (std::size_t j = 0; j < fine_count; ++j) {
    shifted_sums(fine_partition(j), 0, 0, &sums[slot_of(finest, j)]);
  }
  for (unsigned p = finest; p-- > 0;) {
    for (std::size_t part = 0; part < (std::size_t{1} << p); ++part) {
      sums[slot_of(p, part)] = sums[slot_of(p + 1, 2 * part)] + sums[slot_of(p + 1, 2 * part + 1)];
    }
  }
  const auto count_of = [&](unsigned p, std::size_t part) {
    return (n >> p) - (part == 0 ? order : 0);
  };
  scratch.parameter_low.resize(slots);
  scratch.parameter_high.resize(slots);
  scratch.needed_low.resize(slots);
  scratch.needed_high.resize(slots);
  unsigned low = 31;
  unsigned high = 0;
  for (unsigned p = 0; p <= finest; ++p) {
    for (std::size_t part = 0; part < (std::size_t{1} << p); ++part) {
      const std::size_t slot = slot_of(p, part);
      const ParameterRange range =
          parameter_range(sums[slot] / std::max<std::size_t>(count_of(p, part), 1));
      scratch.parameter_low[slot] = static_cast<std::uint8_t>(range.low);
      scratch.parameter_high[slot] = static_cast<std::uint8_t>(range.high);
      scratch.needed_low[slot] = scratch.parameter_low[slot];
      scratch.needed_high[slot] = scratch.parameter_high[slot];
      low = std::min(low, range.low);
      high = std::max(high, range.high);
    }
  }

  // A partition's sums are needed for the parameters that it and the
  // partitions holding it try; only those are taken.
  for (unsigned p = 1; p <= finest; ++p) {
    for (std::size_t part = 0; part < (std::size_t{1} << p); ++part) {
      const std::size_t slot = slot_of(p, part);
      const std::size_t parent = slot_of(p - 1, part / 2);
      scratch.needed_low[slot] = std::min(scratch.parameter_low[slot], scratch.needed_low[parent]);
      scratch.needed_high[slot] = std::max(scratch.parameter_high[slot], scratch.needed_high[parent]);
    }
  }

  // shifted[slot * ks + k - low]: the sum of (u >> k) over the partition.
  const std::size_t ks = high - low + 1;
  std::vector<std::uint64_t>& shifted = scratch.shifted_sums;
  shifted.resize(slots * ks);
  const auto shifted_sum = [&](std::size_t slot, unsigned k) -> std::uint64_t& {
    return shifted[slot * ks + (k - low)];
  };
  for (std::size_t j = 0; j < fine_count; ++j) {
    const std::size_t slot = slot_of(finest, j);
    const unsigned first = scratch.needed_low[slot];
    shifted_sums(fine_partition(j), first, scratch.needed_high[slot], &shifted_sum(slot, first));
  }
  for (unsigned p = finest; p-- > 0;) {
    for (std::size_t part = 0; part < (std::size_t{1} << p); ++part) {
      const std::size_t slot = slot_of(p, part);
      for (unsigned k = scratch.needed_low[slot]; k <= scratch.needed_high[slot]; ++k) {
        shifted_sum(slot, k) = shifted_sum(slot_of(p + 1, 2 * part), k) + shifted_sum(slot_of(p + 1, 2 * part + 1), k);
      }
    }
  }

  RiceCoding best;
  for (unsigned p = 0; p <= finest; ++p) {
    RiceCoding coding{p, 4, 0};
    scratch.parameters.clear();
    for (std::size_t part = 0; part < (std::size_t{1} << p); ++part) {
      const std::size_t slot = slot_of(p, part);
      const std::uint64_t count = count_of(p, part);
      unsigned best_k = scratch.parameter_low[slot];
      std::uint64_t best_bits = std::numeric_limits<std::uint64_t>::max();
      for (unsigned k = scratch.parameter_low[slot]; k <= scratch.parameter_high[slot]; ++k) {
        const std::uint64_t bits = count * (k + 1) + shifted_sum(slot, k);
        if (bits < best_bits) {
          best_bits = bits;
          best_k = k;
        }
      }
      scratch.parameters.push_back(best_k);
      coding.bits += best_bits;
      if (best_k >= 15) {
        coding.parameter_width = 5;
      }
    }
    coding.bits += std::uint64_t{coding.parameter_width} << p;
    if (coding.bits < best.bits) {
      best = coding;
      std::swap(scratch.parameters, scratch.best_parameters);
    }
  }
  return best;
}

void write_subframe(BitWriter& writer, std::span<const std::int32_t> x, unsigned bits,
                    FrameScratch& scratch) {
  const std::size_t n = x.size();
  if (std::all_of(x.begin(), x.end(), [&](std::int32_t v) { return v == x[0]; })) {
    writer.put(0x00, 8);
    writer.put_signed(x[0], bits);
    return;
  }
  const unsigned order = best_fixed_prediction(x, scratch.residuals);
  const RiceCoding rice = best_rice_coding(scratch.residuals, n, order, scratch);
  const std::uint64_t fixed_bits = std::uint64_t{order} * bits + rice.bits + 6;
  if (fixed_bits >= std::uint64_t{n} * bits) {
    writer.put(0x02, 8);
    for (const std::int32_t v : x) {
      writer.put_signed(v, bits);
    }
    return;
  }
  writer.put(0x10 + order * 2, 8);
  for (unsigned i = 0; i < order; ++i) {
    writer.put_signed(x[i], bits);
  }
  writer.put(rice.parameter_width == 5 ? 1 : 0, 2);
  writer.put(rice.partition_order, 4);
  const std::size_t partition_samples = n >> rice.partition_order;
  const std::span<const unsigned> parameters = scratch.best_parameters;
  writer.put_reserved(rice.bits, [&](BitWriter::RawBits& bits) {
    const std::uint32_t* u = scratch.residuals.data();
    for (std::size_t part = 0; part < parameters.size(); ++part) {
      const unsigned k = parameters[part];
      bits.put(k, rice.parameter_width);
      const std::size_t count = part == 0 ? partition_samples - order : partition_samples;
      const std::uint32_t low_mask = (std::uint32_t{1} << k) - 1;
      for (const std::uint32_t* end = u + count; u != end; ++u) {
        const std::uint32_t zeros = *u >> k;
        if (zeros + 1 + k <= 32) {
          bits.put((std::uint32_t{1} << k) | (*u & low_mask), zeros + 1 + k);
        } else {
          bits.put_unary(zeros);
          bits.put(*u, k);
        }
      }
    }
  });
}

}  // namespace

// With c continuation bytes the number holds 6 + 5c bits, the lead byte
// starting with c + 1 one bits.
void put_coded_number(std::vector<std::uint8_t>& out, std::uint64_t number) {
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

void encode_frame(const FrameInput& input, FrameScratch& scratch, std::vector<std::uint8_t>& out) {
  const std::size_t n = input.channels.front().size();
  const std::size_t channel_count = input.channels.size();

  // The channels as coded, with their bits per sample.
  std::array<std::span<const std::int32_t>, 8> coded{};
  std::array<unsigned, 8> coded_bits{};
  std::copy(input.channels.begin(), input.channels.end(), coded.begin());
  coded_bits.fill(input.bits);
  unsigned assignment = static_cast<unsigned>(channel_count - 1);
  if (channel_count == 2) {
    const auto left = input.channels[0];
    const auto right = input.channels[1];
    scratch.side.resize(n);
    scratch.mid.resize(n);
    split_mid_side(left, right, scratch.mid.data(), scratch.side.data());
    const std::span<const std::int32_t> side = scratch.side;
    const std::span<const std::int32_t> mid = scratch.mid;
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

  const std::size_t start = out.size();
  // Room for a verbatim frame, growing the list geometrically as frames follow.
  const std::size_t room = start + n * channel_count * (input.bits + 1) / 8 + 64;
  if (out.capacity() < room) {
    out.reserve(std::max(room, 2 * out.capacity()));
  }
  const bool full_block = n == kBlockSize;
  const unsigned sample_size_code = input.bits == 24 ? 6 : 4;
  out.push_back(0xFF);
  out.push_back(0xF8);
  out.push_back(full_block ? 0xC0 : 0x70);
  out.push_back(static_cast<std::uint8_t>(assignment * 16 + sample_size_code * 2));
  put_coded_number(out, input.frame_number);
  if (!full_block) {
    out.push_back(static_cast<std::uint8_t>((n - 1) >> 8));
    out.push_back(static_cast<std::uint8_t>(n - 1));
  }
  out.push_back(crc8(std::span(out).subspan(start)));

  BitWriter writer(out);
  for (std::size_t c = 0; c < channel_count; ++c) {
    write_subframe(writer, coded[c], coded_bits[c], scratch);
  }
  writer.align();
  const std::uint16_t crc = crc16(std::span(out).subspan(start));
  out.push_back(static_cast<std::uint8_t>(crc >> 8));
  out.push_back(static_cast<std::uint8_t>(crc));
}

}  // namespace sound_app::audio::flac
