#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace sound_app::editor::play {

// The background executor of the editor: runs a body on a worker thread, then
// its continuation on the user-interface thread inside an update of the
// editor. The continuation holds the editor weakly: once the editor is gone it
// is dropped, never run, so a continuation may use the editor's state freely.
class Executor {
 public:
  virtual ~Executor() = default;
  virtual void spawn(std::function<void()> body, std::function<void()> continuation) = 0;
};

// A body that computes a value, and a continuation that takes it.
template <class Result, class Body, class Continuation>
void run_then(Executor& executor, Body body, Continuation continuation) {
  auto slot = std::make_shared<std::optional<Result>>();
  executor.spawn([slot, body = std::move(body)]() mutable { slot->emplace(body()); },
                 [slot, continuation = std::move(continuation)]() mutable {
                   if (*slot) continuation(std::move(**slot));
                 });
}

}  // namespace sound_app::editor::play
