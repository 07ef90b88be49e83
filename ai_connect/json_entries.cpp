#include "ai_connect/json_entries.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <memory_resource>
#include <unordered_set>

#include "ai_connect/json_entries_check.h"
#include "base/utf8_lossy.h"

namespace sound_app::ai_connect {

namespace {

constexpr std::string_view kServersKey = "mcpServers";

std::string invalid_settings(std::string_view fault) { return fmt::format("not valid JSON settings ({})", fault); }

std::string place_of(std::string_view text, std::size_t at) {
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
  const std::size_t newline = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  const std::size_t column = newline == std::string_view::npos ? at + 1 : at - newline;
  return fmt::format("line {}, column {}", line, column);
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

// A member as found in a text: its key decoded and its value's text where it stands.
struct MemberView {
  std::string key;
  std::string_view raw;
};

// The key of a string literal checked as strict JSON: most keys hold no escape.
std::string decoded_key(std::string_view literal) {
  if (literal.find('\\') == std::string_view::npos) {
    return std::string(literal.substr(1, literal.size() - 2));
  }
  return decode_string(literal);
}

// Keeps only the last occurrence of each key.
void drop_earlier_twins(std::vector<MemberView>& members) {
  // Walked from the end, a key already seen marks an earlier occurrence.
  std::pmr::monotonic_buffer_resource arena;
  std::pmr::unordered_set<std::string_view> seen(&arena);
  seen.reserve(members.size());
  std::vector<bool> earlier(members.size());
  bool any_earlier = false;
  for (std::size_t i = members.size(); i-- > 0;) {
    earlier[i] = !seen.insert(members[i].key).second;
    any_earlier = any_earlier || earlier[i];
  }
  if (!any_earlier) {
    return;
  }
  std::vector<MemberView> kept;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (!earlier[i]) {
      kept.push_back(std::move(members[i]));
    }
  }
  members = std::move(kept);
}

// The scan of the object that `text` holds, checked as strict JSON; nothing for white space only.
std::expected<std::optional<JsonScan>, std::string> scan_object(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\n\r");
  if (start == std::string_view::npos) {
    return std::nullopt;
  }
  auto scan = scan_strict_json(text);
  if (!scan) {
    return std::unexpected(invalid_settings(scan.error()));
  }
  // A text that nlohmann accepts and the scan did not read whole begins with a byte order mark.
  if (text[start] != '{' || !scan->whole) {
    return std::unexpected(invalid_settings(fmt::format("the top level is not an object at {}", place_of(text, start))));
  }
  return std::move(*scan);
}

MemberView member_of(const JsonMemberSpan& span) { return {decoded_key(span.key), span.value}; }

// The members of the spans with their keys decoded; of a key given twice, the last counts.
std::vector<MemberView> members_of(const std::vector<JsonMemberSpan>& spans) {
  std::vector<MemberView> members;
  members.reserve(spans.size());
  std::transform(spans.begin(), spans.end(), std::back_inserter(members), member_of);
  drop_earlier_twins(members);
  return members;
}

// The members of the strict JSON object that `text` holds, as parse_json_entries reads them.
std::expected<std::vector<MemberView>, std::string> parse_members(std::string_view text) {
  const auto scan = scan_object(text);
  if (!scan) {
    return std::unexpected(scan.error());
  }
  if (!*scan) {
    return std::vector<MemberView>{};
  }
  return members_of((*scan)->members);
}

std::string not_an_object() { return fmt::format("\"{}\" is not an object", kServersKey); }

const JsonEntry* find_member(const std::vector<JsonEntry>& members, std::string_view key) {
  const auto found = std::find_if(members.begin(), members.end(),
                                  [key](const JsonEntry& member) { return member.key == key; });
  return found == members.end() ? nullptr : &*found;
}

std::vector<JsonEntry> owned(std::vector<MemberView> members) {
  std::vector<JsonEntry> entries;
  entries.reserve(members.size());
  for (MemberView& member : members) {
    entries.push_back({std::move(member.key), std::string(member.raw)});
  }
  return entries;
}

// Whether the JSON writer would write `key` between quotes as it is: it escapes only quotes,
// backslashes and control characters. Keys that are not ASCII go through it, as it also mends
// what is not UTF-8.
bool is_plain_key(std::string_view key) {
  return std::all_of(key.begin(), key.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
  });
}

void append_json_string(std::string& out, std::string_view text) {
  if (is_plain_key(text)) {
    out += '"';
    out += text;
    out += '"';
  } else {
    out += nlohmann::json(base::utf8_lossy(text)).dump();
  }
}

// The room `members` take written as an object.
std::size_t object_size(const std::vector<JsonEntry>& members, std::size_t indent) {
  std::size_t size = indent + 4;
  for (const JsonEntry& member : members) {
    size += indent + member.key.size() + member.raw.size() + 8;
  }
  return size;
}

}  // namespace

