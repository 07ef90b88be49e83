/*
 * Makes one attempt to reach the application and sorts the result into four outcomes. The secret
 * is read before a socket is opened, the peer is checked before the secret is sent, and the
 * server's answer decides the rest.
 */
#include "ai_connect/ai_client.h"

#include <cerrno>

#include "ai_connect/ai_files.h"
#include "ai_connect/frames.h"
#include "ai_connect/local_socket.h"

namespace sound_app::ai_connect {

namespace {

// A stream that ends during the greeting counts as an application that is going away, not as an
// error to show.
ConnectOutcome outcome_of(const FrameError& error) {
  if (std::holds_alternative<FrameClosed>(error)) {
    return {ConnectOutcome::NotRunning{}};
  }
  return {ConnectOutcome::Failed{frame_error_text(error)}};
}

}  // namespace

ConnectOutcome AiClient::connect(const AiPaths& paths, std::string_view client, const ExpectedProgram& expected) {
  std::optional<base::Secret> secret = read_secret(paths.secret_file);
  if (!secret) {
    return {ConnectOutcome::NotRunning{}};
  }
  auto connection = connect_local(paths.socket_file);
  if (!connection) {
    // ENOENT means there is no socket file; ECONNREFUSED means a file was left behind with nobody
    // listening on it.
    const std::optional<int> code = connection.error().os_code();
    if (code == ENOENT || code == ECONNREFUSED) {
      return {ConnectOutcome::NotRunning{}};
    }
    return {ConnectOutcome::Failed{connection.error().message()}};
  }
  if (auto peer = check_peer(expected, connection->fd()); !peer) {
    return {ConnectOutcome::Refused{"The app could not be verified: " + peer_error_text(peer.error())}};
  }
  auto greeted = write_client_message(connection->fd(), Hello{kProtocolVersion, std::move(*secret),
                                                              sanitize_client_name(client)});
  // Read even when the greeting could not be written: a server that refuses early may already have
  // sent its reason, which says more than the failed write.
  auto answer = read_server_message(connection->fd());
  if (answer) {
    if (auto* refused = std::get_if<Refused>(&*answer)) {
      return {ConnectOutcome::Refused{std::move(refused->message)}};
    }
  }
  if (!greeted) {
    return outcome_of(greeted.error());
  }
  if (!answer) {
    return outcome_of(answer.error());
  }
  if (std::holds_alternative<Reply>(*answer)) {
    return {ConnectOutcome::Failed{"unexpected reply"}};
  }
  return {ConnectOutcome::Connected{std::move(*connection)}};
}

}  // namespace sound_app::ai_connect
