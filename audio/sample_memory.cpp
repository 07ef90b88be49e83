#include "audio/sample_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace sound_app::audio {
namespace {

// Below this the few faults saved are not worth a system call.
constexpr std::size_t kHugePageMinimumBytes = std::size_t{16} << 20;

void advise_huge_pages([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0 || bytes < kHugePageMinimumBytes) {
    return;
  }
  const auto page_bytes = static_cast<std::uintptr_t>(page);
  const auto begin = (reinterpret_cast<std::uintptr_t>(start) + page_bytes - 1) / page_bytes * page_bytes;
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) / page_bytes * page_bytes;
  if (end > begin) {
    // Only a matter of speed: a refusal leaves ordinary pages.
    (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
#endif
}

}  // namespace

void reserve_samples(std::vector<float>& channel, std::size_t samples) {
  if (samples <= channel.capacity()) {
    return;
  }
  channel.reserve(samples);
  advise_huge_pages(channel.data(), channel.capacity() * sizeof(float));
}

}  // namespace sound_app::audio
