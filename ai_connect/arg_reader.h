#pragma once

// Reads a call's JSON arguments against a record's field list: the size limit,
// null as an empty object, then each key in the object's order, so the first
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

class ArgValues;

// `too_large` "The arguments are larger than 65536 bytes." or `invalid_arguments`
// "Invalid arguments: " and the reader's message. Null reads as an empty object.
[[nodiscard]] std::expected<ArgValues, ai_connect::ToolError> read_tool_args(const ArgRecord& record,
                                                                             const base::json::Value& args);

// The values read for a record, one slot per field in field order; an empty slot
// is a field that was left out or given as null. Only read_tool_args makes them,
// and it gives them only with every required field filled.
class ArgValues {
 public:
  using Value = std::variant<std::string, double, float, std::uint64_t>;
  using Slots = std::vector<std::optional<Value>>;

  // The optional field named `key` (which must be one of the record's) as its type.
  std::optional<std::string> text(std::string_view key) const { return get<std::string>(key); }
  std::optional<double> f64(std::string_view key) const { return get<double>(key); }
  std::optional<float> f32(std::string_view key) const { return get<float>(key); }
  std::optional<std::uint64_t> u64(std::string_view key) const { return get<std::uint64_t>(key); }

  // The required field named `key`, always there.
  const std::string& required_text(std::string_view key) const { return std::get<std::string>(*slot(key)); }
  double required_f64(std::string_view key) const { return std::get<double>(*slot(key)); }

 private:
  friend std::expected<ArgValues, ai_connect::ToolError> read_tool_args(const ArgRecord& record,
                                                                       const base::json::Value& args);
  ArgValues(const ArgRecord& record, Slots values) : record_(&record), values_(std::move(values)) {}

  template <class T>
  std::optional<T> get(std::string_view key) const {
    const std::optional<Value>& found = slot(key);
    return found ? std::optional<T>(std::get<T>(*found)) : std::nullopt;
  }
  const std::optional<Value>& slot(std::string_view key) const;

  const ArgRecord* record_;
  Slots values_;
};

}  // namespace sound_app::ai
