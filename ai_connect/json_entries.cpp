#include "ai_connect/json_entries.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "base/utf8_lossy.h"

namespace sound_app::ai_connect {

namespace {

constexpr std::string_view kServersKey = "mcpServers";

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skip_space(std::string_view text, std::size_t at) {
  while (at < text.size() && is_json_space(text[at])) {
    ++at;
  }
  return at;
}

// Accepts every event: the parse only checks that the text is strict JSON, and keeps the first
// fault's description without the input that nlohmann quotes in it ("last read: …"), since the
// settings files hold other servers' keys and the description reaches the log.
class StrictCheck final : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    fault_ = without_quoted_input(error.what());
    return false;
  }

  const std::string& fault() const { return fault_; }

 private:
  // "[json.exception.parse_error.101] parse error at line 2, column 3: syntax error … - …; last
  // read: '…'; expected …" becomes "syntax error … - … at line 2, column 3".
  static std::string without_quoted_input(std::string_view what) {
    constexpr std::string_view kAt = "parse error at ";
    std::string_view place;
    if (const std::size_t at = what.find(kAt); at != std::string_view::npos) {
      what.remove_prefix(at + kAt.size());
      const std::size_t colon = what.find(": ");
      place = what.substr(0, colon);
      what.remove_prefix(colon == std::string_view::npos ? what.size() : colon + 2);
    }
    if (const std::size_t quoted = what.find("; last read: "); quoted != std::string_view::npos) {
      what = what.substr(0, quoted);
    }
    return place.empty() ? std::string(what) : fmt::format("{} at {}", what, place);
  }

  std::string fault_;
};

std::string invalid_settings(std::string_view fault) { return fmt::format("not valid JSON settings ({})", fault); }

std::string place_of(std::string_view text, std::size_t at) {
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
  const std::size_t newline = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  const std::size_t column = newline == std::string_view::npos ? at + 1 : at - newline;
  return fmt::format("line {}, column {}", line, column);
}

// A set of bytes to look for, as a table: std::string_view::find_first_of searches its set for
// every byte of the text.
struct ByteSet {
  std::array<bool, 256> has{};
  explicit constexpr ByteSet(std::string_view bytes) {
    for (const char c : bytes) {
      has[static_cast<unsigned char>(c)] = true;
    }
  }
  // The first position at or after `at` that holds one of the bytes, or the text's end.
  std::size_t next(std::string_view text, std::size_t at) const {
    while (at < text.size() && !has[static_cast<unsigned char>(text[at])]) {
      ++at;
    }
    return at;
  }
};

constexpr ByteSet kStringStops("\"\\");
constexpr ByteSet kNestingStops("\"{}[]");
constexpr ByteSet kScalarStops(" \t\n\r,}]");

// The end of the string literal that starts at `at`.
std::size_t string_end(std::string_view text, std::size_t at) {
  for (at = kStringStops.next(text, at + 1); at < text.size() && text[at] == '\\';
       at = kStringStops.next(text, at + 2)) {
  }
  return std::min(at + 1, text.size());
}

// The end of the value that starts at `at`, in text already checked as strict JSON: nested
// values are counted by depth, not followed by recursion, and only quotes and brackets are
// looked at inside them.
std::size_t value_end(std::string_view text, std::size_t at) {
  if (text[at] == '"') {
    return string_end(text, at);
  }
  if (text[at] != '{' && text[at] != '[') {
    return kScalarStops.next(text, at);
  }
  std::size_t depth = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      at = string_end(text, at);
    } else {
      depth = c == '{' || c == '[' ? depth + 1 : depth - 1;
      ++at;
      if (depth == 0) {
        return at;
      }
    }
    at = kNestingStops.next(text, at);
  }
  return at;
}

void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::uint32_t hex4(std::string_view digits) {
  std::uint32_t value = 0;
  for (const char c : digits) {
    const std::uint32_t digit = c <= '9' ? static_cast<std::uint32_t>(c - '0')
                                         : static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
    value = value * 16 + digit;
  }
  return value;
}

// The decoded text of a string literal checked as strict JSON, quotes included.
std::string decode_string(std::string_view literal) {
  std::string out;
  for (std::size_t at = 1; at + 1 < literal.size(); ++at) {
    if (literal[at] != '\\') {
      out += literal[at];
      continue;
    }
    const char escape = literal[++at];
    switch (escape) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        std::uint32_t code = hex4(literal.substr(at + 1, 4));
        at += 4;
        if (code >= 0xD800 && code < 0xDC00) {
          const std::uint32_t low = hex4(literal.substr(at + 3, 4));
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          at += 6;
        }
        append_utf8(out, code);
        break;
      }
      default: out += escape; break;
    }
  }
  return out;
}

// The members of the object at the start of `text` (checked as strict JSON), or nothing when
// the value there is not an object.
std::optional<std::vector<JsonEntry>> object_members(std::string_view text, std::size_t at) {
  if (at >= text.size() || text[at] != '{') {
    return std::nullopt;
  }
  // Every occurrence in file order; an earlier one of a key given again is dropped at the end.
  std::vector<JsonEntry> members;
  std::unordered_map<std::string, std::size_t> last_of;
  at = skip_space(text, at + 1);
  while (at < text.size() && text[at] == '"') {
    const std::size_t key_end = string_end(text, at);
    std::string key = decode_string(text.substr(at, key_end - at));
    at = skip_space(text, skip_space(text, key_end) + 1);
    const std::size_t end = value_end(text, at);
    last_of.insert_or_assign(key, members.size());
    members.push_back({std::move(key), std::string(text.substr(at, end - at))});
    at = skip_space(text, end);
    if (at < text.size() && text[at] == ',') {
      at = skip_space(text, at + 1);
    }
  }
  if (last_of.size() < members.size()) {
    std::vector<JsonEntry> kept;
    kept.reserve(last_of.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (last_of.at(members[i].key) == i) {
        kept.push_back(std::move(members[i]));
      }
    }
    members = std::move(kept);
  }
  return members;
}

