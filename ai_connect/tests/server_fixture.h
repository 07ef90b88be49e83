/*
 * Each test gets its own server, started in SetUp with a clock the test controls and with the test
 * program itself as the expected program. The server's events flow into a channel whose receiving
 * end the fixture keeps; next_event and next_call take them from there in order. The test plays
 * the client: it opens a connection, sends the Hello itself and reads the server's frames.
 */
#pragma once

// A running AiServer in a temporary data folder, and raw clients that speak
// the socket protocol to it frame by frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai_connect/ai_server.h"
#include "ai_connect/frames.h"
#include "ai_connect/local_socket.h"
#include "base/testing/manual_clock.h"
#include "base/testing/temp_folder.h"

namespace sound_app::ai_connect::testing {

inline ServerIdentity test_identity() { return {"zorvik-sound", "Orvandel", "hu.zorvik.sound", "1.2.1"}; }

class ServerTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE leaves only this function, so after a failed start the caller runs on and server_
  // is not set.
  void start_server(ExpectedProgram expected, AiServerOptions options = {}) {
    auto [sender, receiver] = base::make_channel<AiEvent>();
    events_ = std::make_unique<AiEventReceiver>(std::move(receiver));
    auto server = AiServer::start(paths_, test_identity(), std::move(expected), std::move(sender), options);
    ASSERT_TRUE(server.has_value()) << server.error();
    server_ = std::move(*server);
  }
  void SetUp() override {
    auto self = ExpectedProgram::current();
    ASSERT_TRUE(self.has_value());
    AiServerOptions options;
    options.clock = &clock_;
    start_server(*self, options);
  }
  // GoogleTest runs this even when SetUp failed, and then there may be no server to stop.
  void TearDown() override {
    if (server_) {
      server_->stop();
    }
  }

  std::string secret() const { return base::testing::read_file_text(paths_.secret_file); }

  base::File connect() const {
    auto connection = connect_local(paths_.socket_file);
    EXPECT_TRUE(connection.has_value());
    return connection ? std::move(*connection) : base::File();
  }

  // A connection that has been welcomed.
  base::File greeted(const std::string& client = "Claude") {
    // The secret is read anew for each greeting, and the Welcome is taken off the connection here,
    // so the test's next read meets the first frame after it.
    base::File connection = connect();
    EXPECT_TRUE(write_client_message(connection.fd(), Hello{1, base::Secret(secret()), client}).has_value());
    auto welcome = read_server_message(connection.fd());
    EXPECT_TRUE(welcome && std::holds_alternative<Welcome>(*welcome));
    return connection;
  }

  AiEvent next_event() {
    std::optional<AiEvent> event = events_->receive();
    EXPECT_TRUE(event.has_value());
    // The made-up refusal ends the loop in next_call when the channel has no more events.
    return event ? std::move(*event) : AiEvent{AiEvent::Refused{"no event"}};
  }

  // The next call among the events; nothing when a refusal comes first.
  std::optional<ToolCall> next_call() {
    while (true) {
      AiEvent event = next_event();
      if (auto* call = std::get_if<AiEvent::Call>(&event.value)) {
        return std::move(call->call);
      }
      if (std::holds_alternative<AiEvent::Refused>(event.value)) {
        ADD_FAILURE() << "refused: " << std::get<AiEvent::Refused>(event.value).text;
        return std::nullopt;
      }
    }
  }

  // Order matters: paths_ is built from folder_, and the server, which holds a pointer to clock_,
  // is released before it.
  base::testing::TempFolder folder_;
  AiPaths paths_ = AiPaths::in(folder_ / "d");
  base::testing::ManualClock clock_;
  std::unique_ptr<AiEventReceiver> events_;
  std::shared_ptr<AiServer> server_;
};

// Whether the server closed the connection: the next read meets its end.
inline bool sees_end(const base::File& connection) {
  auto read = read_server_message(connection.fd());
  return !read && std::holds_alternative<FrameClosed>(read.error());
}

}  // namespace sound_app::ai_connect::testing