std::expected<std::vector<JsonEntry>, std::string> parse_json_entries(std::string_view text) {
  auto members = parse_members(text);
  if (!members) {
    return std::unexpected(std::move(members.error()));
  }
  return owned(std::move(*members));
}

std::expected<std::vector<JsonEntry>, std::string> mcp_server_entries(const std::vector<JsonEntry>& members) {
  const JsonEntry* servers = find_member(members, kServersKey);
  if (servers == nullptr) {
    return std::vector<JsonEntry>{};
  }
  const auto scan = scan_strict_json(servers->raw);
  if (!scan || !servers->raw.starts_with('{')) {
    return std::unexpected(not_an_object());
  }
  return owned(members_of(scan->members));
}

void set_json_entry(std::vector<JsonEntry>& members, std::string_view key, std::string raw) {
  const auto found =
      std::find_if(members.begin(), members.end(), [key](const JsonEntry& member) { return member.key == key; });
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
  std::string out;
  out.reserve(object_size(members, indent));
  out += "{\n";
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) {
      out += ",\n";
    }
    out.append(indent + 2, ' ');
    append_json_string(out, members[i].key);
    out += ": ";
    out += members[i].raw;
  }
  out += '\n';
  out.append(indent, ' ');
  out += '}';
  return out;
}

namespace {

// Claude Desktop's settings as the installer reads them.
struct ClaudeSettings {
  std::vector<JsonEntry> members;
  // The members of the `mcpServers` member's value.
  std::vector<JsonEntry> servers;
};

std::expected<ClaudeSettings, std::string> read_claude_settings(std::string_view text) {
  auto members = parse_json_entries(text);
  if (!members) {
    return std::unexpected(std::move(members.error()));
  }
  auto servers = mcp_server_entries(*members);
  if (!servers) {
    return std::unexpected(std::move(servers.error()));
  }
  return ClaudeSettings{std::move(*members), std::move(*servers)};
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
bool differs_only_in_entry(const ClaudeSettings& original, std::string_view edited, std::string_view server_name,
                           const std::optional<std::string>& entry) {
  const auto settings = read_claude_settings(edited);
  if (!settings || !equal_but_for(settings->members, original.members, kServersKey) ||
      !equal_but_for(settings->servers, original.servers, server_name)) {
    return false;
  }
  const JsonEntry* written = find_member(settings->servers, server_name);
  if (!entry) {
    return written == nullptr;
  }
  return written != nullptr &&
         nlohmann::json::parse(written->raw, nullptr, false) == nlohmann::json::parse(*entry, nullptr, false);
}

}  // namespace

std::expected<std::optional<std::string>, std::string> claude_entry_command(std::string_view text,
                                                                            std::string_view server_name) {
  const auto settings = read_claude_settings(text);
  if (!settings) {
    return std::unexpected(settings.error());
  }
  const JsonEntry* entry = find_member(settings->servers, server_name);
  if (entry == nullptr) {
    return std::nullopt;
  }
  const nlohmann::json value = nlohmann::json::parse(entry->raw, nullptr, false);
  if (!value.is_object() || !value.contains("command") || !value["command"].is_string()) {
    return std::nullopt;
  }
  return value["command"].get<std::string>();
}

std::expected<std::optional<std::string>, std::string> edit_claude_config(
    std::optional<std::string_view> text, std::string_view server_name,
    const std::optional<std::string>& program) {
  const auto settings = read_claude_settings(text.value_or(""));
  if (!settings) {
    return std::unexpected(settings.error());
  }
  std::vector<JsonEntry> servers = settings->servers;
  std::optional<std::string> entry;
  if (program) {
    nlohmann::ordered_json value;
    value["command"] = base::utf8_lossy(*program);
    value["args"] = nlohmann::ordered_json::array({"--mcp"});
    entry = value.dump();
    set_json_entry(servers, server_name, *entry);
  } else {
    if (find_member(servers, server_name) == nullptr) {
      return std::nullopt;
    }
    std::erase_if(servers, [server_name](const JsonEntry& member) { return member.key == server_name; });
  }
  std::vector<JsonEntry> members = settings->members;
  set_json_entry(members, kServersKey, write_json_object(servers, 2));
  std::string written = write_json_object(members, 0) + '\n';
  if (!differs_only_in_entry(*settings, written, server_name, entry)) {
    return std::unexpected(std::string("the file could not be edited safely"));
  }
  return written;
}

}  // namespace sound_app::ai_connect
