/*
 * One accept thread hands each connection to a detached thread of its own, which performs the
 * handshake and then serves calls one at a time: read, check, pass to the session as an event,
 * wait for the reply, write it. The registry keeps a second descriptor for each greeted
 * connection, so that stop() can end reads blocked in other threads. stopping_ is set before the
 * registry is emptied and checked under the registry's lock when a connection is added. The accept
 * and client threads hold a shared_ptr, which keeps the server alive until they finish.
 */
#include "ai_connect/ai_server.h"

#include <sys/socket.h>

#include <array>
#include <system_error>
#include <thread>

#include "ai_connect/frames.h"
#include "ai_connect/local_socket.h"
#include "ai_connect/named_thread.h"
#include "ai_connect/rate_bucket.h"
#include "ai_connect/tools.h"
#include "base/json/write.h"

namespace sound_app::ai_connect {

namespace {

constexpr std::string_view kTooMany = "Too many assistants are connected.";
constexpr std::string_view kMayNotUse = "This program may not use the app.";
constexpr std::string_view kTryAgain = "AI Connect was turned off or restarted. Try again.";
constexpr std::string_view kOtherVersion = "This copy of the app speaks another version; restart the assistant.";

// Equal only for the same length and a non-empty expected secret; the time
// taken depends on the length alone.
bool secrets_equal(const std::string& expected, const std::string& given) {
  if (expected.empty() || expected.size() != given.size()) {
    return false;
  }
  // Collects the differing bits of all pairs without leaving early. For '7' against '5' the XOR is
  // 0x02, and that bit stays set whatever follows.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
  }
  return difference == 0;
}

// The answer to a call that does not reach the session, or nothing.
std::optional<ToolError> immediate_refusal(const Call& call, RateBucket& bucket, const base::Clock& clock) {
  // Taken before the other checks, so calls that are refused for another reason also use up the
  // allowance.
  if (!bucket.take(clock.monotonic_now())) {
    return ToolError{ToolErrorCode::RateLimited, "Too many requests in a short time. Wait a moment and try again."};
  }
  if (call.tool.size() > kMaxToolName || ai::find_tool(call.tool) == nullptr) {
    return ToolError{ToolErrorCode::UnknownTool, "There is no tool of that name."};
  }
  if (!call.args.is_object() && !call.args.is_null()) {
    return ToolError{ToolErrorCode::InvalidArguments, "The arguments must be a JSON object."};
  }
  // The size is that of the arguments written out again as JSON, not of the received frame. 65,536
  // bytes pass and 65,537 do not; arguments that cannot be written get the same answer.
  auto text = base::json::to_text(call.args);
  if (!text || text->size() > kMaxArgsBytes) {
    return ToolError{ToolErrorCode::TooLarge, "The arguments are too large."};
  }
  return std::nullopt;
}

// Writes the reply; one over the frame limit is replaced by a short failure.
bool write_reply(int socket, std::uint64_t id, ToolReply reply) {
  auto written = write_server_message(socket, Reply{id, std::move(reply)});
  if (written) {
    return true;
  }
  // Only an oversized reply is worth a second, shorter attempt. On any other error the false
  // result makes serve() end the connection.
  if (!std::holds_alternative<FrameTooLarge>(written.error())) {
    return false;
  }
  return write_server_message(
             socket, Reply{id, ToolError{ToolErrorCode::TooLarge, "The answer was too large. Ask for fewer pages at a time."}})
      .has_value();
}

}  // namespace

void refuse_connection(base::File connection, const std::string& message) {
  (void)write_server_message(connection.fd(), Refused{message});
  ::shutdown(connection.fd(), SHUT_WR);
  // Closing with unread input can reach the peer as a reset before it has read the refusal, so its
  // input is drained first. The receive timeout keeps a single recv from blocking for good; the
  // deadline and the byte limit stop a peer that keeps sending.
  const auto deadline = std::chrono::steady_clock::now() + kRefuseDrainTimeout;
  set_receive_timeout(connection.fd(), kRefuseDrainTimeout);
  std::array<char, 4096> scratch{};
  std::size_t drained = 0;
  while (std::chrono::steady_clock::now() < deadline && drained < kRefuseDrainLimit) {
    const ssize_t got = ::recv(connection.fd(), scratch.data(), scratch.size(), 0);
    if (got <= 0) {
      break;
    }
    drained += static_cast<std::size_t>(got);
  }
  set_receive_timeout(connection.fd(), std::chrono::milliseconds(0));
  shut_down(connection.fd());
}

