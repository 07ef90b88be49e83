#pragma once

// Lets go of values on a thread of its own. Freeing a gigabyte of samples hands
// its pages back to the system and takes a tenth of a second, too long for the
// main thread between two frames; a value handed over here is destroyed soon
// after, in the order handed over.

#include <memory>
#include <utility>

namespace base {

// Destroys `value` (its last holder, or one share of it) on the release thread.
void release_in_background(std::shared_ptr<void> value);

template <typename T>
void release_in_background(T&& value) {
  release_in_background(std::shared_ptr<void>(std::make_shared<std::decay_t<T>>(std::forward<T>(value))));
}

// Returns once every value handed over before the call has been destroyed.
void wait_for_background_release();

}  // namespace base
