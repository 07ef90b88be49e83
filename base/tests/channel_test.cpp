/*
 * Sends messages through a channel within one thread and between two. Copies of a sender feed the
 * same queue, a receiver takes messages in the order sent, and each side can notice that the other
 * is gone: send() returns false, and receive() returns nothing once the queue is empty and the
 * senders are destroyed.
 */
#include "base/channel.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace base {
namespace {

TEST(ChannelTest, MessagesOfEverySenderArriveInOrder) {
  auto [sender, receiver] = make_channel<std::string>();
  const Sender<std::string> copy = sender;
  EXPECT_TRUE(sender.send("a"));
  EXPECT_TRUE(copy.send("b"));
  EXPECT_TRUE(sender.send("c"));
  EXPECT_EQ(receiver.try_receive(), "a");
  EXPECT_EQ(receiver.receive(), "b");
  EXPECT_EQ(receiver.try_receive(), "c");
  // The senders still exist, so an empty result from try_receive() does not mean the channel has
  // ended.
  EXPECT_EQ(receiver.try_receive(), std::nullopt);
}

TEST(ChannelTest, ASendToAGoneReceiverIsDroppedAndReported) {
  auto channel = make_channel<int>();
  Sender<int> sender = channel.first;
  { Receiver<int> gone = std::move(channel.second); }
  EXPECT_FALSE(sender.send(1));
}

TEST(ChannelTest, TheWakeHookRunsAfterEverySendAndReceiveEndsWithTheSenders) {
  auto channel = make_channel<int>();
  int wakes = 0;
  channel.second.set_wake_hook([&wakes] { ++wakes; });
  // The thread takes over the only sender. If the test kept one, the receive loop below would
  // never end.
  std::thread producer([sender = std::move(channel.first)] {
    for (int i = 0; i < 100; ++i) {
      sender.send(i);
    }
  });
  std::vector<int> received;
  while (auto message = channel.second.receive()) {
    received.push_back(*message);
  }
  // Joined before wakes is read, as it is a plain int without a lock.
  producer.join();
  ASSERT_EQ(received.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(received[static_cast<std::size_t>(i)], i);
  }
  EXPECT_EQ(wakes, 100);
}

}  // namespace
}  // namespace base
