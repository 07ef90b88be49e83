#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sound_app::document::zip {

// The bytes an entry unpacks to, grown as they appear and never past a limit,
// so that what a header declares costs no memory until the data backs it.
class GrowingBytes {
 public:
  // `bytes` is emptied; `first_size` is where growth starts (at most `limit`).
  GrowingBytes(std::vector<std::uint8_t>& bytes, std::uint64_t limit, std::uint64_t first_size);

  // Room after the `filled` bytes: none when the limit is reached, else at
  // least one byte, doubling the buffer (up to the limit) when it is full.
  // False when the memory cannot be had.
  [[nodiscard]] bool make_room(std::uint64_t filled, std::span<std::uint8_t>& room);

  // Cuts the buffer to the `filled` bytes.
  void finish(std::uint64_t filled);

 private:
  std::vector<std::uint8_t>& bytes_;
  std::uint64_t limit_;
  std::uint64_t next_size_;
};

}  // namespace sound_app::document::zip
