/*
 * Carries tool calls to the application over one reused socket and waits for the matching reply.
 * forward_tool_call holds connection_mutex_ for the whole exchange, so calls run one after
 * another, and it connects only when no connection is open. A second handle to the same socket,
 * under its own mutex, lets interrupt and close end a wait from another thread without the lock
 * that the waiting call holds.
 */
#include "ai_connect/bridge.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <thread>

#include <fmt/format.h>

#include "ai_connect/ai_client.h"
#include "ai_connect/frames.h"
#include "ai_connect/local_socket.h"
#include "ai_connect/messages.h"

namespace sound_app::ai_connect {

namespace {

// Whether a kept connection still stands: one the application has closed or
// shut down reads as ended before anything is written to it.
bool still_open(int socket) {
  pollfd entry{socket, POLLIN, 0};
  // With a zero timeout this never waits. Nothing to read is the normal idle state; a failed poll
  // also counts as open and leaves the write to find out.
  if (::poll(&entry, 1, 0) <= 0) {
    return true;
  }
  char byte = 0;
  // MSG_PEEK leaves the byte in place for read_server_message. A result of 0 means the other side
  // has ended the stream.
  const ssize_t got = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

}  // namespace

Bridge::Bridge(ServerIdentity identity, AiPaths paths, ExpectedProgram expected, BridgeOptions options)
    : identity_(std::move(identity)),
      paths_(std::move(paths)),
      expected_(std::move(expected)),
      options_(std::move(options)) {}

ToolError Bridge::not_listening() const {
  return {ToolErrorCode::Off, fmt::format("{} is not listening. Ask the user to open {}", identity_.display_name,
                                          identity_.display_name)};
}

void Bridge::drop_connection() { connection_ = base::File(); }

// The caller must hold connection_mutex_, since connection_ and next_call_id_ are replaced here.
std::optional<ToolError> Bridge::connect(std::string_view client) {
  if (closed_) {
    return not_listening();
  }
  ConnectOutcome outcome = AiClient::connect(paths_, client, expected_);
  if (std::holds_alternative<ConnectOutcome::NotRunning>(outcome.value) && options_.start_app) {
    options_.start_app();
    const auto deadline = std::chrono::steady_clock::now() + options_.app_start_wait;
    // With the default 20 s and 500 ms this makes about 40 attempts at most. Any outcome other
    // than NotRunning ends the wait early, and closed_ is looked at before each sleep.
    while (std::holds_alternative<ConnectOutcome::NotRunning>(outcome.value) && !closed_ &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(options_.app_start_poll);
      outcome = AiClient::connect(paths_, client, expected_);
    }
  }
  if (auto* connected = std::get_if<ConnectOutcome::Connected>(&outcome.value)) {
    {
      const std::lock_guard lock(interrupt_mutex_);
      // The duplicate refers to the same socket, so shutting it down also ends reads on
      // connection_. If duplicating fails, the handle is empty and interrupt does nothing.
      auto handle = duplicate(connected->connection.fd());
      interrupt_handle_ = handle ? std::move(*handle) : base::File();
    }
    connection_ = std::move(connected->connection);
    next_call_id_ = 1;
    return std::nullopt;
  }
  if (auto* refused = std::get_if<ConnectOutcome::Refused>(&outcome.value)) {
    return ToolError{ToolErrorCode::Off, std::move(refused->sentence)};
  }
  if (auto* failed = std::get_if<ConnectOutcome::Failed>(&outcome.value)) {
    return ToolError{ToolErrorCode::Failed, fmt::format("Could not reach {}: {}", identity_.display_name, failed->text)};
  }
  return not_listening();
}

ToolReply Bridge::forward_tool_call(std::string_view client, std::string_view tool, const base::json::Value& args) {
  const std::lock_guard lock(connection_mutex_);
  for (int attempt = 0;; ++attempt) {
    const bool had_connection = connection_.is_open();
    if (!had_connection) {
      if (auto error = connect(client)) {
        return std::move(*error);
      }
    }
    const std::uint64_t id = next_call_id_++;
    // Starting as closed sends a connection that fails still_open down the same path as a failed
    // write.
    std::expected<void, FrameError> written = std::unexpected(FrameClosed{});
    if (still_open(connection_.fd())) {
      written = write_client_message(connection_.fd(), Call{id, std::string(tool), args});
    }
    if (!written) {
      if (std::holds_alternative<FrameTooLarge>(written.error())) {
        return ToolError{ToolErrorCode::TooLarge, "The arguments are too large."};
      }
      drop_connection();
      if (attempt == 0 && had_connection) {
        continue;  // nothing reached the application: try once more on a new connection
      }
      return not_listening();
    }
    while (true) {
      auto message = read_server_message(connection_.fd());
      if (message) {
        if (auto* reply = std::get_if<Reply>(&*message)) {
          // Replies with another id are passed over. A read error or another kind of message ends
          // the connection, without a retry, because the application may already have carried out
          // the call.
          if (reply->id == id) {
            return std::move(reply->result);
          }
          continue;
        }
      }
      drop_connection();
      return ToolError{ToolErrorCode::Off,
                       fmt::format("{} stopped answering while the request ran; check the document before trying again.",
                                   identity_.display_name)};
    }
  }
}

void Bridge::interrupt() {
  const std::lock_guard lock(interrupt_mutex_);
  if (interrupt_handle_.is_open()) {
    shut_down(interrupt_handle_.fd());
  }
}

void Bridge::close() {
  // Set before the interrupt, so that a call which wakes and tries again finds connect refusing.
  closed_ = true;
  interrupt();
}

}  // namespace sound_app::ai_connect
