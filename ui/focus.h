#pragma once

// Focus handles: the identity that keyboard focus moves between. Equal handles are copies.

#include <cstdint>
#include <memory>

namespace ui {

class FocusHandle {
 public:
  // A new handle; `tab_stop` makes the Tab key reach it.
  static FocusHandle make(bool tab_stop);
  std::uint64_t id() const { return state_->id; }
  bool tab_stop() const { return state_->tab_stop; }
  friend bool operator==(const FocusHandle& a, const FocusHandle& b) { return a.state_ == b.state_; }

 private:
  struct State {
    std::uint64_t id;
    bool tab_stop;
  };
  explicit FocusHandle(std::shared_ptr<const State> state) : state_(std::move(state)) {}
  std::shared_ptr<const State> state_;
};

}  // namespace ui
