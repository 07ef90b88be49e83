/*
 * Tallies calls by kind in one array of atomic counters, and only those made while the calling
 * thread's guard depth is above zero. Without AddressSanitizer it defines the allocator, lock,
 * wait and write functions itself, so the program's calls bind here; each notes its kind and
 * forwards to the C library by another route. Under AddressSanitizer just counted_new and
 * counted_delete take part. The depth belongs to a thread but the counts are shared, so a test
 * clears the counts, raises a guard around the code it examines, and reads the totals afterwards.
 */
#include "base/testing/call_counter.h"

#include <array>
#include <atomic>
#include <cstdlib>

#if !defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <cerrno>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* pointer);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
ssize_t __write(int fd, const void* data, std::size_t size);
// The C library's own lock under its internal name, so that forwarding to it
// needs no symbol look-up (which itself locks).
int orv_real_pthread_mutex_lock(pthread_mutex_t* mutex);
// GLIBC_2.2.5 is the baseline symbol version of glibc on x86-64, so this binding is tied to that
// architecture.
__asm__(".symver orv_real_pthread_mutex_lock,__pthread_mutex_lock@GLIBC_2.2.5");
}
#endif

namespace base::testing::realtime {
namespace {

// A depth, not a flag, so that guards can nest. It is constant-initialized because malloc may run
// before any dynamic initializer has.
constinit thread_local int guard_depth = 0;
constinit std::array<std::atomic<std::size_t>, static_cast<std::size_t>(Call::Count)> counts{};

// Indexed by Call, so the order must follow the enum. A name left out would leave a null pointer
// at the end, which describe_counts would append.
constexpr std::array<const char*, static_cast<std::size_t>(Call::Count)> kNames = {
    "malloc",     "free",      "calloc",         "realloc",       "aligned alloc", "operator new",
    "operator delete", "pthread_mutex_lock", "pthread_cond_wait", "sem_wait", "write"};

// Runs inside malloc and pthread_mutex_lock themselves, so it must neither allocate nor lock, or
// it would call itself again.
void note(Call call) {
  if (guard_depth > 0) {
    counts[static_cast<std::size_t>(call)].fetch_add(1, std::memory_order_relaxed);
  }
}

#if defined(__SANITIZE_ADDRESS__)

// AddressSanitizer's allocator, so that it still checks the memory operator new
// hands out.
void* raw_allocate(std::size_t alignment, std::size_t size) {
  // std::aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become (100 + 63) /
  // 64 * 64 = 128.
  return alignment == 0 ? std::malloc(size)
                        : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void raw_free(void* pointer) { std::free(pointer); }

#else

// The C library's allocator under its internal names, which the counted
// replacements below do not see.
void* raw_allocate(std::size_t alignment, std::size_t size) {
  return alignment == 0 ? __libc_malloc(size) : __libc_memalign(alignment, size);
}
void raw_free(void* pointer) { __libc_free(pointer); }

template <typename Function>
Function next_symbol(const char* name) {
  // RTLD_NEXT searches the objects loaded after this one, which passes over the replacement
  // defined below; a plain look-up could find that replacement and recurse.
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using CondWait = int (*)(pthread_cond_t*, pthread_mutex_t*);
using SemWait = int (*)(sem_t*);

// Looked up before main, outside any guard.
const CondWait real_cond_wait = next_symbol<CondWait>("pthread_cond_wait");
const SemWait real_sem_wait = next_symbol<SemWait>("sem_wait");

#endif

}  // namespace

ForbiddenCallGuard::ForbiddenCallGuard() { ++guard_depth; }
ForbiddenCallGuard::~ForbiddenCallGuard() { --guard_depth; }

void reset_counts() {
  // Cleared one by one, not as a single step, so a guarded call on another thread meanwhile may be
  // kept or lost.
  for (auto& count : counts) count.store(0);
}

std::size_t total_count() {
  std::size_t total = 0;
  for (const auto& count : counts) total += count.load();
  return total;
}

std::string describe_counts() {
  std::string text;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    // Kinds with no calls are left out, so a test that meets none gets an empty text.
    if (const std::size_t n = counts[i].load(); n > 0) {
      if (!text.empty()) text += ", ";
      text += kNames[i];
      text += ' ';
      text += std::to_string(n);
    }
  }
  return text;
}

void* counted_new(std::size_t size, std::size_t alignment) {
  note(Call::OperatorNew);
  // A request for 0 bytes becomes 1, since malloc(0) may return null and the throwing forms of
  // operator new would take that for exhausted memory.
  return raw_allocate(alignment, size == 0 ? 1 : size);
}

void counted_delete(void* pointer) {
  note(Call::OperatorDelete);
  // Goes past the replaced free, so that one delete is not counted as a Free as well.
  raw_free(pointer);
}

}  // namespace base::testing::realtime

#if !defined(__SANITIZE_ADDRESS__)

using base::testing::realtime::Call;
using base::testing::realtime::note;
using base::testing::realtime::raw_allocate;

extern "C" {

void* malloc(std::size_t size) {
  note(Call::Malloc);
  return __libc_malloc(size);
}
void free(void* pointer) {
  note(Call::Free);
  __libc_free(pointer);
}
void* calloc(std::size_t count, std::size_t size) {
  note(Call::Calloc);
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
  note(Call::Realloc);
  return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  note(Call::AlignedAlloc);
  return raw_allocate(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  note(Call::AlignedAlloc);
  return raw_allocate(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  note(Call::AlignedAlloc);
  void* memory = raw_allocate(alignment, size);
  // posix_memalign reports failure through its result, not errno, and *out is written only on
  // success.
  if (memory == nullptr) return ENOMEM;
  *out = memory;
  return 0;
}
void* valloc(std::size_t size) {
  note(Call::AlignedAlloc);
  return raw_allocate(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
}
int pthread_mutex_lock(pthread_mutex_t* mutex) {
  note(Call::MutexLock);
  return orv_real_pthread_mutex_lock(mutex);
}
int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex) {
  note(Call::ConditionWait);
  return base::testing::realtime::real_cond_wait(condition, mutex);
}
int sem_wait(sem_t* semaphore) {
  note(Call::SemaphoreWait);
  return base::testing::realtime::real_sem_wait(semaphore);
}
ssize_t write(int fd, const void* data, std::size_t size) {
  note(Call::Write);
  return __write(fd, data, size);
}

}  // extern "C"

#endif
