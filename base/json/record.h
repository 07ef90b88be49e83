#pragma once

// Reading a record (a struct of named fields) from a JSON object or, where the
// record allows it, from an array of its field values in declaration order.
//
//   Span span;
//   auto read = RecordReader("Span")
//                   .required("start", into(span.start))
//                   .required("end", into(span.end))
//                   .read(value);
//
// Object form: keys match field names exactly; a key that names no field is
// skipped, kept in order with keep_unknown(), or refused with deny_unknown(); after the object the first
// required field absent, in declaration order, is refused ("missing field `end`").
// Optional fields keep whatever their destination held before (their default).
// Array form: values fill the fields in order; an array that ends before a required
// field is refused with "invalid length {index}, expected struct Span with 2
// elements", one with more values than fields with "invalid length {n}, expected
// fewer elements in array". Any other JSON type: "invalid type: …, expected struct Span".

#include "base/json/error.h"
#include "base/json/read.h"
#include "base/json/value.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base::json {

// Reads one field's value into its destination.
using FieldReader = std::function<Result<void>(const Value&)>;

// A FieldReader that reads with read<T> (integers, float, double, bool, std::string).
template <class T>
FieldReader into(T& destination) {
  return [&destination](const Value& value) -> Result<void> {
    auto read_value = read<T>(value);
    if (!read_value) {
      return std::unexpected(std::move(read_value.error()));
    }
    destination = std::move(*read_value);
    return {};
  };
}

// A FieldReader that reads with `read_value` (const Value&) -> Result<T>.
template <class T, class ReadValue>
FieldReader into(T& destination, ReadValue read_value) {
  return [&destination, read_value = std::move(read_value)](const Value& value) -> Result<void> {
    auto read_one = read_value(value);
    if (!read_one) {
      return std::unexpected(std::move(read_one.error()));
    }
    destination = std::move(*read_one);
    return {};
  };
}

class RecordReader {
 public:
  // `name` is the record's type name, used in errors as "struct {name}".
  explicit RecordReader(std::string_view name);

  RecordReader& required(std::string_view key, FieldReader read);
  RecordReader& optional(std::string_view key, FieldReader read);

  // A key of the object that names no field is refused where it stands ("unknown field `x`,
  // expected one of `a`, `b`").
  RecordReader& deny_unknown();

  // Keys of the object that name no field go into `extra` (made a JSON object),
  // with their values, in the order read. A record with such keys is read from an
  // object only.
  RecordReader& keep_unknown(Value& extra);

  [[nodiscard]] Result<void> read(const Value& value) const;

 private:
  struct Field {
    std::string_view key;
    FieldReader read;
    bool required;
  };

  [[nodiscard]] Result<void> read_object(const Members& members) const;
  [[nodiscard]] Result<void> read_array(const Array& elements) const;
  std::string expectation() const;

  std::string_view name_;
  std::vector<Field> fields_;
  Value* extra_ = nullptr;
  bool deny_unknown_ = false;
};

}  // namespace base::json
