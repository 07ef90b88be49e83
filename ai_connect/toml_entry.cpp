/*
 * Edits the text of a TOML settings document so that one server's entry under "mcp_servers" is set
 * or removed, while the text outside the splices stays as it was. locate() parses the text and
 * turns the parser's source positions into stretches of it. plan_edit() makes splices from these,
 * applies them and works out the digest that the result should have. edit_codex_config_spliced()
 * then parses the result again and returns it only when its digest matches. Inside, offsets count
 * from after a byte-order mark; in returned spans and splices they count from the start of the
 * caller's text.
 */
#include "ai_connect/toml_entry.h"

#include <fmt/format.h>

#include <toml++/toml.h>

#include <algorithm>
#include <map>

#include "ai_connect/toml_digest.h"
#include "ai_connect/toml_entry_text.h"
#include "base/utf8_lossy.h"

namespace sound_app::ai_connect {

namespace {

constexpr std::string_view kServersKey = "mcp_servers";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUnsafe = "the file could not be edited safely";
constexpr int kToolTimeoutSeconds = 900;

using Path = std::vector<std::string>;

// The size test comes first because std::equal reads as many elements of path as prefix has. A
// path counts as its own prefix, so the entry's own header matches as well as those of its
// sub-tables.
bool starts_with(const Path& path, const Path& prefix) {
  return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// A table header line: where it begins and the table it opens.
struct Header {
  // The offset of the "[" itself, which may be indented; line_start_of() gives the start of its
  // line.
  std::size_t begin = 0;
  Path path;
};

// What the walk over the parsed document finds: the header lines in file order and the ends of
// all values.
struct DocumentPlaces {
  std::vector<Header> headers;
  std::vector<std::size_t> value_ends;
};

// One place the entry occupies: a section (its header to its last line, without the comment
// and blank lines before the next header), the lines of one key, or a member of an inline
// `mcp_servers`.
enum class StretchKind { Section, Lines, Member };

struct Stretch {
  StretchKind kind;
  TextSpan span;
};

// The entry as the document holds it.
struct EntryPlaces {
  // Null when the document has no "mcp_servers". This and "entry" point into the parsed tree and
  // are good only while that tree lives.
  const toml::node* servers = nullptr;
  TextSpan servers_value;  // for an inline `mcp_servers`
  const toml::table* entry = nullptr;
  TextSpan entry_key;
  std::optional<TextSpan> entry_value;  // an inline entry, or one that is no table
  std::vector<Stretch> stretches;
  std::vector<Header> headers;  // all header lines, in file order
  std::vector<TextSpan> sections;  // the span of each header's section, trimmed
};

class Locator {
 public:
  Locator(std::string_view text, const LineIndex& lines) : text_(text), lines_(lines) {}

  // Good for one call, since the places are moved out at the end. A node without a usable position
  // only sets faulty_ and the walk goes on; the result is refused afterwards.
  std::expected<DocumentPlaces, std::string> walk(const toml::table& root) {
    Path path;
    walk_table(root, path);
    if (faulty_) {
      return std::unexpected(std::string(kUnsafe));
    }
    // The map is ordered by offset, which puts the headers in file order although the tree is
    // walked in key order.
    for (auto& [begin, path] : deepest_at_) {
      places_.headers.push_back({begin, std::move(path)});
    }
    std::sort(places_.value_ends.begin(), places_.value_ends.end());
    return std::move(places_);
  }

  std::optional<std::size_t> begin_of(const toml::source_region& region) { return lines_.offset(region.begin); }
  std::optional<std::size_t> end_of(const toml::source_region& region) { return lines_.offset(region.end); }

 private:
  // Whether the node at `begin` opens a header line: a "[" with only white space before it.
  bool is_header_at(std::size_t begin) const {
    if (begin >= text_.size() || text_[begin] != '[') {
      return false;
    }
    const std::size_t line = lines_.line_start_of(begin);
    return text_.substr(line, begin - line).find_first_not_of(" \t") == std::string_view::npos;
  }

  void note_node(const toml::node& node, const Path& path) {
    const std::optional<std::size_t> begin = begin_of(node.source());
    const std::optional<std::size_t> end = end_of(node.source());
    if (!begin || !end) {
      faulty_ = true;
      return;
    }
    places_.value_ends.push_back(*end);
    const bool opens_table = node.is_table() && !node.as_table()->is_inline();
    if (opens_table && is_header_at(*begin)) {
      // The header [a.b] can also create the table a, and both then report the same begin. The
      // longer path names what the header opens, so it is kept whichever of the two comes first.
      auto [place, added] = deepest_at_.try_emplace(*begin, path);
      if (!added && place->second.size() < path.size()) {
        place->second = path;
      }
    }
  }

  // `path` is the table's own on the way in and out; each member's is made in it in turn, so
  // that only the headers' paths are copied.
  void walk_table(const toml::table& table, Path& path) {
    for (auto&& [key, node] : table) {
      path.emplace_back(key.str());
      note_node(node, path);
      if (const toml::table* inner = node.as_table(); inner != nullptr && !inner->is_inline()) {
        walk_table(*inner, path);
      } else if (const toml::array* array = node.as_array(); array != nullptr) {
        // Elements of an array of tables have no key of their own, so each [[a]] header gets the
        // path {a}. Inline tables hold no headers and are passed over.
        for (const toml::node& element : *array) {
          if (const toml::table* element_table = element.as_table();
              element_table != nullptr && !element_table->is_inline()) {
            note_node(element, path);
            walk_table(*element_table, path);
          }
        }
      }
      path.pop_back();
    }
  }

  std::string_view text_;
  const LineIndex& lines_;
  DocumentPlaces places_;
  std::map<std::size_t, Path> deepest_at_;
  bool faulty_ = false;
};

bool is_blank_or_comment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r\n");
  return first == std::string_view::npos || line[first] == '#';
}

// Each header's section: from its line to the next header, leaving the comment and blank lines
// just before the next header (but never a line a value reaches into) to that header.
std::vector<TextSpan> sections_of(std::string_view text, const LineIndex& lines, const DocumentPlaces& places) {
  // Take the lines "[a]", "x = 1", an empty one, "# about b" and "[b]". The limit is 21, where
  // "[b]" starts. The end moves back to 11 and then 10, and stops there because the line "x = 1"
  // begins at 4, before its value's end at 9. The section is 0 to 10, and the comment stays with
  // b.
  std::vector<TextSpan> sections;
  for (std::size_t i = 0; i < places.headers.size(); ++i) {
    const std::size_t begin = places.headers[i].begin;
    const std::size_t limit = i + 1 < places.headers.size() ? lines.line_start_of(places.headers[i + 1].begin) : text.size();
    // Finds the last value end before limit. In a text value that runs over several lines, a line
    // may look blank or like a comment; the test against content_end stops the trimming there.
    const auto last_end = std::lower_bound(places.value_ends.begin(), places.value_ends.end(), limit);
    const std::size_t content_end = last_end == places.value_ends.begin() ? begin : *std::prev(last_end);
    std::size_t end = limit;
    while (end > begin) {
      const std::size_t line = lines.line_start_of(end - 1);
      if (line < content_end || line <= begin || !is_blank_or_comment(text.substr(line, end - line))) {
        break;
      }
      end = line;
    }
    sections.push_back({lines.line_start_of(begin), end});
  }
  return sections;
}

class EntryFinder {
 public:
  EntryFinder(std::string_view text, const LineIndex& lines, Locator& locator)
      : text_(text), lines_(lines), locator_(locator) {}

