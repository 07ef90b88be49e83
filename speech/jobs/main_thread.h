#pragma once

#include <functional>

namespace doc::jobs {

// Runs work on the main thread, in the order posted. `post` may be called from any thread and
// never waits for the work.
class MainThread {
 public:
  virtual ~MainThread() = default;
  virtual void post(std::function<void()> work) = 0;
};

}  // namespace doc::jobs
