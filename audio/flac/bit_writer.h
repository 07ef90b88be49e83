#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace sound_app::audio::flac {

// Appends bit fields to a byte list, most significant bit first.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  // The low `count` bits (at most 32) of `value`.
  void put(std::uint32_t value, unsigned count) {
    if (count == 0) {
      return;
    }
    const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
    accumulator_ = (accumulator_ << count) | (value & mask);
    pending_ += count;
    while (pending_ >= 8) {
      pending_ -= 8;
      out_.push_back(static_cast<std::uint8_t>(accumulator_ >> pending_));
    }
  }

  // A signed value in `count` bits, two's complement.
  void put_signed(std::int64_t value, unsigned count) {
    put(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)), count);
  }

  // Runs `fill(bits)` with a writer over room for `max_bits` more bits, for
  // long runs: its state lives in locals, out of reach of the byte stores.
  template <class Fill>
  void put_reserved(std::uint64_t max_bits, Fill&& fill) {
    const std::size_t start = out_.size();
    out_.resize(start + max_bits / 8 + 16);
    RawBits bits{accumulator_, pending_, out_.data() + start};
    fill(bits);
    bits.finish();
    accumulator_ = bits.accumulator;
    pending_ = bits.pending;
    out_.resize(static_cast<std::size_t>(bits.next - out_.data()));
  }

  // Whole 32-bit words go out at once; the accumulator keeps fewer than 32
  // bits between calls, and `finish` brings it back under 8.
  struct RawBits {
    std::uint64_t accumulator;
    unsigned pending;
    std::uint8_t* next;

    void put(std::uint32_t value, unsigned count) {
      const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
      accumulator = (accumulator << count) | (value & mask);
      pending += count;
      if (pending >= 32) {
        pending -= 32;
        const std::uint32_t word = __builtin_bswap32(static_cast<std::uint32_t>(accumulator >> pending));
        std::memcpy(next, &word, sizeof word);
        next += sizeof word;
      }
    }

    void finish() {
      while (pending >= 8) {
        pending -= 8;
        *next++ = static_cast<std::uint8_t>(accumulator >> pending);
      }
    }

    // `zeros` zero bits and then a one bit.
    void put_unary(std::uint64_t zeros) {
      while (zeros >= 32) {
        put(0, 32);
        zeros -= 32;
      }
      put(1, static_cast<unsigned>(zeros) + 1);
    }
  };

  // Pads the last byte with zero bits.
  void align() {
    if (pending_ > 0) {
      put(0, 8 - pending_);
    }
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t accumulator_ = 0;
  unsigned pending_ = 0;
};

}  // namespace sound_app::audio::flac