  std::expected<EntryPlaces, std::string> find(const toml::table& root, std::string_view server_name) {
    entry_path_ = {std::string(kServersKey), std::string(server_name)};
    auto places = locator_.walk(root);
    if (!places) {
      return std::unexpected(places.error());
    }
    EntryPlaces found;
    // Has to come before the headers are moved out of "places".
    found.sections = sections_of(text_, lines_, *places);
    found.headers = std::move(places->headers);
    const auto servers = root.find(kServersKey);
    // Having no servers is not a fault: the result carries headers but no stretches, so set up
    // adds a section and removal finds nothing to do.
    if (servers == root.end()) {
      return found;
    }
    found.servers = &servers->second;
    const toml::table* servers_table = servers->second.as_table();
    if (servers_table == nullptr) {
      return std::unexpected(fmt::format("\"{}\" is not a table", kServersKey));
    }
    if (servers_table->is_inline()) {
      auto value = span_of(servers->second.source());
      // set_up_splices() writes just inside these braces, so a position that does not land on them
      // ends the edit.
      if (!value || text_[value->begin] != '{' || text_[value->end - 1] != '}') {
        return std::unexpected(std::string(kUnsafe));
      }
      found.servers_value = *value;
    }
    const auto entry = servers_table->find(server_name);
    if (entry == servers_table->end()) {
      return found;
    }
    found.entry = entry->second.as_table();
    auto key = span_of(entry->first.source());
    if (!key || !is_key_start(text_[key->begin])) {
      return std::unexpected(std::string(kUnsafe));
    }
    found.entry_key = *key;
    if (found.entry == nullptr || found.entry->is_inline()) {
      // An inline table, or another kind of value, under the server's name: set up writes an
      // inline table in place of the value.
      auto value = span_of(entry->second.source());
      if (!value || (found.entry != nullptr && (text_[value->begin] != '{' || text_[value->end - 1] != '}'))) {
        return std::unexpected(std::string(kUnsafe));
      }
      found.entry_value = *value;
      // Removing a member has to take one comma along, or the rest of the inline table would no
      // longer parse.
      if (servers_table->is_inline()) {
        found.stretches.push_back({StretchKind::Member, with_a_comma({key->begin, value->end})});
        return found;
      }
      return with_key_lines(std::move(found), entry->first, entry->second);
    }
    // Takes in sub-tables as well: for an entry x, both [mcp_servers.x] and [mcp_servers.x.env]
    // are its sections, wherever they stand in the file.
    for (std::size_t i = 0; i < found.headers.size(); ++i) {
      if (starts_with(found.headers[i].path, entry_path_)) {
        found.stretches.push_back({StretchKind::Section, found.sections[i]});
      }
    }
    if (!add_leaf_lines(found, *found.entry)) {
      return std::unexpected(std::string(kUnsafe));
    }
    // The sections were added before the loose lines, whatever their place in the file. applied()
    // needs ascending spans, and set_up_splices() puts the new entry at the first one.
    std::sort(found.stretches.begin(), found.stretches.end(),
              [](const Stretch& a, const Stretch& b) { return a.span.begin < b.span.begin; });
    return found;
  }

