/*
 * Turns the JSON bytes of a data file into groups of messages, or into a single refusal that says
 * where the trouble lies. Reading a path loads the bytes and hands them to the parser, which walks
 * groups, then messages, and stops at the first problem. When the JSON itself is malformed there
 * is no tree to walk, so the bytes before the error are parsed again just to learn which keys came
 * last.
 */
#include "texts/tools/data_file_reader.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "base/json/parse.h"

namespace text_tables {
namespace {

using base::json::Value;

struct Place {
  std::string group;
  std::string message;
};

// The byte offset of a position that the JSON kit reports (line from 1, column in bytes).
std::size_t offset_of(std::string_view bytes, std::size_t line, std::size_t column) {
  std::size_t offset = 0;
  for (std::size_t at = 1; at < line && offset < bytes.size(); ++at) {
    const std::size_t newline = bytes.find('\n', offset);
    offset = newline == std::string_view::npos ? bytes.size() : newline + 1;
  }
  return std::min(bytes.size(), offset + column);
}

// The group and message whose keys came last before `offset`: where a refusal of the JSON
// kit happened.
Place place_before(std::string_view bytes, std::size_t offset) {
  Place place;
  const auto track = [&](int depth, Value::parse_event_t event, Value& parsed) {
    if (event == Value::parse_event_t::key && parsed.is_string()) {
      if (depth == 1) {
        // A new group key also empties the message, so a name from the previous group cannot
        // linger.
        place = {parsed.get<std::string>(), {}};
      } else if (depth == 2) {
        place.message = parsed.get<std::string>();
      }
    } else if (event == Value::parse_event_t::object_end && depth == 1) {
      // Between two groups a refusal names the group just closed, but no message.
      place.message.clear();
    }
    return true;
  };
  // The cut usually leaves broken JSON, so exceptions are off and the value goes unused; only the
  // keys that track saw count.
  [[maybe_unused]] const Value prefix =
      Value::parse(bytes.substr(0, offset), track, /*allow_exceptions=*/false);
  return place;
}

// A message's texts and shape: a text, a list of texts, or equally long rows of texts.
std::expected<Message, std::string> read_message(const std::string& name, const Value& value) {
  const auto wrong = [&] {
    return std::unexpected(fmt::format("{} where a text, a list of texts or rows of texts belong",
                                       base::json::describe(value)));
  };
  if (value.is_string()) {
    return Message{name, {Shape::Kind::text, 1, 1}, {value.get<std::string>()}};
  }
  // An empty array is refused here because front() below needs an element.
  if (!value.is_array() || value.empty()) {
    return wrong();
  }
  Message message{name, {}, {}};
  if (value.front().is_string()) {
    for (const Value& text : value) {
      if (!text.is_string()) return wrong();
      message.texts.push_back(text.get<std::string>());
    }
    message.shape = {Shape::Kind::list, message.texts.size(), 1};
    return message;
  }
  // A first element that is no array gives width 0, but the loop refuses row 0 before comparing
  // widths.
  const std::size_t width = value.front().is_array() ? value.front().size() : 0;
  for (std::size_t row = 0; row < value.size(); ++row) {
    const Value& texts = value[row];
    if (!texts.is_array() || texts.empty()) return wrong();
    if (texts.size() != width) {
      return std::unexpected(
          fmt::format("row {} has {} texts where row 0 has {}", row, texts.size(), width));
    }
    for (const Value& text : texts) {
      if (!text.is_string()) return wrong();
      message.texts.push_back(text.get<std::string>());
    }
  }
  // Texts lie row by row: with 2 rows of 3, text 2 of row 1 is at 1 * 3 + 2 = 5.
  message.shape = {Shape::Kind::rows, value.size(), width};
  return message;
}

}  // namespace

std::expected<DataFile, DataError> parse_data_file(std::string_view bytes,
                                                   const std::string& path) {
  const base::json::Result<Value> root = base::json::parse(bytes);
  if (!root) {
    const Place place =
        place_before(bytes, offset_of(bytes, root.error().line, root.error().column));
    return std::unexpected(data_error(path, place.group, place.message, root.error().text()));
  }
  if (!root->is_object()) {
    return std::unexpected(
        data_error(path, {}, {},
                   fmt::format("the file holds {} where an object of groups belongs",
                               base::json::describe(*root))));
  }
  DataFile file{path, {}};
  for (const auto& [group_name, messages] : root->items()) {
    if (!messages.is_object()) {
      return std::unexpected(data_error(
          path, group_name, {},
          fmt::format("{} where an object of messages belongs", base::json::describe(messages))));
    }
    // The reference stays valid through the inner loop, which grows only this group's messages,
    // not file.groups.
    Group& group = file.groups.emplace_back(Group{group_name, {}});
    for (const auto& [message_name, value] : messages.items()) {
      auto message = read_message(message_name, value);
      if (!message) {
        return std::unexpected(data_error(path, group_name, message_name, message.error()));
      }
      group.messages.push_back(std::move(*message));
    }
  }
  return file;
}

std::expected<DataFile, DataError> read_data_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // Inserting a buffer that yields no characters sets the fail bit, so an empty file gets this
  // refusal too.
  if (!in || !(bytes << in.rdbuf())) {
    return std::unexpected(data_error(path, {}, {}, "the file cannot be read"));
  }
  return parse_data_file(bytes.str(), path);
}

}  // namespace text_tables
