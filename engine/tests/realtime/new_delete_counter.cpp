// The sanitizer build's allocation counter: AddressSanitizer owns malloc and
// free there, so only the operator new and delete family is replaced (over
// malloc and free). The release build links the full counter of the effect
// processors' proof instead, which also interposes the C allocator.

#include <atomic>
#include <cstdlib>
#include <string>

#include "dsp/tests/realtime/call_counter.h"

namespace sound_app::dsp::realtime {
namespace {

constinit thread_local int guard_depth = 0;
constinit std::atomic<std::size_t> news{0};
constinit std::atomic<std::size_t> deletes{0};

}  // namespace

ForbiddenCallGuard::ForbiddenCallGuard() { ++guard_depth; }
ForbiddenCallGuard::~ForbiddenCallGuard() { --guard_depth; }

void reset_counts() {
  news.store(0);
  deletes.store(0);
}

std::size_t total_count() { return news.load() + deletes.load(); }

std::string describe_counts() {
  std::string text;
  if (news.load() > 0) text = "operator new " + std::to_string(news.load());
  if (deletes.load() > 0) {
    text += (text.empty() ? "" : ", ") + std::string("operator delete ") +
            std::to_string(deletes.load());
  }
  return text;
}

void* counted_new(std::size_t size, std::size_t alignment) {
  if (guard_depth > 0) news.fetch_add(1);
  const std::size_t bytes = size == 0 ? 1 : size;
  return alignment == 0
             ? std::malloc(bytes)
             : std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
}

void counted_delete(void* pointer) {
  if (guard_depth > 0 && pointer != nullptr) deletes.fetch_add(1);
  std::free(pointer);
}

}  // namespace sound_app::dsp::realtime