 private:
  // A member of an inline table with one comma that separates it from the next member, or else
  // from the one before.
  TextSpan with_a_comma(TextSpan member) const {
    // In { a = 1, b = 2 }, removing a takes its comma and the space up to b and leaves { b = 2 };
    // removing b takes the comma before it and leaves { a = 1 }. A sole member has no comma and
    // goes alone.
    const std::size_t after = text_.find_first_not_of(" \t", member.end);
    if (after != std::string_view::npos && text_[after] == ',') {
      return {member.begin, text_.find_first_not_of(" \t", after + 1)};
    }
    const std::size_t before = text_.find_last_not_of(" \t", member.begin - 1);
    if (before != std::string_view::npos && text_[before] == ',') {
      return {before, member.end};
    }
    return member;
  }

  static bool is_key_start(char c) {
    return c == '"' || c == '\'' || c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
  }

  // Empty, reversed or overlong spans come back as nothing, so callers can read the characters at
  // begin and at end - 1 without a test.
  std::optional<TextSpan> span_of(const toml::source_region& region) {
    const auto begin = locator_.begin_of(region);
    const auto end = locator_.end_of(region);
    if (!begin || !end || *begin >= *end || *end > text_.size()) {
      return std::nullopt;
    }
    return TextSpan{*begin, *end};
  }

