#pragma once

// Reads a call's JSON arguments against a record's field list: the size limit,
// null as no arguments, then each key in the object's order, so the first
// offending key decides the message.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ai_connect/tool_args.h"
#include "ai_connect/tool_reply.h"
#include "base/json/value.h"

namespace sound_app::ai {

// The largest compact JSON text of a call's arguments, in bytes.
inline constexpr std::size_t MAX_ARGS_BYTES = 65'536;

// The values read for a record, one slot per field in field order; an empty slot
// is a field that was left out or given as null.
class ArgValues {
 public:
  using Value = std::variant<std::string, double, float, std::uint64_t>;

  explicit ArgValues(const ArgRecord& record);

  void set(std::size_t field, Value value) { values_[field] = std::move(value); }

  // The field named `key` (which must be one of the record's) as its type.
  std::optional<std::string> text(std::string_view key) const { return get<std::string>(key); }
  std::optional<double> f64(std::string_view key) const { return get<double>(key); }
  std::optional<float> f32(std::string_view key) const { return get<float>(key); }
  std::optional<std::uint64_t> u64(std::string_view key) const { return get<std::uint64_t>(key); }

 private:
  template <class T>
  std::optional<T> get(std::string_view key) const {
    const std::optional<Value>& slot = values_[index_of(key)];
    return slot ? std::optional<T>(std::get<T>(*slot)) : std::nullopt;
  }
  std::size_t index_of(std::string_view key) const;

  const ArgRecord* record_;
  std::vector<std::optional<Value>> values_;
};

// `too_large` "The arguments are larger than 65536 bytes." or `invalid_arguments`
// "Invalid arguments: " and the reader's message.
[[nodiscard]] std::expected<ArgValues, ai_connect::ToolError> read_tool_args(const ArgRecord& record,
                                                                             const base::json::Value& args);

}  // namespace sound_app::ai
