/*
 * Carries messages over a stream socket as length-prefixed frames. On the way out, write_message
 * turns a message into text, checks it against its direction's limit and hands it to write_frame;
 * on the way in, read_message takes a whole body from read_frame and then parses it. A failure at
 * any stage becomes one of the FrameError kinds. The code keeps no state between calls, so the
 * socket must stand at the start of a frame whenever a read or a write begins.
 */
#include "ai_connect/frames.h"

#include <sys/socket.h>
#include <sys/types.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace sound_app::ai_connect {

namespace {

#ifdef MSG_NOSIGNAL
constexpr int kSendFlags = MSG_NOSIGNAL;
#else
constexpr int kSendFlags = 0;  // macOS: the socket carries SO_NOSIGPIPE instead
#endif

constexpr std::size_t kInitialBodyReserve = 65'536;

// Fills `buffer` from the socket. Returns how many bytes came before the end of
// the stream (all of them when it did not end), or the system error.
std::expected<std::size_t, base::IoError> receive_exact(int socket, char* buffer, std::size_t length) {
  std::size_t filled = 0;
  while (filled < length) {
    // A stream socket may hand over fewer bytes than asked for, so each pass asks only for the
    // rest.
    const ssize_t got = ::recv(socket, buffer + filled, length - filled, 0);
    if (got < 0) {
      // A signal came before any byte was taken; `filled` still holds, and the call can be
      // repeated.
      if (errno == EINTR) {
        continue;
      }
      return std::unexpected(base::IoError::last_os_error());
    }
    // The length asked for is above zero here, so zero can only mean that the peer ended the
    // stream.
    if (got == 0) {
      break;
    }
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

template <class Message>
std::expected<void, FrameError> write_message(int socket, const Message& message, std::uint64_t limit) {
  auto text = message_text(message);
  if (!text) {
    return std::unexpected(FrameMalformed{text.error().text()});
  }
  // Checked before anything is sent, so a refused message leaves the stream at a frame boundary.
  if (text->size() > limit) {
    return std::unexpected(FrameTooLarge{text->size()});
  }
  if (auto written = write_frame(socket, *text); !written) {
    return std::unexpected(FrameIo{std::move(written.error())});
  }
  return {};
}

template <class Message>
std::expected<Message, FrameError> read_message(int socket, std::uint64_t limit,
                                                base::json::Result<Message> (*parse)(std::string_view)) {
  auto body = read_frame(socket, limit);
  if (!body) {
    return std::unexpected(std::move(body.error()));
  }
  // The frame has been taken whole by now, so a body that fails to parse does not disturb the
  // frame after it.
  auto message = parse(*body);
  if (!message) {
    return std::unexpected(FrameMalformed{fault_text(message.error())});
  }
  return std::move(*message);
}

}  // namespace

std::string frame_error_text(const FrameError& error) {
  struct Text {
    std::string operator()(const FrameClosed&) const { return "connection closed"; }
    std::string operator()(const FrameTooLarge& e) const {
      return fmt::format("frame of {} bytes is over the limit", e.length);
    }
    std::string operator()(const FrameMalformed& e) const { return "malformed frame: " + e.description; }
    std::string operator()(const FrameIo& e) const { return e.error.message(); }
  };
  // The visitor needs an overload for each alternative: a new kind of FrameError does not compile
  // until it has a text here.
  return std::visit(Text{}, error);
}

std::expected<void, base::IoError> write_frame(int socket, std::string_view body) {
  std::string buffer(body.size() + 4, '\0');
  const auto length = static_cast<std::uint32_t>(body.size());
  // Each cast keeps the low eight bits: a body of 300 bytes (0x12C) gets the prefix 00 00 01 2C.
  buffer[0] = static_cast<char>(length >> 24);
  buffer[1] = static_cast<char>(length >> 16);
  buffer[2] = static_cast<char>(length >> 8);
  buffer[3] = static_cast<char>(length);
  std::memcpy(buffer.data() + 4, body.data(), body.size());
  std::size_t sent = 0;
  while (sent < buffer.size()) {
    const ssize_t taken = ::send(socket, buffer.data() + sent, buffer.size() - sent, kSendFlags);
    if (taken < 0) {
      if (errno == EINTR) {
        continue;
      }
      // Part of the frame may already be sent, so after an error the stream can't carry another
      // frame.
      return std::unexpected(base::IoError::last_os_error());
    }
    if (taken == 0) {
      return std::unexpected(base::IoError::custom(base::IoErrorKind::WriteZero, "failed to write whole buffer"));
    }
    sent += static_cast<std::size_t>(taken);
  }
  return {};
}

std::expected<std::string, FrameError> read_frame(int socket, std::uint64_t limit) {
  std::array<char, 4> prefix{};
  auto got = receive_exact(socket, prefix.data(), prefix.size());
  if (!got) {
    return std::unexpected(FrameIo{std::move(got.error())});
  }
  // An end before the first prefix byte falls between frames and counts as a close; an end after
  // one to three bytes cuts a frame and is an error.
  if (*got == 0) {
    return std::unexpected(FrameClosed{});
  }
  if (*got < prefix.size()) {
    return std::unexpected(FrameIo{base::IoError::unexpected_eof()});
  }
  // Where char is signed, a byte from 0x80 up would widen to a negative value and spoil the higher
  // bits, hence unsigned char first.
  const std::uint64_t length = (std::uint64_t{static_cast<unsigned char>(prefix[0])} << 24) |
                               (std::uint64_t{static_cast<unsigned char>(prefix[1])} << 16) |
                               (std::uint64_t{static_cast<unsigned char>(prefix[2])} << 8) |
                               std::uint64_t{static_cast<unsigned char>(prefix[3])};
  // The body stays in the socket, so a further read_frame would take its first bytes for a prefix.
  if (length > limit) {
    return std::unexpected(FrameTooLarge{length});
  }
  std::string body;
  body.resize(std::min<std::uint64_t>(length, kInitialBodyReserve));
  std::size_t filled = 0;
  // A length of zero skips the loop and gives an empty body, which is distinct from FrameClosed.
  while (filled < length) {
    if (filled == body.size()) {
      // Grows only once the buffer is full: a body of 200,000 bytes is read into 65,536, then
      // 131,072, then 200,000.
      body.resize(std::min<std::uint64_t>(length, body.size() * 2));
    }
    auto chunk = receive_exact(socket, body.data() + filled, body.size() - filled);
    if (!chunk) {
      return std::unexpected(FrameIo{std::move(chunk.error())});
    }
    filled += *chunk;
    // receive_exact comes back short only at the end of the stream, so the announced body was cut
    // off.
    if (filled < body.size()) {
      return std::unexpected(FrameIo{base::IoError::unexpected_eof()});
    }
  }
  return body;
}

std::expected<void, FrameError> write_client_message(int socket, const ClientMessage& message) {
  return write_message(socket, message, kMaxClientFrame);
}

std::expected<void, FrameError> write_server_message(int socket, const ServerMessage& message) {
  return write_message(socket, message, kMaxServerFrame);
}

std::expected<ClientMessage, FrameError> read_client_message(int socket) {
  return read_message(socket, kMaxClientFrame, parse_client_message);
}

std::expected<ServerMessage, FrameError> read_server_message(int socket) {
  return read_message(socket, kMaxServerFrame, parse_server_message);
}

}  // namespace sound_app::ai_connect