  // The whole lines from the key's line to the line where its value ends.
  std::optional<TextSpan> key_lines(const toml::key& key, const toml::node& value) {
    const auto key_span = span_of(key.source());
    const auto value_span = span_of(value.source());
    if (!key_span || !value_span || !is_key_start(text_[key_span->begin])) {
      return std::nullopt;
    }
    // The value's last byte is at end - 1; going on from there to the next line takes a comment
    // behind the value along.
    return TextSpan{lines_.line_start_of(key_span->begin), lines_.next_line_start(value_span->end - 1)};
  }

  std::expected<EntryPlaces, std::string> with_key_lines(EntryPlaces found, const toml::key& key,
                                                         const toml::node& value) {
    const auto lines = key_lines(key, value);
    if (!lines) {
      return std::unexpected(std::string(kUnsafe));
    }
    found.stretches.push_back({StretchKind::Lines, *lines});
    return found;
  }

  bool inside_a_section(const EntryPlaces& found, std::size_t at) const {
    for (std::size_t i = 0; i < found.headers.size(); ++i) {
      const std::size_t limit =
          i + 1 < found.headers.size() ? lines_.line_start_of(found.headers[i + 1].begin) : text_.size();
      // Measured to the next header, not to the trimmed end. Keys right under [mcp_servers] do not
      // count as inside, since that path is shorter than the entry's.
      if (at >= found.sections[i].begin && at < limit &&
          starts_with(found.headers[i].path, entry_path_)) {
        return true;
      }
    }
    return false;
  }

  // The lines of the keys under the entry that no section of the entry holds: the entry
  // written with dotted keys.
  bool add_leaf_lines(EntryPlaces& found, const toml::table& table) {
    // Goes down through tables made by headers or dotted keys; an inline table counts as one
    // value. False means that a position could not be used, which ends the edit.
    for (auto&& [key, node] : table) {
      if (const toml::table* inner = node.as_table(); inner != nullptr && !inner->is_inline()) {
        if (!add_leaf_lines(found, *inner)) {
          return false;
        }
        continue;
      }
      // The tables of [[mcp_servers.x.y]] lie in sections that find() has already taken, and they
      // have no "key = value" line to look up.
      if (const toml::array* array = node.as_array(); array != nullptr && array->is_array_of_tables()) {
        const auto begin = locator_.begin_of(node.source());
        if (begin && text_[*begin] == '[' && inside_a_section(found, *begin)) {
          continue;
        }
      }
      const auto lines = key_lines(key, node);
      if (!lines) {
        return false;
      }
      // Under [mcp_servers], a line such as "x.command = ..." gets here: it belongs to x but lies
      // in the parent's section.
      if (!inside_a_section(found, lines->begin)) {
        found.stretches.push_back({StretchKind::Lines, *lines});
      }
    }
    return true;
  }

