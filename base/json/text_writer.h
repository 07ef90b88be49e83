#pragma once

// Compact JSON text written value by value into one string, byte for byte as
// to_text() writes the same tree: strings escaped as it escapes them, numbers in
// the forms of f64_value()/f32_value(), commas placed by the writer. For large
// answers that would otherwise be built as a tree only to be written out.
//
//   json::TextWriter out;
//   out.begin_object().key("name").string(name).key("seconds").f64(seconds).end_object();
//   json::Result<std::string> text = std::move(out).take();

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/error.h"
#include "base/json/value.h"

namespace base::json {

// Appends the escape of an ASCII byte that a JSON string cannot hold as it is: a
// control character, a quote or a backslash (\b \t \n \f \r \" \\, else \u00xx).
void append_escape(std::string& out, unsigned char byte);

class TextWriter {
 public:
  // Room for `bytes` more of text, so that a long text is not moved as it grows.
  void reserve(std::size_t bytes) { out_.reserve(out_.size() + bytes); }

  TextWriter& begin_object();
  TextWriter& end_object();
  TextWriter& begin_array();
  TextWriter& end_array();
  // The key of the open object's next member; its value follows.
  TextWriter& key(std::string_view key);

  TextWriter& string(std::string_view value);
  TextWriter& u64(std::uint64_t value);
  // NaN and the infinities are written as null.
  TextWriter& f64(double value);
  TextWriter& f32(float value);
  TextWriter& boolean(bool value);
  TextWriter& null();
  // A tree, as to_text() writes it.
  TextWriter& value(const Value& tree);
  // A value written before as compact text, or the fault that kept it from
  // being written.
  TextWriter& compact(const Result<std::string>& text);

  // The text; fails when a string was not valid UTF-8.
  [[nodiscard]] Result<std::string> take() &&;

 private:
  // Writes the comma that goes before a value or key, unless it opens its
  // container or follows its key.
  void separate();

  std::string out_;
  bool after_value_ = false;
  std::optional<Error> fault_;
};

}  // namespace base::json