std::expected<std::shared_ptr<AiServer>, std::string> AiServer::start(const AiPaths& paths, ServerIdentity identity,
                                                                      ExpectedProgram expected, AiEventSender events,
                                                                      AiServerOptions options) {
  auto listener = open_ai_listener(paths);
  if (!listener) {
    return std::unexpected(std::move(listener.error()));
  }
  auto server = std::make_shared<AiServer>(std::move(*listener), paths, std::move(identity), std::move(expected),
                                           std::move(events), options);
  // The captured pointer keeps the server alive while the loop runs, even if the caller drops its
  // own.
  if (!start_detached_thread("ai-connect-accept", [server] { server->accept_loop(); })) {
    // The listener and secret files exist by now, so stop() is used to remove them again.
    server->stop();
    return std::unexpected(std::string("the accept thread could not be started"));
  }
  return server;
}

AiServer::AiServer(AiListener listener, AiPaths paths, ServerIdentity identity, ExpectedProgram expected,
                   AiEventSender events, AiServerOptions options)
    : listener_(std::move(listener.socket)),
      paths_(std::move(paths)),
      secret_(std::move(listener.secret)),
      expected_(std::move(expected)),
      identity_(std::move(identity)),
      events_(std::move(events)),
      options_(options) {}

AiServer::~AiServer() = default;

void AiServer::stop() {
  // The exchange lets just the first caller do the work; later calls return at once, perhaps
  // before the first has finished.
  if (stopping_.exchange(true)) {
    return;
  }
  std::error_code ignored;
  // Removed first, so that new bridges find no secret and report the application as not running.
  std::filesystem::remove(paths_.secret_file, ignored);
  {
    const std::lock_guard lock(registry_mutex_);
    for (auto& [id, handle] : registry_) {
      // Shutdown acts on the connection itself, not on one descriptor, so a read blocked on the
      // client thread's own descriptor returns too.
      shut_down(handle.fd());
    }
    registry_.clear();
  }
  (void)connect_local(paths_.socket_file);
  // The connection made just above wakes the accept loop and needs the socket file, so the file
  // can go only now.
  std::filesystem::remove(paths_.socket_file, ignored);
}

void AiServer::accept_loop() {
  while (true) {
    auto connection = accept_local(listener_.fd());
    if (!connection) {
      if (stopping_) {
        return;
      }
      // The pause keeps a lasting error, such as running out of descriptors, from turning the loop
      // into a busy spin.
      std::this_thread::sleep_for(kAcceptRetryDelay);
      continue;
    }
    // The wake-up connection from stop() ends here.
    if (stopping_) {
      shut_down(connection->fd());
      return;
    }
    bool over_limit = false;
    {
      const std::lock_guard lock(registry_mutex_);
      over_limit = registry_.size() >= kMaxConnections;
    }
    // The connection moves into the thread only once it runs; a thread that
    // could not start leaves it here, to be closed.
    auto slot = std::make_shared<base::File>(std::move(*connection));
    // Refusals get a thread as well, because draining the peer can take seconds and would hold up
    // other connections.
    const bool started =
        over_limit ? start_detached_thread("ai-connect-refuse",
                                           [slot] { refuse_connection(std::move(*slot), std::string(kTooMany)); })
                   : start_detached_thread("ai-connect-client",
                                           [self = shared_from_this(), slot] { self->handshake(std::move(*slot)); });
    if (!started) {
      *slot = base::File();
    }
  }
}