  std::string_view text_;
  const LineIndex& lines_;
  Locator& locator_;
  Path entry_path_;
};

// The parse of Codex's text, with "not valid TOML settings ({})" for a fault.
std::expected<toml::table, std::string> parse_toml(std::string_view body) {
  try {
    return toml::parse(body);
  } catch (const toml::parse_error& fault) {
    return std::unexpected(fmt::format("not valid TOML settings ({})", describe_toml_fault(fault.description(),
                                                                                          fault.source().begin.line,
                                                                                          fault.source().begin.column)));
  }
}

struct Located {
  // A view of the caller's text, which has to outlive this; the offsets in "places" count from its
  // start.
  std::string_view body;
  std::size_t mark = 0;  // the byte-order mark's length
  toml::table document;
  LineIndex lines;
  EntryPlaces places;
};

std::expected<Located, std::string> locate(std::string_view text, std::string_view server_name) {
  const std::size_t mark = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  const std::string_view body = text.substr(mark);
  auto document = parse_toml(body);
  if (!document) {
    return std::unexpected(document.error());
  }
  // The tree is moved in before the search, because the places keep pointers to its nodes. Moving
  // a toml::table hands its nodes over without relocating them, so the pointers still hold when
  // this is returned.
  Located located{body, mark, std::move(*document), LineIndex(body), {}};
  Locator locator(body, located.lines);
  auto places = EntryFinder(body, located.lines, locator).find(located.document, server_name);
  if (!places) {
    return std::unexpected(places.error());
  }
  located.places = std::move(*places);
  return located;
}

// The tree form of what EntryTexts writes. Both have to give the same keys and values; if they
// differ, so do the digests, and set up is refused.
toml::table entry_table(const std::string& program) {
  return toml::table{{"command", program}, {"args", toml::array{"--mcp"}}, {"tool_timeout_sec", kToolTimeoutSeconds}};
}

struct EntryTexts {
  std::string eol;
  std::string key;
  std::string command;

