#pragma once

// A stand-in for the AI Connect session: a thread that takes the server's
// events and answers each call with a scripted reply.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ai_connect/ai_event.h"
#include "ai_connect/ai_server.h"

namespace sound_app::ai_connect::testing {

class ScriptedSession {
 public:
  // The reply to a call; nothing keeps the call unanswered (held).
  using Script = std::function<std::optional<ToolReply>(const ToolCall&)>;

  explicit ScriptedSession(Script script) : script_(std::move(script)) {
    auto [sender, receiver] = base::make_channel<AiEvent>();
    sender_ = std::make_unique<AiEventSender>(std::move(sender));
    thread_ = std::jthread([this, receiver = std::move(receiver)]() mutable { run(receiver); });
  }
  ~ScriptedSession() {
    sender_.reset();
    {
      const std::lock_guard lock(mutex_);
      held_.clear();
    }
  }

  // The sender to give to a server; the session ends when every server is gone.
  AiEventSender sender() const { return *sender_; }

  struct Seen {
    std::string client;
    std::string tool;
    base::json::Value args;
    std::uint64_t id;
    std::uint64_t connection;
  };

  std::vector<Seen> calls_seen() const {
    const std::lock_guard lock(mutex_);
    return seen_;
  }
  std::size_t calls() const {
    const std::lock_guard lock(mutex_);
    return seen_.size();
  }
  int connections() const {
    const std::lock_guard lock(mutex_);
    return connected_;
  }

 private:
  void run(AiEventReceiver& receiver) {
    while (std::optional<AiEvent> event = receiver.receive()) {
      if (std::holds_alternative<AiEvent::Connected>(event->value)) {
        const std::lock_guard lock(mutex_);
        ++connected_;
      }
      auto* call = std::get_if<AiEvent::Call>(&event->value);
      if (call == nullptr) {
        continue;
      }
      {
        const std::lock_guard lock(mutex_);
        seen_.push_back({call->call.client, call->call.tool, call->call.args, call->call.call_id,
                         call->call.connection_id});
      }
      if (std::optional<ToolReply> reply = script_(call->call)) {
        (void)call->call.reply.send(std::move(*reply));
      } else {
        const std::lock_guard lock(mutex_);
        held_.push_back(std::move(call->call));
      }
    }
  }

  Script script_;
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
  std::vector<ToolCall> held_;
  int connected_ = 0;
  std::unique_ptr<AiEventSender> sender_;
  std::jthread thread_;
};

}  // namespace sound_app::ai_connect::testing
