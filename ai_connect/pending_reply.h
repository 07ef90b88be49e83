#pragma once

// The one-shot answer slot of an approved change. Copies share one slot: the
// first send answers the call, later sends are dropped, and when the last copy
// goes while the call is still unanswered it answers `cancelled` itself.
// Main thread only.

#include <memory>
#include <optional>

#include "ai_connect/tool_reply.h"
#include "base/channel.h"

namespace sound_app::ai {

class PendingReply {
 public:
  explicit PendingReply(base::Sender<ai_connect::ToolReply> sender);

  // Offers `reply` without waiting, when nothing was answered before; dropped
  // silently otherwise, or when the receiving end is gone.
  void send(ai_connect::ToolReply reply) const;

 private:
  struct Slot {
    explicit Slot(base::Sender<ai_connect::ToolReply> sender) : sender(std::move(sender)) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot();

    std::optional<base::Sender<ai_connect::ToolReply>> sender;
  };

  std::shared_ptr<Slot> slot_;
};

}  // namespace sound_app::ai
