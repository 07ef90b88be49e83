#include "ai_connect/pending_reply.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using ai_connect::ToolOutput;
using ai_connect::ToolReply;

const ToolReply kCancelled = ToolError{ToolErrorCode::Cancelled, "The user closed it without finishing."};

// Every reply that arrived, and whether the channel then closed.
struct Arrived {
  std::vector<ToolReply> replies;
  bool closed = false;
};

Arrived drain(base::Receiver<ToolReply>& receiver) {
  Arrived arrived;
  while (std::optional<ToolReply> reply = receiver.try_receive()) {
    arrived.replies.push_back(std::move(*reply));
  }
  arrived.closed = !receiver.receive().has_value();  // returns at once when no sender is left
  return arrived;
}

TEST(PendingReply, LastReleaseWhileWaitingAnswersCancelled) {
  auto [sender, receiver] = base::make_channel<ToolReply>();
  {
    const PendingReply reply(std::move(sender));
    const PendingReply second_holder = reply;
  }
  const Arrived arrived = drain(receiver);
  EXPECT_EQ(arrived.replies, std::vector<ToolReply>{kCancelled});
  EXPECT_TRUE(arrived.closed);
}

TEST(PendingReply, OnlyTheFirstOfSeveralAnswersGoesOut) {
  auto [sender, receiver] = base::make_channel<ToolReply>();
  std::optional<PendingReply> reply(std::in_place, std::move(sender));
  const PendingReply job_copy = *reply;
  reply->send(ToolOutput{"Applied.", std::nullopt, std::nullopt});
  // The sender is let go of with the first answer.
  const Arrived after_first = drain(receiver);
  EXPECT_EQ(after_first.replies, std::vector<ToolReply>{(ToolOutput{"Applied.", std::nullopt, std::nullopt})});
  EXPECT_TRUE(after_first.closed);

  job_copy.send(ai_connect::tool_failure(ToolErrorCode::Failed, "late"));
  reply.reset();  // a release after an answer adds nothing
  EXPECT_FALSE(receiver.try_receive().has_value());
}

}  // namespace
}  // namespace sound_app::ai
