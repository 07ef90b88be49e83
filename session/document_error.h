#pragma once

// The failure of reading a stored document value.

#include <fmt/format.h>

#include <string>
#include <utility>

namespace sound_app::session {

class DocumentError {
 public:
  enum class Kind : unsigned char {
    Damaged,  // malformed, or not matching its chunks
    Limit,    // well formed but beyond a limit of the reader
  };

  static DocumentError damaged(std::string text) { return {Kind::Damaged, std::move(text)}; }
  static DocumentError limit(std::string text) { return {Kind::Limit, std::move(text)}; }

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  // "damaged: {}" or "over a limit: {}".
  std::string message() const {
    return kind_ == Kind::Damaged ? fmt::format("damaged: {}", text_)
                                  : fmt::format("over a limit: {}", text_);
  }

  bool operator==(const DocumentError&) const = default;

 private:
  DocumentError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

  Kind kind_;
  std::string text_;
};

}  // namespace sound_app::session

template <>
struct fmt::formatter<sound_app::session::DocumentError> : fmt::formatter<std::string_view> {
  auto format(const sound_app::session::DocumentError& error, format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(error.message(), ctx);
  }
};
