#include "base/json/parse.h"

#include "base/json/key_index.h"
#include "base/json/text_position.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace base::json {
namespace {

// nlohmann's messages begin with "[json.exception.parse_error.101] parse error at
// line 1, column 2: " and may end with "; last read: '…'" quoting raw input bytes;
// both go (the position is reported on its own). Text after the value is named as such.
// The names nlohmann's parser gives the tokens it expected.
bool is_token_name(std::string_view text) {
  static constexpr std::string_view kNames[] = {
      "<uninitialized>", "true literal", "false literal", "null literal", "string literal", "number literal",
      "'['", "'{'", "']'", "'}'", "':'", "','", "<parse error>", "end of input", "'[', '{', or a literal",
      "unknown token"};
  return std::ranges::find(kNames, text) != std::end(kNames);
}

std::string syntax_message(const std::string& what) {
  if (what.find("; expected end of input") != std::string::npos) {
    return "trailing characters";
  }
  std::string message = what;
  if (const std::size_t bracket = message.find("] "); message.starts_with("[") && bracket != std::string::npos) {
    message.erase(0, bracket + 2);
  }
  if (message.starts_with("parse error")) {
    if (const std::size_t colon = message.find(": "); colon != std::string::npos) {
      message.erase(0, colon + 2);
    }
  }
  if (const std::size_t last_read = message.find("; last read: "); last_read != std::string::npos) {
    // The quoted bytes may themselves hold "; expected ", so only a known token name after the
    // last one is kept.
    const std::size_t expected = message.rfind("; expected ");
    const bool names_a_token = expected != std::string::npos && expected > last_read &&
                               is_token_name(std::string_view(message).substr(expected + 11));
    message.erase(last_read, names_a_token ? expected - last_read : std::string::npos);
  }
  return message;
}

// Builds the value tree from nlohmann's parse events, refusing what plain parsing
// lets through.
class StrictBuilder {
 public:
  using number_integer_t = Value::number_integer_t;
  using number_unsigned_t = Value::number_unsigned_t;
  using number_float_t = Value::number_float_t;
  using string_t = Value::string_t;
  using binary_t = Value::binary_t;

  // What the builder keeps of an object being filled.
  struct ObjectState {
    KeyIndex index;
    std::size_t last_key_end = 0;         // where the last key ended in the text
    std::size_t key_before_last_end = 0;  // and the key before it
  };

  StrictBuilder(std::string_view text, const char* const* read_up_to) : text_(text), read_up_to_(read_up_to) {}

  bool null() { return place(nullptr); }
  bool boolean(bool value) { return place(value); }
  // The only negative integer that is 0 is "-0": keep its sign as a float.
  bool number_integer(number_integer_t value) { return value == 0 ? place(-0.0) : place(value); }
  bool number_unsigned(number_unsigned_t value) { return place(value); }
  bool number_float(number_float_t value, const string_t&) { return place(value); }
  bool string(string_t& value) { return place(std::move(value)); }
  bool binary(binary_t& value) { return place(Value::binary(std::move(value))); }

  bool start_object(std::size_t) {
    if (!enter()) {
      return false;
    }
    open_.push_back(place_container(Value::value_t::object));
    if (objects_open_ == objects_.size()) {
      objects_.emplace_back();
    }
    objects_[objects_open_++].index.reset();
    return true;
  }

  bool key(string_t& key) {
    ObjectState& object = objects_[objects_open_ - 1];
    Members& members = members_of(*open_.back());
    members.emplace_back(std::move(key), nullptr);
    member_ = &members.back().second;
    object.key_before_last_end = object.last_key_end;
    object.last_key_end = read_offset();
    return refuse_repeated(object, members, object.index.add_last(members));
  }

  bool end_object() {
    ObjectState& object = objects_[--objects_open_];
    Members& members = members_of(*open_.back());
    open_.pop_back();
    return refuse_repeated(object, members, object.index.finish(members));
  }

  bool start_array(std::size_t) {
    if (!enter()) {
      return false;
    }
    open_.push_back(place_container(Value::value_t::array));
    return true;
  }

  bool end_array() {
    open_.pop_back();
    return true;
  }

  bool parse_error(std::size_t offset, const std::string&, const nlohmann::detail::exception& error) {
    error_ = error_at(text_, offset, syntax_message(error.what()));
    return false;
  }

  Value& root() { return root_; }
  Error& error() { return error_; }

 private:
  bool enter() {
    if (open_.size() == kMaxDepth) {
      return fail("recursion limit exceeded");
    }
    return true;
  }

  std::size_t read_offset() const { return static_cast<std::size_t>(*read_up_to_ - text_.data()); }

  bool fail(std::string message) { return fail_at(read_offset(), std::move(message)); }

  bool fail_at(std::size_t offset, std::string message) {
    error_ = error_at(text_, offset, std::move(message));
    return false;
  }

  // `repeated` is npos, the last member or the one before it (see KeyIndex::add_last).
  bool refuse_repeated(const ObjectState& object, const Members& members, std::size_t repeated) {
    if (repeated == KeyIndex::npos) {
      return true;
    }
    const std::size_t offset = repeated + 1 == members.size() ? object.last_key_end : object.key_before_last_end;
    return fail_at(offset, duplicate_field(members[repeated].first).message);
  }

  // Puts a new value where the parser stands: the root, the next array element,
  // or the member whose key came last.
  template <class T>
  Value* put(T&& value) {
    if (open_.empty()) {
      root_ = Value(std::forward<T>(value));
      return &root_;
    }
    Value& parent = *open_.back();
    if (parent.is_array()) {
      Array& elements = parent.get_ref<Array&>();
      elements.emplace_back(std::forward<T>(value));
      return &elements.back();
    }
    *member_ = Value(std::forward<T>(value));
    return member_;
  }

  template <class T>
  bool place(T&& value) {
    put(std::forward<T>(value));
    return true;
  }

  Value* place_container(Value::value_t type) { return put(Value(type)); }

  std::string_view text_;
  const char* const* read_up_to_;
  Value root_;
  std::vector<Value*> open_;       // the arrays and objects being filled, outermost first
  std::vector<ObjectState> objects_;  // one per open object, kept for reuse
  std::size_t objects_open_ = 0;
  Value* member_ = nullptr;
  Error error_;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

Error error_at(std::string_view text, std::size_t offset, std::string message) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t line_start = before.rfind('\n');
  const std::size_t column = line_start == std::string_view::npos ? offset : offset - line_start - 1;
  return {std::move(message), line, column};
}

Result<Value> parse(std::string_view text) {
  // nlohmann skips a byte order mark; JSON text has none.
  if (text.starts_with(kByteOrderMark)) {
    return std::unexpected(error_at(text, 1, "expected value"));
  }
  const char* read_up_to = text.data();
  StrictBuilder builder(text, &read_up_to);
  bool parsed = false;
  try {
    parsed = Value::sax_parse(TrackedCursor(text.data(), &read_up_to),
                              TrackedCursor(text.data() + text.size(), &read_up_to), &builder,
                              Value::input_format_t::json, /*strict=*/true, /*ignore_comments=*/false);
  } catch (const nlohmann::json::exception& exception) {
    return std::unexpected(error_at(text, static_cast<std::size_t>(read_up_to - text.data()),
                                    syntax_message(exception.what())));
  }
  if (!parsed) {
    return std::unexpected(std::move(builder.error()));
  }
  return std::move(builder.root());
}

}  // namespace base::json