std::string json_string(std::string_view text) {
  return nlohmann::json(base::utf8_lossy(text)).dump();
}

const JsonEntry* find_entry(const std::vector<JsonEntry>& members, std::string_view key) {
  const auto found = std::find_if(members.begin(), members.end(),
                                  [key](const JsonEntry& member) { return member.key == key; });
  return found == members.end() ? nullptr : &*found;
}

std::vector<JsonEntry> without(std::vector<JsonEntry> members, std::string_view key) {
  std::erase_if(members, [key](const JsonEntry& member) { return member.key == key; });
  return members;
}

// Whether both lists hold the same members in the same order once `key` is left out of each.
bool equal_but_for(const std::vector<JsonEntry>& a, const std::vector<JsonEntry>& b, std::string_view key) {
  const auto other = [key](const JsonEntry& member) { return member.key != key; };
  auto in_a = std::find_if(a.begin(), a.end(), other);
  auto in_b = std::find_if(b.begin(), b.end(), other);
  while (in_a != a.end() && in_b != b.end()) {
    if (*in_a != *in_b) {
      return false;
    }
    in_a = std::find_if(std::next(in_a), a.end(), other);
    in_b = std::find_if(std::next(in_b), b.end(), other);
  }
  return in_a == a.end() && in_b == b.end();
}

// Whether `edited` is `original` with only the server entry changed: every other top-level
// member and every other server with the same text in the same order, and the entry holding
// `entry` (or gone without one).
bool differs_only_in_entry(const std::vector<JsonEntry>& original, const std::vector<JsonEntry>& original_servers,
                           std::string_view edited, std::string_view server_name,
                           const std::optional<std::string>& entry) {
  const auto members = parse_json_entries(edited);
  if (!members) {
    return false;
  }
  const auto servers = mcp_server_entries(*members);
  if (!servers || !equal_but_for(*members, original, kServersKey) ||
      !equal_but_for(*servers, original_servers, server_name)) {
    return false;
  }
  const JsonEntry* written = find_entry(*servers, server_name);
  if (!entry) {
    return written == nullptr;
  }
  return written != nullptr &&
         nlohmann::json::parse(written->raw, nullptr, false) == nlohmann::json::parse(*entry, nullptr, false);
}

}  // namespace

std::expected<std::vector<JsonEntry>, std::string> parse_json_entries(std::string_view text) {
  const std::size_t start = skip_space(text, 0);
  if (start == text.size()) {
    return std::vector<JsonEntry>{};
  }
  StrictCheck check;
  if (!nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, true, false)) {
    return std::unexpected(invalid_settings(check.fault()));
  }
  std::optional<std::vector<JsonEntry>> members = object_members(text, start);
  if (!members) {
    return std::unexpected(invalid_settings(fmt::format("the top level is not an object at {}", place_of(text, start))));
  }
  return std::move(*members);
}

std::expected<std::vector<JsonEntry>, std::string> mcp_server_entries(const std::vector<JsonEntry>& members) {
  const JsonEntry* servers = find_entry(members, kServersKey);
  if (servers == nullptr) {
    return std::vector<JsonEntry>{};
  }
  std::optional<std::vector<JsonEntry>> entries = object_members(servers->raw, 0);
  if (!entries) {
    return std::unexpected(fmt::format("\"{}\" is not an object", kServersKey));
  }
  return std::move(*entries);
}

void set_json_entry(std::vector<JsonEntry>& members, std::string_view key, std::string raw) {
  const auto found = std::find_if(members.begin(), members.end(),
                                  [key](const JsonEntry& member) { return member.key == key; });
  if (found != members.end()) {
    found->raw = std::move(raw);
  } else {
    members.push_back({std::string(key), std::move(raw)});
  }
}

std::string write_json_object(const std::vector<JsonEntry>& members, std::size_t indent) {
  if (members.empty()) {
    return "{}";
  }
  const std::string member_indent(indent + 2, ' ');
  std::string text = "{\n";
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) {
      text += ",\n";
    }
    text += member_indent;
    text += json_string(members[i].key);
    text += ": ";
    text += members[i].raw;
  }
  text += '\n';
  text.append(indent, ' ');
  text += '}';
  return text;
}

std::expected<std::optional<std::string>, std::string> edit_claude_config(
    std::optional<std::string_view> text, std::string_view server_name,
    const std::optional<std::string>& program) {
  const auto members = parse_json_entries(text.value_or(""));
  if (!members) {
    return std::unexpected(members.error());
  }
  const auto servers = mcp_server_entries(*members);
  if (!servers) {
    return std::unexpected(servers.error());
  }
  std::vector<JsonEntry> new_servers = *servers;
  std::optional<std::string> entry;
  if (program) {
    nlohmann::ordered_json value;
    value["command"] = base::utf8_lossy(*program);
    value["args"] = nlohmann::ordered_json::array({"--mcp"});
    entry = value.dump();
    set_json_entry(new_servers, server_name, *entry);
  } else {
    if (find_entry(new_servers, server_name) == nullptr) {
      return std::nullopt;
    }
    new_servers = without(std::move(new_servers), server_name);
  }
  std::vector<JsonEntry> new_members = *members;
  set_json_entry(new_members, kServersKey, write_json_object(new_servers, 2));
  std::string written = write_json_object(new_members, 0) + "\n";
  if (!differs_only_in_entry(*members, *servers, written, server_name, entry)) {
    return std::unexpected(std::string("the file could not be edited safely"));
  }
  return written;
}

}  // namespace sound_app::ai_connect