  std::string section() const {
    return fmt::format("[{}.{}]{}command = {}{}args = [\"--mcp\"]{}tool_timeout_sec = {}{}", kServersKey, key, eol,
                       command, eol, eol, kToolTimeoutSeconds, eol);
  }
  std::string inline_table() const {
    // The doubled braces are fmt's way to write single ones. No line ending is used, since TOML
    // 1.0 keeps an inline table on one line.
    return fmt::format("{{ command = {}, args = [\"--mcp\"], tool_timeout_sec = {} }}", command, kToolTimeoutSeconds);
  }
  std::string dotted(std::string_view prefix) const {
    return fmt::format("{}.command = {}{}{}.args = [\"--mcp\"]{}{}.tool_timeout_sec = {}{}", prefix, command, eol,
                       prefix, eol, prefix, kToolTimeoutSeconds, eol);
  }
};

// Where a new section goes: after the last section of `mcp_servers`, else at the end.
std::vector<TextSplice> new_section(const Located& located, const EntryTexts& texts) {
  const std::string_view body = located.body;
  const EntryPlaces& places = located.places;
  std::optional<std::size_t> after;
  // The headers are in file order, so the last match wins; it may be [mcp_servers] itself or a
  // section of another server.
  for (std::size_t i = 0; i < places.headers.size(); ++i) {
    if (!places.headers[i].path.empty() && places.headers[i].path.front() == kServersKey) {
      after = places.sections[i].end;
    }
  }
  const std::size_t at = after.value_or(body.size());
  std::string text;
  // Ends an unfinished last line, then leaves an empty line before the section. For a 9-byte body
  // of "[a]", a newline and "x = 1", both steps add a line ending; with a newline after the 1,
  // only the second does. An empty body gets neither.
  if (at > 0) {
    if (body[at - 1] != '\n') {
      text += texts.eol;
    }
    const std::size_t last_line = located.lines.line_start_of(at - 1);
    if (body.substr(last_line, at - last_line).find_first_not_of(" \t\r\n") != std::string_view::npos) {
      text += texts.eol;
    }
  }
  text += texts.section();
  // A following line with content is set off by an empty line; a blank one already does that.
  if (at < body.size() &&
      body.substr(at, located.lines.next_line_start(at) - at).find_first_not_of(" \t\r\n") != std::string_view::npos) {
    text += texts.eol;
  }
  return {{at, at, std::move(text)}};
}

std::vector<TextSplice> set_up_splices(const Located& located, const EntryTexts& texts) {
  const std::string_view body = located.body;
  const EntryPlaces& places = located.places;
  if (places.stretches.empty()) {
    if (places.servers != nullptr && places.servers->as_table()->is_inline()) {
      const TextSpan value = places.servers_value;
      // The "}" is at end - 1, so the search for the last character before it starts at end - 2.
      // In { a = 1 } it finds the 1 at offset 6 and the member goes in at 7. In {} it finds the
      // "{" itself, and the table is written anew without a leading comma.
      const std::size_t last = body.find_last_not_of(" \t", value.end - 2);
      const std::string member = fmt::format("{} = {}", texts.key, texts.inline_table());
      if (last == value.begin) {
        return {{value.begin, value.end, fmt::format("{{ {} }}", member)}};
      }
      return {{last + 1, last + 1, ", " + member}};
    }
    return new_section(located, texts);
  }
  std::vector<TextSplice> splices;
  const Stretch& first = places.stretches.front();
  // Only the value is replaced, which leaves the key, the commas and a comment behind it in place.
  if (places.entry_value) {
    splices.push_back({places.entry_value->begin, places.entry_value->end, texts.inline_table()});
  } else if (first.kind == StretchKind::Lines && places.entry != nullptr &&
             located.lines.line_start_of(places.entry_key.begin) == first.span.begin) {
    // Runs from the start of the line to the end of the entry's key, so the indentation and the
    // spelling of the key carry over to the new lines.
    const std::string_view prefix = body.substr(first.span.begin, places.entry_key.end - first.span.begin);
    splices.push_back({first.span.begin, first.span.end, texts.dotted(prefix)});
  } else {
    splices.push_back({first.span.begin, first.span.end, texts.section()});
  }
  // The new entry stands in the first stretch; what the entry held elsewhere is deleted.
  for (std::size_t i = 1; i < places.stretches.size(); ++i) {
    splices.push_back({places.stretches[i].span.begin, places.stretches[i].span.end, {}});
  }
  return splices;
}

std::string applied(std::string_view body, const std::vector<TextSplice>& splices) {
  // The splices must be ascending and must not overlap, since splice.begin - at is unsigned and
  // would wrap. On "abcdef", a splice from 2 to 4 with "X" gives "abXef".
  std::string text;
  std::size_t at = 0;
  for (const TextSplice& splice : splices) {
    text.append(body.substr(at, splice.begin - at));
    text += splice.text;
    at = splice.end;
  }
  text.append(body.substr(at));
  return text;
}

// The digest the edited text must read back as: the original document with its entry set to
// `entry`, or removed. A removal that leaves `mcp_servers` empty leaves it out, as the edited
// text may; see `edited_digest`.
std::string expected_digest(toml::table document, std::string_view server_name,
                            const std::optional<toml::table>& entry) {
  if (entry) {
    if (!document.contains(kServersKey)) {
      document.insert(kServersKey, toml::table{});
    }
    // as_table() is not null here: find() has refused a document where this key holds something
    // else.
    document[kServersKey].as_table()->insert_or_assign(server_name, *entry);
  } else {
    toml::table* servers = document[kServersKey].as_table();
    servers->erase(server_name);
    // Deleting a lone section [mcp_servers.x] takes the implied parent along, while an inline
    // "mcp_servers" stays behind empty. Leaving out the empty table on both sides lets the digests
    // agree.
    if (servers->empty()) {
      document.erase(kServersKey);
    }
  }
  return toml_digest(document);
}

// The digest of the edited text; after a removal an empty `mcp_servers` is left out.
std::optional<std::string> edited_digest(std::string_view edited, bool removed) {
  auto reread = parse_toml(edited);
  // Text that does not parse has no digest, and an empty optional is unequal to the expected
  // string, so the caller's comparison fails.
  if (!reread) {
    return std::nullopt;
  }
  if (const toml::table* servers = (*reread)[kServersKey].as_table(); removed && servers && servers->empty()) {
    reread->erase(kServersKey);
  }
  return toml_digest(*reread);
}

// The edit with what it must read back as. The original's tree and places are gone once this
// is made, so that the edited text is parsed with only one tree alive.
struct PlannedEdit {
  CodexEdit edit;
  std::string expected;
};

std::expected<std::optional<PlannedEdit>, std::string> plan_edit(std::string_view text, std::string_view server_name,
                                                                 const std::optional<std::string>& program) {
  auto located = locate(text, server_name);
  if (!located) {
    return std::unexpected(located.error());
  }
  std::vector<TextSplice> splices;
  std::optional<toml::table> entry;
  if (program) {
    // The program goes through utf8_lossy() here and again for the tree, so both hold the same
    // characters and the digests can agree.
    const EntryTexts texts{line_ending_of(located->body), toml_key(server_name),
                           toml_basic_string(base::utf8_lossy(*program))};
    splices = set_up_splices(*located, texts);
    entry = entry_table(base::utf8_lossy(*program));
  } else {
    // An entry that is not there is no error: the empty optional says that there is nothing to
    // change.
    if (located->places.stretches.empty()) {
      return std::nullopt;
    }
    for (const Stretch& stretch : located->places.stretches) {
      splices.push_back({stretch.span.begin, stretch.span.end, {}});
    }
  }
  // Has to run while the splices still count from the body. Afterwards they are shifted by the
  // length of the byte-order mark, so that with a mark of 3 bytes offset 10 becomes 13; the edited
  // text itself is made without the mark.
  std::string edited = applied(located->body, splices);
  for (TextSplice& splice : splices) {
    splice.begin += located->mark;
    splice.end += located->mark;
  }
  // The tree is given up here, after the splices are made; the places that point into it are not
  // read again.
  return PlannedEdit{{std::move(edited), std::move(splices)},
                     expected_digest(std::move(located->document), server_name, entry)};
}

}  // namespace

// The spans are ascending, and there are none when the server has no entry.
std::expected<std::vector<TextSpan>, std::string> codex_entry_spans(std::string_view text,
                                                                    std::string_view server_name) {
  auto located = locate(text, server_name);
  if (!located) {
    return std::unexpected(located.error());
  }
  std::vector<TextSpan> spans;
  for (const Stretch& stretch : located->places.stretches) {
    spans.push_back({stretch.span.begin + located->mark, stretch.span.end + located->mark});
  }
  return spans;
}

// A missing text is taken as empty: set up then gives a text with just the new section, and
// removal gives the empty optional. The outer layer of the result carries errors, the inner one
// whether there is an edit.
std::expected<std::optional<CodexEdit>, std::string> edit_codex_config_spliced(
    std::optional<std::string_view> text, std::string_view server_name, const std::optional<std::string>& program) {
  auto planned = plan_edit(text.value_or(""), server_name, program);
  if (!planned) {
    return std::unexpected(planned.error());
  }
  if (!*planned) {
    return std::nullopt;
  }
  // Compares the whole document, not just the entry, so a splice that changed a neighbour's key or
  // value is refused as well. Comments and layout are not part of the digest.
  if (edited_digest((*planned)->edit.text, !program) != (*planned)->expected) {
    return std::unexpected(std::string(kUnsafe));
  }
  return std::move((*planned)->edit);
}

std::expected<std::optional<std::string>, std::string> edit_codex_config(
    std::optional<std::string_view> text, std::string_view server_name, const std::optional<std::string>& program) {
  auto edit = edit_codex_config_spliced(text, server_name, program);
  if (!edit) {
    return std::unexpected(edit.error());
  }
  if (!*edit) {
    return std::nullopt;
  }
  return std::move((*edit)->text);
}

std::expected<std::optional<std::string>, std::string> codex_entry_command(std::string_view text,
                                                                           std::string_view server_name) {
  const std::size_t mark = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  auto document = parse_toml(text.substr(mark));
  if (!document) {
    return std::unexpected(document.error());
  }
  // Indexing a toml++ view with a missing key gives an empty view, so the chain needs no tests on
  // the way. A missing server and a command that is not a string both end as no value.
  const std::optional<std::string_view> command = (*document)[kServersKey][server_name]["command"].value<std::string_view>();
  if (!command) {
    return std::nullopt;
  }
  // Copied, as the view points into the tree, which ends with this function.
  return std::string(*command);
}

}  // namespace sound_app::ai_connect
