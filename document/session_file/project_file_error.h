#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base/io_error.h"

namespace sound_app::document {

// Why a session file or a journal could not be read or written.
class ProjectFileError {
 public:
  struct NotAContainer {
    bool operator==(const NotAContainer&) const = default;
  };
  struct WrongFormat {
    std::string found;
    std::string expected;
    bool operator==(const WrongFormat&) const = default;
  };
  struct TooNew {
    std::uint32_t needs;
    bool operator==(const TooNew&) const = default;
  };
  struct Damaged {
    std::string text;
    bool operator==(const Damaged&) const = default;
  };
  struct Limit {
    std::string text;
    bool operator==(const Limit&) const = default;
  };
  struct Migration {
    std::uint32_t from;
    std::string message;
    bool operator==(const Migration&) const = default;
  };
  using Variant = std::variant<base::IoError, NotAContainer, WrongFormat, TooNew, Damaged, Limit, Migration>;

  // An I/O error is a ProjectFileError::Io, so file routines can return it directly.
  ProjectFileError(base::IoError error) : value_(std::move(error)) {}  // NOLINT(google-explicit-constructor)
  template <class V>
    requires(!std::same_as<std::remove_cvref_t<V>, base::IoError> &&
             std::constructible_from<Variant, V>)
  explicit ProjectFileError(V&& value) : value_(std::forward<V>(value)) {}

  static ProjectFileError not_a_container() { return ProjectFileError(NotAContainer{}); }
  static ProjectFileError wrong_format(std::string found, std::string expected) {
    return ProjectFileError(WrongFormat{std::move(found), std::move(expected)});
  }
  static ProjectFileError too_new(std::uint32_t needs) { return ProjectFileError(TooNew{needs}); }
  static ProjectFileError damaged(std::string text) { return ProjectFileError(Damaged{std::move(text)}); }
  static ProjectFileError limit(std::string text) { return ProjectFileError(Limit{std::move(text)}); }
  static ProjectFileError migration(std::uint32_t from, std::string message) {
    return ProjectFileError(Migration{from, std::move(message)});
  }

  const Variant& value() const { return value_; }
  template <class V>
  const V* get_if() const {
    return std::get_if<V>(&value_);
  }

  // "not a project file", "a project file of {found}, not {expected}", "needs a
  // newer version (format {needs})", "damaged: {}", "over a limit: {}", "could not
  // upgrade from format {from}: {message}", or the I/O error's own text.
  std::string display() const;

  bool operator==(const ProjectFileError&) const = default;

 private:
  Variant value_;
};

// A Damaged error with `text`.
inline ProjectFileError container_error(std::string text) { return ProjectFileError::damaged(std::move(text)); }

// A failure to read an entry's bytes: Damaged "{name}: {text}".
ProjectFileError entry_read_error(std::string_view name, std::string_view text);

}  // namespace sound_app::document

template <>
struct fmt::formatter<sound_app::document::ProjectFileError> : fmt::formatter<std::string_view> {
  auto format(const sound_app::document::ProjectFileError& error, format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(error.display(), ctx);
  }
};
