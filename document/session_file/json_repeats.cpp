#include "document/session_file/json_repeats.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "base/json/parse.h"
#include "base/json/text_position.h"

namespace sound_app::document {

namespace json = base::json;
using json::Value;

namespace {

// The repeat rules applied on nlohmann's callback parser, which keeps the later
// value of a repeated key where it first stood.
json::Result<Value> parse_leniently(std::string_view text, const RepeatRule& rule) {
  std::vector<bool> objects;                 // per open container: is it an object
  std::vector<std::string> keys;             // per depth, the key last read there
  std::vector<std::set<std::string>> seen;   // per open object, its keys that may not repeat
  std::optional<json::Error> refused;
  const char* read_up_to = text.data();
  auto callback = [&](int depth, Value::parse_event_t event, Value& parsed) {
    const auto at = static_cast<std::size_t>(depth);
    switch (event) {
      case Value::parse_event_t::object_start:
      case Value::parse_event_t::array_start:
        if (at >= json::kMaxDepth) {
          // Refusing only discards the value and the parse goes on: the first refusal is kept.
          if (!refused) refused.emplace(json::error_at(text, static_cast<std::size_t>(read_up_to - text.data()),
                                         "recursion limit exceeded"));
          return false;
        }
        objects.resize(at);
        objects.push_back(event == Value::parse_event_t::object_start);
        seen.resize(at + 1);
        seen[at].clear();
        return true;
      case Value::parse_event_t::key: {
        objects.resize(at);
        keys.resize(at);
        keys[at - 1] = parsed.get<std::string>();
        if (refused || !std::all_of(objects.begin(), objects.end(), [](bool object) { return object; })) {
          return true;
        }
        const std::string& key = keys[at - 1];
        const auto names = rule(std::span<const std::string>(keys).first(at - 1));
        if (std::find(names.begin(), names.end(), key) != names.end() && !seen[at - 1].insert(key).second) {
          refused.emplace(json::duplicate_field(key));
        }
        return true;
      }
      default:
        return true;
    }
  };
  Value value = Value::parse(json::TrackedCursor(text.data(), &read_up_to),
                             json::TrackedCursor(text.data() + text.size(), &read_up_to), callback,
                             /*allow_exceptions=*/false);
  if (refused) {
    return std::unexpected(std::move(*refused));
  }
  return value;
}

}  // namespace

std::span<const std::string_view> no_unrepeatable_keys(std::span<const std::string>) { return {}; }

json::Result<Value> parse_allowing_repeats(std::string_view text, const RepeatRule& rule) {
  auto value = json::parse(text);
  if (value || !value.error().message.starts_with("duplicate field")) {
    return value;
  }
  // The strict parse refuses every repeated key; see which ones the rule allows.
  auto lenient = parse_leniently(text, rule);
  if (!lenient) {
    return lenient;
  }
  if (lenient->is_discarded()) {
    return value;  // a fault after the repeated key: the strict parse's error stands
  }
  return lenient;
}

}  // namespace sound_app::document
