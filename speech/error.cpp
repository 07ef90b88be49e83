/*
 * Turns an error into text in two forms: a sentence for display, and a compact form made of the
 * kind's name and its escaped text. Both choose by the kind alone, so a new kind needs a case in
 * each of the two switches.
 */
#include "speech/error.h"

#include <fmt/format.h>

#include <string_view>

namespace ml {
namespace {

std::string_view kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Manifest:
      return "Manifest";
    case ErrorKind::NotInstalled:
      return "NotInstalled";
    case ErrorKind::NotForThisComputer:
      return "NotForThisComputer";
    case ErrorKind::Download:
      return "Download";
    case ErrorKind::Damaged:
      return "Damaged";
    case ErrorKind::Io:
      return "Io";
    case ErrorKind::Cancelled:
      return "Cancelled";
    case ErrorKind::Model:
      return "Model";
    case ErrorKind::Input:
      return "Input";
    case ErrorKind::Unavailable:
      return "Unavailable";
  }
  // Reached only by a value outside the enumeration. The switch has no default, which lets
  // compilers warn when a kind is left out.
  return {};
}

}  // namespace

std::string Error::message() const {
  switch (kind_) {
    case ErrorKind::Manifest:
      return fmt::format("the model list is damaged: {}", text_);
    case ErrorKind::NotInstalled:
      return fmt::format("the model {} is not downloaded", text_);
    case ErrorKind::NotForThisComputer:
      return fmt::format("the model {} is not made for this computer", text_);
    case ErrorKind::Download:
      return fmt::format("download: {}", text_);
    case ErrorKind::Damaged:
      return fmt::format("the model file {} does not match its checksum", text_);
    case ErrorKind::Io:
      return fmt::format("file: {}", text_);
    case ErrorKind::Cancelled:
      return "cancelled";
    case ErrorKind::Model:
      return fmt::format("the model could not run: {}", text_);
    case ErrorKind::Input:
      return fmt::format("the input is not usable: {}", text_);
    case ErrorKind::Unavailable:
      return fmt::format("not available here: {}", text_);
  }
  return {};
}

std::string Error::debug() const {
  // Cancelled carries no text, so it prints as its bare name, without brackets or empty quotes.
  if (kind_ == ErrorKind::Cancelled) {
    return std::string(kind_name(kind_));
  }
  // A damaged file named a"b gives Damaged("a\"b").
  return fmt::format("{}({})", kind_name(kind_), quoted_debug_text(text_));
}

std::string quoted_debug_text(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // The range test below needs the unsigned value: where char is signed, UTF-8 bytes would be
    // negative and be escaped as control characters.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      case '\0':
        quoted += "\\0";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          quoted += fmt::format("\\u{{{:x}}}", byte);
        } else {
          quoted += c;
        }
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace ml
