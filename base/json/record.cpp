/*
 * Gathers field descriptions through chained calls, then matches one JSON value against them. The
 * object form finds fields by key, the array form by position. Each field's reader stores straight
 * into the caller's variable, so a refused record leaves the fields read before the error already
 * changed.
 */
#include "base/json/record.h"

namespace base::json {

// The name and the keys given later are kept as views, so their text must outlive the reader;
// string literals do.
RecordReader::RecordReader(std::string_view name) : name_(name) {}

RecordReader& RecordReader::required(std::string_view key, FieldReader read) {
  fields_.push_back({key, std::move(read), true});
  return *this;
}

RecordReader& RecordReader::optional(std::string_view key, FieldReader read) {
  fields_.push_back({key, std::move(read), false});
  return *this;
}

RecordReader& RecordReader::keep_unknown(Value& extra) {
  extra_ = &extra;
  return *this;
}

RecordReader& RecordReader::deny_unknown() {
  deny_unknown_ = true;
  return *this;
}

Result<void> RecordReader::read(const Value& value) const {
  if (value.is_object()) {
    return read_object(members_of(value));
  }
  if (value.is_array() && extra_ == nullptr) {
    return read_array(value.get_ref<const Array&>());
  }
  return std::unexpected(invalid_type(value, expectation()));
}

Result<void> RecordReader::read_object(const Members& members) const {
  if (extra_ != nullptr) {
    *extra_ = Value::object();
  }
  std::vector<bool> seen(fields_.size(), false);
  for (const auto& [key, value] : members) {
    std::size_t index = 0;
    while (index < fields_.size() && fields_[index].key != key) {
      ++index;
    }
    if (index == fields_.size()) {
      // Refusing wins over keeping when both were asked for, as this test comes first.
      if (deny_unknown_) {
        std::vector<std::string_view> names;
        for (const Field& field : fields_) {
          names.push_back(field.key);
        }
        return std::unexpected(unknown_field(key, names));
      }
      if (extra_ != nullptr) {
        // The object's keys are distinct, so no search for an earlier one is needed.
        members_of(*extra_).emplace_back(key, value);
      }
      continue;
    }
    if (seen[index]) {
      return std::unexpected(duplicate_field(key));
    }
    seen[index] = true;
    // Optional lets the key be absent; a null that is present still goes to the field's reader,
    // which may refuse it.
    if (auto read_field = fields_[index].read(value); !read_field) {
      return read_field;
    }
  }
  // Runs after all members, so a bad value in a present field is reported ahead of a missing one.
  for (std::size_t index = 0; index < fields_.size(); ++index) {
    if (fields_[index].required && !seen[index]) {
      return std::unexpected(missing_field(fields_[index].key));
    }
  }
  return {};
}

Result<void> RecordReader::read_array(const Array& elements) const {
  for (std::size_t index = 0; index < fields_.size(); ++index) {
    // With start and end both required, [5] stores 5 in start and is refused at index 1. An absent
    // optional field does not end the loop, since a later one may be required.
    if (index < elements.size()) {
      if (auto read_field = fields_[index].read(elements[index]); !read_field) {
        return read_field;
      }
    } else if (fields_[index].required) {
      const std::size_t count = fields_.size();
      return std::unexpected(
          invalid_length(index, fmt::format("struct {} with {} element{}", name_, count, count == 1 ? "" : "s")));
    }
  }
  if (elements.size() > fields_.size()) {
    return std::unexpected(invalid_length(elements.size(), "fewer elements in array"));
  }
  return {};
}

std::string RecordReader::expectation() const { return fmt::format("struct {}", name_); }

}  // namespace base::json
