#pragma once

#include <cstdint>
#include <string>

namespace ml {

enum class ErrorKind : std::uint8_t {
  Manifest,
  NotInstalled,
  NotForThisComputer,
  Download,
  Damaged,
  Io,
  Cancelled,
  Model,
  Input,
  Unavailable,
};

// The one error of the model catalogue, the model files, the downloads and the recogniser.
// Every kind but Cancelled carries one text: the fault, model, file or reason it names.
class Error {
 public:
  static Error manifest(std::string fault) { return Error(ErrorKind::Manifest, std::move(fault)); }
  static Error not_installed(std::string model_id) { return Error(ErrorKind::NotInstalled, std::move(model_id)); }
  static Error not_for_this_computer(std::string model_id) {
    return Error(ErrorKind::NotForThisComputer, std::move(model_id));
  }
  static Error download(std::string reason) { return Error(ErrorKind::Download, std::move(reason)); }
  static Error damaged(std::string file_name) { return Error(ErrorKind::Damaged, std::move(file_name)); }
  static Error io(std::string reason) { return Error(ErrorKind::Io, std::move(reason)); }
  static Error cancelled() { return Error(ErrorKind::Cancelled, {}); }
  static Error model(std::string reason) { return Error(ErrorKind::Model, std::move(reason)); }
  static Error input(std::string reason) { return Error(ErrorKind::Input, std::move(reason)); }
  static Error unavailable(std::string reason) { return Error(ErrorKind::Unavailable, std::move(reason)); }

  ErrorKind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  // The display text, such as "the model speech-base is not downloaded".
  std::string message() const;
  // The variant's name and its text as a quoted, escaped string: Manifest("too large").
  std::string debug() const;

  bool operator==(const Error&) const = default;

 private:
  Error(ErrorKind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

  ErrorKind kind_;
  std::string text_;
};

// `text` in double quotes with quotes, backslashes and control characters escaped.
std::string quoted_debug_text(std::string_view text);

}  // namespace ml
