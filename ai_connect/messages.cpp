/*
 * Turns the socket's messages into compact JSON text and back. Writing picks the variant's
 * alternative and streams it through a TextWriter, whose take() yields the text or the error.
 * Reading goes through parse_body for syntax and depth, read_tag to choose the variant from
 * `type`, and read_members, which walks the object against a table of Member entries that fill a
 * local record. Payloads such as `args` and `data` are moved out of the parsed tree, so a value is
 * spent once read. The first fault ends a read and is returned, so no half-filled record gets out.
 */
#include "ai_connect/messages.h"

#include <fmt/format.h>

#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "base/json/parse.h"
#include "base/json/read.h"
#include "base/json/text_writer.h"
#include "base/utf8_lossy.h"

namespace sound_app::ai_connect {

namespace json = base::json;

namespace {

// Deepest nesting of a message, its own object counting as the first level.
constexpr std::size_t kMaxMessageDepth = 127;

// The position of the quote that ends the string opened at `open`, or the
// text's size when there is none.
std::size_t string_end(std::string_view text, std::size_t open) {
  // A backslash hides the character after it, so the search resumes two positions on. In "a\"b"
  // the backslash is at 2, the search restarts at 4 and the closing quote is found at 5. A search
  // that finds nothing gives npos, which the min turns into the text's size.
  std::size_t at = text.find_first_of("\\\"", open + 1);
  while (at < text.size() && text[at] == '\\') {
    at = text.find_first_of("\\\"", at + 2);
  }
  return std::min(at, text.size());
}

// Whether valid JSON text nests arrays and objects deeper than `limit`: a scan
// of the text, which costs far less than a walk of the parsed tree.
bool nested_deeper_than(std::string_view text, std::size_t limit) {
  // Counts open brackets; with a limit of 127 the 127th open level passes and the 128th returns
  // true at once. Strings are jumped over as a whole, since brackets inside them are not nesting.
  std::size_t depth = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    switch (text[at]) {
      case '"':
        at = string_end(text, at);
        break;
      case '[':
      case '{':
        if (++depth > limit) {
          return true;
        }
        break;
      case ']':
      case '}':
        // Cannot drop below zero, because parse_body runs this scan only on text that has already
        // parsed and whose brackets therefore match. On unbalanced text the unsigned count would
        // wrap.
        --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

// One member of a record and how its value is read.
struct Member {
  std::string_view key;
  bool required;
  // Receives the value by mutable reference, so that a reader may move large content out of the
  // parsed tree instead of copying it.
  std::function<json::Result<void>(json::Value&)> read;
};

// What read_members does with a key that is not in the table: end with an error that lists the
// expected keys, or pass over it.
enum class Unknown { Refuse, Skip };

// One key gives `a`, two give `a` or `b`, three give one of `a`, `b`, `c`.
std::string expected_keys(std::span<const Member> members) {
  std::string list;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const std::string_view joint = i == 0 ? "" : members.size() == 2 ? " or " : ", ";
    list += fmt::format("{}`{}`", joint, members[i].key);
  }
  return members.size() > 2 ? "one of " + list : list;
}

// Reads the members of `object` (skipping `type` when `tag` is set), in the
// object's order; the first fault decides the error.
json::Result<void> read_members(json::Value& object, std::string_view description,
                                std::span<const Member> members, Unknown unknown, bool tag) {
  if (!object.is_object()) {
    return std::unexpected(json::invalid_type(object, description));
  }
  // Runs parallel to `members` and records which keys turned up, whatever their value, so a
  // required key that is present but null counts as seen and is left to its own reader to judge.
  std::vector<bool> seen(members.size(), false);
  for (auto& [key, value] : json::members_of(object)) {
    if (tag && key == "type") {
      continue;
    }
    std::size_t index = 0;
    while (index < members.size() && members[index].key != key) {
      ++index;
    }
    if (index == members.size()) {
      if (unknown == Unknown::Refuse) {
        return std::unexpected(json::Error{fmt::format("unknown field `{}`, expected {}", key, expected_keys(members))});
      }
      continue;
    }
    seen[index] = true;
    // If the object holds a key twice its reader runs twice, and a plain into() member keeps the
    // later value.
    if (auto read = members[index].read(value); !read) {
      return read;
    }
  }
  // Missing members are looked for only after the whole object was walked. A call with an
  // unreadable `id` and no `tool` therefore reports the `id`, and among several missing members
  // the first in table order is named.
  for (std::size_t index = 0; index < members.size(); ++index) {
    if (members[index].required && !seen[index]) {
      return std::unexpected(json::missing_field(members[index].key));
    }
  }
  return {};
}

// Builds the reader of a plain member. It holds a reference to `destination`, so the record must
// outlive the Member table; the callers here keep both as locals of one function. The destination
// is assigned only after a successful read.
template <class T>
std::function<json::Result<void>(json::Value&)> into(T& destination) {
  return [&destination](json::Value& value) -> json::Result<void> {
    auto read = json::read<T>(value);
    if (!read) {
      return std::unexpected(std::move(read.error()));
    }
    destination = std::move(*read);
    return {};
  };
}

// The index of the message's variant in `names`, from its `type` member.
json::Result<std::size_t> read_tag(const json::Value& object, std::string_view description,
                                   std::span<const std::string_view> names) {
  if (!object.is_object()) {
    return std::unexpected(json::invalid_type(object, description));
  }
  const auto& members = json::members_of(object);
  // `type` may stand anywhere in the object, not just first, as the whole member list is searched.
  const auto tag = std::find_if(members.begin(), members.end(), [](const auto& member) { return member.first == "type"; });
  if (tag == members.end()) {
    return std::unexpected(json::missing_field("type"));
  }
  auto name = json::read_string(tag->second);
  if (!name) {
    return std::unexpected(std::move(name.error()));
  }
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (names[index] == *name) {
      // The index is the position in `names`, so the order of kClientTypes and kServerTypes must
      // match the branches that test the tag in the two parse functions.
      return index;
    }
  }
  return std::unexpected(json::unknown_variant(*name, names));
}

// The syntax check comes first because the depth scan relies on valid text. A body that is both
// malformed and too deep thus reports the syntax fault.
json::Result<json::Value> parse_body(std::string_view body) {
  auto parsed = json::parse(body);
  if (!parsed) {
    return parsed;
  }
  if (nested_deeper_than(body, kMaxMessageDepth)) {
    return std::unexpected(json::Error{"recursion limit exceeded"});
  }
  return parsed;
}

json::Result<Image> read_image(json::Value& value) {
  Image image;
  // The table's readers point into `image`, which is returned only after read_members has finished
  // with them.
  const Member members[] = {{"mime", true, into(image.mime)}, {"data", true, into(image.data)}};
  if (auto read = read_members(value, "struct Image", members, Unknown::Skip, false); !read) {
    return std::unexpected(std::move(read.error()));
  }
  return image;
}

json::Result<ToolOutput> read_tool_output(json::Value& value) {
  ToolOutput output;
  const Member members[] = {
      {"text", true, into(output.text)},
      {"data", false,
       [&](json::Value& data) -> json::Result<void> {
         // A null `data` is treated like an absent one and leaves the optional empty; the same
         // holds for `image` below.
         if (!data.is_null()) {
           output.data = ToolData(std::move(data));
         }
         return {};
       }},
      {"image", false,
       [&](json::Value& image) -> json::Result<void> {
         if (image.is_null()) {
           return {};
         }
         auto read = read_image(image);
         if (!read) {
           return std::unexpected(std::move(read.error()));
         }
         output.image = std::move(*read);
         return {};
       }},
  };
  if (auto read = read_members(value, "struct ToolOutput", members, Unknown::Skip, false); !read) {
    return std::unexpected(std::move(read.error()));
  }
  return output;
}

json::Result<ToolError> read_tool_error(json::Value& value) {
  ToolError error;
  const Member members[] = {
      {"code", true,
       [&](json::Value& code) -> json::Result<void> {
         auto read = json::read_unit_enum<ToolErrorCode>(code, kToolErrorCodeNames);
         if (!read) {
           return std::unexpected(std::move(read.error()));
         }
         error.code = *read;
         return {};
       }},
      {"message", true, into(error.message)},
  };
  if (auto read = read_members(value, "struct ToolError", members, Unknown::Skip, false); !read) {
    return std::unexpected(std::move(read.error()));
  }
  return error;
}

// Writes the result as an object with a single member, `Ok` or `Err`, the shape that
// read_tool_reply takes apart again.
void write_reply(json::TextWriter& out, const ToolReply& reply) {
  out.begin_object();
  if (const auto* output = std::get_if<ToolOutput>(&reply)) {
    // Room made once for the long parts and the short rest of the message.
    constexpr std::size_t kShortParts = 256;
    // For a text of 1000 bytes, no data and an image string of 4000 this reserves 1000 + 0 + 4000
    // + 256 = 5256 bytes. It is only an estimate: escapes in the strings can make the output
    // longer.
    out.reserve(output->text.size() + (output->data ? output->data->text_size() : 0) +
                (output->image ? output->image->data.size() : 0) + kShortParts);
    out.key("Ok").begin_object().key("text").string(output->text);
    if (output->data) {
      out.key("data");
      output->data->write_to(out);
    }
    if (output->image) {
      out.key("image").begin_object().key("mime").string(output->image->mime).key("data").string(output->image->data);
      out.end_object();
    }
    out.end_object();
  } else {
    const auto& error = std::get<ToolError>(reply);
    out.key("Err").begin_object().key("code").string(code_name(error.code)).key("message").string(error.message);
    out.end_object();
  }
  out.end_object();
}

// Leaves the object open, so the caller adds its members and must call end_object() itself.
json::TextWriter& tagged(json::TextWriter& out, std::string_view type) {
  return out.begin_object().key("type").string(type);
}

constexpr std::string_view kClientTypes[] = {"hello", "call"};
constexpr std::string_view kServerTypes[] = {"welcome", "refused", "reply"};

}  // namespace

std::string fault_text(const json::Error& error) {
  json::Error kind = error;
  // Without a ';' find gives npos and substr keeps the whole message. The cut is made on a copy,
  // before text() builds the full wording, so the caller's error stays unchanged.
  kind.message = kind.message.substr(0, kind.message.find(';'));
  return base::utf8_lossy(kind.text());
}

json::Result<ToolReply> read_tool_reply(json::Value& value) {
  constexpr std::string_view kNames[] = {"Ok", "Err"};
  auto variant = json::read_variant(value, kNames);
  if (!variant) {
    return std::unexpected(std::move(variant.error()));
  }
  // Called for its error alone: once it succeeds, the payload is taken from the object itself on
  // the next step.
  if (auto payload = json::read_payload(*variant); !payload) {
    return std::unexpected(std::move(payload.error()));
  }
  // An object of one member: its value is read in place, so that large data moves.
  json::Value& payload = json::members_of(value).front().second;
  // Index 0 is `Ok`, by the order of kNames.
  if (variant->index == 0) {
    auto output = read_tool_output(payload);
    if (!output) {
      return std::unexpected(std::move(output.error()));
    }
    return ToolReply(std::move(*output));
  }
  auto error = read_tool_error(payload);
  if (!error) {
    return std::unexpected(std::move(error.error()));
  }
  return ToolReply(std::move(*error));
}

json::Result<std::string> message_text(const ClientMessage& message) {
  json::TextWriter out;
  if (const auto* hello = std::get_if<Hello>(&message)) {
    tagged(out, "hello").key("version").u64(hello->version).key("secret").string(hello->secret.reveal());
    out.key("client").string(hello->client);
  } else {
    const auto& call = std::get<Call>(message);
    // `args` is written even when it is null. The reader ends with a null value either way,
    // whether the member is null or left out.
    tagged(out, "call").key("id").u64(call.id).key("tool").string(call.tool).key("args").value(call.args);
  }
  out.end_object();
  return std::move(out).take();
}

json::Result<std::string> message_text(const ServerMessage& message) {
  json::TextWriter out;
  if (const auto* welcome = std::get_if<Welcome>(&message)) {
    tagged(out, "welcome").key("app").string(welcome->app).key("version").string(welcome->version);
  } else if (const auto* refused = std::get_if<Refused>(&message)) {
    tagged(out, "refused").key("message").string(refused->message);
  } else {
    const auto& reply = std::get<Reply>(message);
    tagged(out, "reply").key("id").u64(reply.id).key("result");
    write_reply(out, reply.result);
  }
  out.end_object();
  return std::move(out).take();
}

json::Result<ClientMessage> parse_client_message(std::string_view body) {
  auto value = parse_body(body);
  if (!value) {
    return std::unexpected(std::move(value.error()));
  }
  auto tag = read_tag(*value, "internally tagged enum ClientMessage", kClientTypes);
  if (!tag) {
    return std::unexpected(std::move(tag.error()));
  }
  // The version is only stored here; comparing it with kProtocolVersion is left to the caller.
  if (*tag == 0) {
    Hello hello;
    std::string secret;
    const Member members[] = {
        {"version", true, into(hello.version)},
        {"secret", true, into(secret)},
        {"client", true, into(hello.client)},
    };
    // The tag flag matters with Unknown::Refuse: without it the `type` member itself would be
    // refused as an unknown field.
    if (auto read = read_members(*value, "struct variant ClientMessage::Hello", members, Unknown::Refuse, true); !read) {
      return std::unexpected(std::move(read.error()));
    }
    hello.secret = base::Secret(std::move(secret));
    return ClientMessage(std::move(hello));
  }
  Call call;
  const Member members[] = {
      {"id", true, into(call.id)},
      {"tool", true, into(call.tool)},
      {"args", false,
       [&](json::Value& args) -> json::Result<void> {
         // Takes any JSON value as it is, with no check that it is an object; the arguments are
         // for the tool to judge.
         call.args = std::move(args);
         return {};
       }},
  };
  if (auto read = read_members(*value, "struct variant ClientMessage::Call", members, Unknown::Refuse, true); !read) {
    return std::unexpected(std::move(read.error()));
  }
  return ClientMessage(std::move(call));
}

json::Result<ServerMessage> parse_server_message(std::string_view body) {
  auto value = parse_body(body);
  if (!value) {
    return std::unexpected(std::move(value.error()));
  }
  auto tag = read_tag(*value, "internally tagged enum ServerMessage", kServerTypes);
  if (!tag) {
    return std::unexpected(std::move(tag.error()));
  }
  if (*tag == 0) {
    Welcome welcome;
    const Member members[] = {{"app", true, into(welcome.app)}, {"version", true, into(welcome.version)}};
    // Unknown members are skipped here, so an application that adds a member to its answers can
    // still be read by this bridge.
    if (auto read = read_members(*value, "struct variant ServerMessage::Welcome", members, Unknown::Skip, true); !read) {
      return std::unexpected(std::move(read.error()));
    }
    return ServerMessage(std::move(welcome));
  }
  if (*tag == 1) {
    Refused refused;
    const Member members[] = {{"message", true, into(refused.message)}};
    if (auto read = read_members(*value, "struct variant ServerMessage::Refused", members, Unknown::Skip, true); !read) {
      return std::unexpected(std::move(read.error()));
    }
    return ServerMessage(std::move(refused));
  }
  Reply reply;
  const Member members[] = {
      {"id", true, into(reply.id)},
      {"result", true,
       [&](json::Value& result) -> json::Result<void> {
         // `result` is read in place, so a large text or image goes from the parsed tree into the
         // reply without passing through JSON text again.
         auto read = read_tool_reply(result);
         if (!read) {
           return std::unexpected(std::move(read.error()));
         }
         reply.result = std::move(*read);
         return {};
       }},
  };
  if (auto read = read_members(*value, "struct variant ServerMessage::Reply", members, Unknown::Skip, true); !read) {
    return std::unexpected(std::move(read.error()));
  }
  return ServerMessage(std::move(reply));
}

}  // namespace sound_app::ai_connect
