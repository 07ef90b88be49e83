#pragma once

// The user's answer to an approval question, and the channel it travels on:
// room for one decision, main thread only. The first decision sent wins; a
// later one finds the slot taken and changes nothing. The waiting task is
// resumed on the app's main queue, with the decision or, when every sender
// went without one, with nothing.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "ui/app.h"

namespace shell::ai::approval {

enum class ApprovalDecision : std::uint8_t { AllowOnce = 0, AllowForSession = 1, Deny = 2, NoAnswer = 3 };

// The one-byte answer code of a decision, as a waiting question carries it.
constexpr std::uint8_t answer_code(ApprovalDecision decision) { return static_cast<std::uint8_t>(decision); }

namespace detail {

struct DecisionSlot {
  ui::App* app = nullptr;
  std::optional<ApprovalDecision> decision;
  bool taken = false;  // a decision went in; the slot stays full
  bool receiver_alive = true;
  int senders = 0;
  std::coroutine_handle<> waiter;

  void wake(const std::shared_ptr<DecisionSlot>& self);
};

}  // namespace detail

class DecisionSender {
 public:
  explicit DecisionSender(std::shared_ptr<detail::DecisionSlot> slot);
  DecisionSender(const DecisionSender& other);
  DecisionSender& operator=(DecisionSender other) {
    std::swap(slot_, other.slot_);
    return *this;
  }
  ~DecisionSender();

  // Whether the decision went in: false when one went before or nobody waits any more.
  bool try_send(ApprovalDecision decision) const;

 private:
  std::shared_ptr<detail::DecisionSlot> slot_;
};

class DecisionReceiver {
 public:
  explicit DecisionReceiver(std::shared_ptr<detail::DecisionSlot> slot) : slot_(std::move(slot)) {}
  DecisionReceiver(DecisionReceiver&&) noexcept = default;
  DecisionReceiver& operator=(DecisionReceiver&&) = delete;
  ~DecisionReceiver();

  class [[nodiscard]] Wait {
   public:
    explicit Wait(detail::DecisionSlot& slot) : slot_(slot) {}
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    ~Wait() {
      if (slot_.waiter == handle_) slot_.waiter = {};
    }
    bool await_ready() const { return slot_.decision || slot_.senders == 0; }
    void await_suspend(std::coroutine_handle<> handle) { slot_.waiter = handle_ = handle; }
    std::optional<ApprovalDecision> await_resume() { return std::exchange(slot_.decision, std::nullopt); }

   private:
    detail::DecisionSlot& slot_;
    std::coroutine_handle<> handle_;
  };

  // The decision, or nothing once every sender has gone without one.
  Wait wait() { return Wait(*slot_); }

 private:
  std::shared_ptr<detail::DecisionSlot> slot_;
};

std::pair<DecisionSender, DecisionReceiver> make_decision_channel(ui::App& app);

}  // namespace shell::ai::approval
