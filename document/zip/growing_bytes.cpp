/*
 * Grows a caller's vector in steps up to a limit: make_room offers space to write into, and finish
 * cuts off the unused tail.
 */
#include "document/zip/growing_bytes.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace sound_app::document::zip {

GrowingBytes::GrowingBytes(std::vector<std::uint8_t>& bytes, std::uint64_t limit, std::uint64_t first_size)
    : bytes_(bytes), limit_(limit), next_size_(std::min(first_size, limit)) {
  bytes_.clear();
}

bool GrowingBytes::make_room(std::uint64_t filled, std::span<std::uint8_t>& room) {
  if (filled == bytes_.size() && filled < limit_) {
    // With first_size 100 and limit 250, a vector filled completely each time grows to 100, 200,
    // then 250 bytes.
    const std::uint64_t size = std::clamp<std::uint64_t>(std::max(next_size_, filled * 2), filled + 1, limit_);
    if (size > bytes_.max_size()) {
      return false;
    }
    try {
      // Reserving first keeps the vector from rounding its growth past the limit.
      bytes_.reserve(static_cast<std::size_t>(size));
      bytes_.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      return false;
    } catch (const std::length_error&) {
      return false;
    }
  }
  // Once filled reaches the limit, room comes back empty although the call succeeds.
  room = std::span(bytes_).subspan(static_cast<std::size_t>(filled));
  return true;
}

void GrowingBytes::finish(std::uint64_t filled) { bytes_.resize(static_cast<std::size_t>(filled)); }

}  // namespace sound_app::document::zip
