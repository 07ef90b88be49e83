#include "audio/sample_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cstdint>

namespace sound_app::audio {
namespace {

// Below this the few faults saved are not worth a system call.
constexpr std::size_t kHugePageMinimumBytes = std::size_t{16} << 20;

// Pages faulted in at once, on all cores, per task.
constexpr std::uintptr_t kPopulateBytes = std::uintptr_t{8} << 20;

// Asks for transparent huge pages on a large reservation and faults its pages in on all
// cores: the kernel clears every new page, and one thread filling a buffer front to back
// would wait for each clearing in turn.
void prepare_pages([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0 || bytes < kHugePageMinimumBytes) {
    return;
  }
  const auto page_bytes = static_cast<std::uintptr_t>(page);
  const auto begin = (reinterpret_cast<std::uintptr_t>(start) + page_bytes - 1) / page_bytes * page_bytes;
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) / page_bytes * page_bytes;
  if (end <= begin) {
    return;
  }
  // Only a matter of speed: a refusal leaves ordinary pages, faulted in when written.
  (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
  const std::uintptr_t parts = (end - begin + kPopulateBytes - 1) / kPopulateBytes;
  tbb::parallel_for(std::uintptr_t{0}, parts, [&](std::uintptr_t part) {
    const std::uintptr_t from = begin + part * kPopulateBytes;
    const std::uintptr_t to = std::min(end, from + kPopulateBytes);
    (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
  });
#endif
#endif
}

}  // namespace

void reserve_samples(std::vector<float>& channel, std::size_t samples) {
  if (samples <= channel.capacity()) {
    return;
  }
  channel.reserve(samples);
  prepare_pages(channel.data(), channel.capacity() * sizeof(float));
}

}  // namespace sound_app::audio