void AiServer::handshake(base::File connection) {
  if (auto peer = check_peer(expected_, connection.fd()); !peer) {
    (void)events_.send(AiEvent{AiEvent::Refused{peer_error_text(peer.error())}});
    refuse_connection(std::move(connection), std::string(kMayNotUse));
    return;
  }
  // Limits how long a peer that connects and stays silent can occupy this thread.
  set_receive_timeout(connection.fd(), options_.hello_timeout);
  auto greeting = read_client_message(connection.fd());
  if (!greeting) {
    (void)events_.send(AiEvent{AiEvent::Refused{frame_error_text(greeting.error())}});
    refuse_connection(std::move(connection), std::string(kTryAgain));
    return;
  }
  const Hello* hello = std::get_if<Hello>(&*greeting);
  // Compared before the secret, so a bridge with another protocol version is told to restart
  // instead of to try again.
  if (hello != nullptr && hello->version != kProtocolVersion) {
    refuse_connection(std::move(connection), std::string(kOtherVersion));
    return;
  }
  // The null test must come first, since the comparison reads through hello. A missing greeting
  // and a wrong secret get the same answer.
  if (hello == nullptr || !secrets_equal(secret_.reveal(), hello->secret.reveal())) {
    (void)events_.send(AiEvent{AiEvent::Refused{"wrong session secret or no greeting"}});
    refuse_connection(std::move(connection), std::string(kTryAgain));
    return;
  }
  const std::string client = sanitize_client_name(hello->client);
  // Zero lifts the limit again: an assistant may stay idle for any time between calls.
  set_receive_timeout(connection.fd(), std::chrono::milliseconds(0));
  const std::uint64_t connection_id = next_connection_id_.fetch_add(1);
  // Registered before the welcome goes out, so stop() can reach the connection from its first
  // moment of service.
  if (!registered(connection_id, connection)) {
    shut_down(connection.fd());
    return;
  }
  if (write_server_message(connection.fd(), Welcome{identity_.display_name, identity_.version}) &&
      events_.send(AiEvent{AiEvent::Connected{client, connection_id}})) {
    serve(connection, connection_id, client);
  }
  // Reached after a failed welcome too, so the session can get a Disconnected for an id it never
  // saw as Connected.
  unregister(connection_id);
  shut_down(connection.fd());
  (void)events_.send(AiEvent{AiEvent::Disconnected{connection_id}});
}

bool AiServer::registered(std::uint64_t connection_id, const base::File& connection) {
  auto handle = duplicate(connection.fd());
  if (!handle) {
    return false;
  }
  const std::lock_guard lock(registry_mutex_);
  // stop() sets the flag before it takes this lock, so either the flag is seen here or stop()
  // finds the new entry and shuts it down. Testing outside the lock would let a connection slip
  // between the two.
  if (stopping_) {
    return false;
  }
  registry_.insert_or_assign(connection_id, std::move(*handle));
  return true;
}

void AiServer::unregister(std::uint64_t connection_id) {
  const std::lock_guard lock(registry_mutex_);
  // Does nothing when stop() has already cleared the registry.
  registry_.erase(connection_id);
}

void AiServer::serve(const base::File& connection, std::uint64_t connection_id, const std::string& client) {
  // One bucket for each connection, so a busy assistant does not use up another's allowance.
  RateBucket bucket;
  while (true) {
    auto message = read_client_message(connection.fd());
    if (!message) {
      // A closed stream is the normal end and is not reported as a refusal.
      if (!std::holds_alternative<FrameClosed>(message.error())) {
        (void)events_.send(AiEvent{AiEvent::Refused{"dropped a connection: " + frame_error_text(message.error())}});
      }
      return;
    }
    Call* call = std::get_if<Call>(&*message);
    // After the handshake only calls are expected; a second greeting ends the connection.
    if (call == nullptr || stopping_) {
      return;
    }
    if (auto refusal = immediate_refusal(*call, bucket, *options_.clock)) {
      if (!write_reply(connection.fd(), call->id, std::move(*refusal))) {
        return;
      }
      continue;
    }
    auto [reply_sender, reply_receiver] = base::make_channel<ToolReply>();
    const std::uint64_t id = call->id;
    if (!events_.send(AiEvent{AiEvent::Call{
            ToolCall{client, std::move(call->tool), std::move(call->args), id, std::move(reply_sender), connection_id}}})) {
      return;
    }
    // Blocks until the session answers, so the next call on this connection is not read before
    // then. Nothing comes back when the sender was dropped unanswered, and the bridge then gets a
    // Cancelled error under the same id.
    std::optional<ToolReply> reply = reply_receiver.receive();
    if (!reply) {
      reply = ToolError{ToolErrorCode::Cancelled,
                        "The app stopped this request, for example because AI Connect was turned off."};
    }
    if (!write_reply(connection.fd(), id, std::move(*reply))) {
      return;
    }
  }
}

}  // namespace sound_app::ai_connect
