#pragma once

// A text that must never reach a log, a message or a file in the clear (a key, a
// token): formatting it with fmt gives "[redacted]"; reveal() is the one way in.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>

namespace base {

class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : value_(std::move(value)) {}

  const std::string& reveal() const { return value_; }
  bool empty() const { return value_.empty(); }

  bool operator==(const Secret&) const = default;

 private:
  std::string value_;
};

inline constexpr std::string_view kRedacted = "[redacted]";

}  // namespace base

template <>
struct fmt::formatter<base::Secret> : fmt::formatter<std::string_view> {
  template <class FormatContext>
  auto format(const base::Secret&, FormatContext& context) const {
    return fmt::formatter<std::string_view>::format(base::kRedacted, context);
  }
};
