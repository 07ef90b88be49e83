#include "ai_connect/pending_reply.h"

#include <utility>

namespace sound_app::ai {

using ai_connect::ToolReply;

namespace {

// Takes the sender out first, so that the slot is empty before anything is offered.
void answer(std::optional<base::Sender<ToolReply>>& slot, ToolReply reply) {
  if (!slot) {
    return;
  }
  const base::Sender<ToolReply> sender = std::move(*slot);
  slot.reset();
  sender.send(std::move(reply));
}

}  // namespace

PendingReply::PendingReply(base::Sender<ToolReply> sender) : slot_(std::make_shared<Slot>(std::move(sender))) {}

void PendingReply::send(ToolReply reply) const { answer(slot_->sender, std::move(reply)); }

PendingReply::Slot::~Slot() {
  answer(sender, ai_connect::tool_failure(ai_connect::ToolErrorCode::Cancelled, "The user closed it without finishing."));
}

}  // namespace sound_app::ai
