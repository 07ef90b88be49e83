// The replaceable operator new and delete family of a counting test program:
// each form forwards to the counter the program links.

#include <cstddef>
#include <new>

#include "base/testing/call_counter.h"

using base::testing::realtime::counted_delete;
using base::testing::realtime::counted_new;

namespace {

// Makes a single attempt and turns null into std::bad_alloc, without calling a new-handler. An
// alignment of 0 asks for the default one.
void* new_or_throw(std::size_t size, std::size_t alignment = 0) {
  if (void* memory = counted_new(size, alignment)) return memory;
  throw std::bad_alloc();
}

std::size_t bytes_of(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }

}  // namespace

void* operator new(std::size_t size) { return new_or_throw(size); }
void* operator new[](std::size_t size) { return new_or_throw(size); }
// The nothrow forms hand null back to the caller; going through new_or_throw would end the
// process, since an exception cannot leave a noexcept function.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return counted_new(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return counted_new(size, 0);
}
// Chosen by the compiler for types aligned more strictly than the default operator new provides.
void* operator new(std::size_t size, std::align_val_t alignment) {
  return new_or_throw(size, bytes_of(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return new_or_throw(size, bytes_of(alignment));
}
// All the delete forms end in the same call, because the size and alignment are not needed to free
// memory: the pointer alone identifies the block, aligned or not.
void operator delete(void* pointer) noexcept { counted_delete(pointer); }
void operator delete[](void* pointer) noexcept { counted_delete(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { counted_delete(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { counted_delete(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { counted_delete(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { counted_delete(pointer); }
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept {
  counted_delete(pointer);
}
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept {
  counted_delete(pointer);
}
