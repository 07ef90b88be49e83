/*
 * Carries one decision from its senders to the waiting coroutine through a shared slot, whose wake
 * posts the resume to the app instead of running it inside the sender's call.
 */
#include "ai_connect/approval_decision.h"

namespace shell::ai::approval {

namespace detail {

void DecisionSlot::wake(const std::shared_ptr<DecisionSlot>& self) {
  if (!waiter) return;
  // The conditions are checked again when the posted task runs, as the receiver may have gone
  // meanwhile. Clearing waiter before the resume keeps a second posted task from resuming the same
  // handle.
  app->post([weak = std::weak_ptr<DecisionSlot>(self)](ui::App&) {
    auto slot = weak.lock();
    if (slot && slot->waiter && (slot->decision || slot->senders == 0)) std::exchange(slot->waiter, {}).resume();
  });
}

}  // namespace detail

DecisionSender::DecisionSender(std::shared_ptr<detail::DecisionSlot> slot) : slot_(std::move(slot)) {
  ++slot_->senders;
}

DecisionSender::DecisionSender(const DecisionSender& other) : DecisionSender(other.slot_) {}

DecisionSender::~DecisionSender() {
  if (--slot_->senders == 0) slot_->wake(slot_);
}

bool DecisionSender::try_send(ApprovalDecision decision) const {
  if (slot_->taken || !slot_->receiver_alive) return false;
  slot_->taken = true;
  slot_->decision = decision;
  slot_->wake(slot_);
  return true;
}

DecisionReceiver::~DecisionReceiver() {
  if (!slot_) return;
  slot_->receiver_alive = false;
  slot_->decision.reset();
}

std::pair<DecisionSender, DecisionReceiver> make_decision_channel(ui::App& app) {
  auto slot = std::make_shared<detail::DecisionSlot>();
  slot->app = &app;
  return {DecisionSender(slot), DecisionReceiver(slot)};
}

}  // namespace shell::ai::approval
