#pragma once

// Frames on the socket between the bridge and the application: a 4-byte
// big-endian body length, then the body. Both directions have their limit.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "ai_connect/messages.h"
#include "base/io_error.h"

namespace sound_app::ai_connect {

inline constexpr std::uint64_t kMaxClientFrame = 262'144;
inline constexpr std::uint64_t kMaxServerFrame = 8'388'608;

// What can go wrong with a frame. Malformed carries the reader's kind of fault
// and its position only, never the text read.
struct FrameClosed {
  bool operator==(const FrameClosed&) const = default;
};
struct FrameTooLarge {
  std::uint64_t length = 0;
  bool operator==(const FrameTooLarge&) const = default;
};
struct FrameMalformed {
  std::string description;
  bool operator==(const FrameMalformed&) const = default;
};
struct FrameIo {
  base::IoError error;
  bool operator==(const FrameIo&) const = default;
};

using FrameError = std::variant<FrameClosed, FrameTooLarge, FrameMalformed, FrameIo>;

// "connection closed", "frame of {} bytes is over the limit", "malformed frame: {}"
// or the system error's own text.
std::string frame_error_text(const FrameError& error);

// Sends the prefix and the body in one buffer, repeating until all of it is
// taken; a send that takes nothing is "failed to write whole buffer". Never
// raises SIGPIPE.
[[nodiscard]] std::expected<void, base::IoError> write_frame(int socket, std::string_view body);

// Reads one frame of at most `limit` body bytes. A longer announced body is
// refused unread; at most 64 KiB are reserved before the bytes arrive.
[[nodiscard]] std::expected<std::string, FrameError> read_frame(int socket, std::uint64_t limit);

[[nodiscard]] std::expected<void, FrameError> write_client_message(int socket, const ClientMessage& message);
[[nodiscard]] std::expected<void, FrameError> write_server_message(int socket, const ServerMessage& message);
[[nodiscard]] std::expected<ClientMessage, FrameError> read_client_message(int socket);
[[nodiscard]] std::expected<ServerMessage, FrameError> read_server_message(int socket);

}  // namespace sound_app::ai_connect
