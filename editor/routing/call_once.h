#pragma once

// A callback the framework calls at most once: the call moves the captured values out, runs the
// body with them, and releases what the body did not take when it returns. Later calls do
// nothing.

#include <optional>
#include <utility>

namespace sound_app::editor {

template <class Body>
class CallOnce {
 public:
  explicit CallOnce(Body body) : body_(std::move(body)) {}

  template <class... Args>
  void operator()(Args&&... args) {
    if (!body_) return;
    Body body = std::move(*body_);
    body_.reset();
    body(std::forward<Args>(args)...);
  }

 private:
  std::optional<Body> body_;
};

}  // namespace sound_app::editor
