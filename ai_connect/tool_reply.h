#pragma once

// The outcome of one tool call as it crosses the socket: a ToolOutput or a
// ToolError, with the thirteen error codes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "ai_connect/tool_data.h"

namespace sound_app::ai_connect {

enum class ToolErrorCode : std::uint8_t {
  Denied,
  Expired,
  Busy,
  Off,
  NoDocument,
  Restricted,
  InvalidArguments,
  UnknownTool,
  NotFound,
  RateLimited,
  TooLarge,
  Cancelled,
  Failed,
};

// The codes' names on the wire, in the order of the enumeration.
inline constexpr std::array<std::string_view, 13> kToolErrorCodeNames = {
    "denied",    "expired",           "busy",         "off",       "no_document",
    "restricted", "invalid_arguments", "unknown_tool", "not_found", "rate_limited",
    "too_large", "cancelled",         "failed",
};

constexpr std::string_view code_name(ToolErrorCode code) {
  return kToolErrorCodeNames[static_cast<std::size_t>(code)];
}

struct Image {
  std::string mime;
  std::string data;
  bool operator==(const Image&) const = default;
};

struct ToolOutput {
  std::string text;
  std::optional<ToolData> data;
  std::optional<Image> image;
  bool operator==(const ToolOutput&) const = default;
};

struct ToolError {
  ToolErrorCode code = ToolErrorCode::Failed;
  std::string message;
  bool operator==(const ToolError&) const = default;
};

// Either the output of a call that worked or the error of one that did not.
using ToolReply = std::variant<ToolOutput, ToolError>;

inline ToolReply tool_failure(ToolErrorCode code, std::string message) {
  return ToolError{code, std::move(message)};
}

}  // namespace sound_app::ai_connect
