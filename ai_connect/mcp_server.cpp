/*
 * Speaks MCP as JSON-RPC, one message per line: handle_line checks a message and handle_request
 * answers it, directly or, for a tool call, through two threads. A call's forwarder thread fetches
 * the reply, while its waiter thread limits the time and writes the answer, so the input thread
 * can go on reading. write_mutex_ keeps messages whole and guards the end of output; state_mutex_
 * guards the client name, the ids still awaiting an answer and the list of calls. finish() stops
 * all writing, closes the bridge and joins the threads, and the destructor calls it too.
 */
#include "ai_connect/mcp_server.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <exception>
#include <optional>

#include "ai_connect/messages.h"
#include "ai_connect/tools.h"
#include "base/json/parse.h"
#include "base/json/write.h"
#include "base/log.h"

namespace sound_app::ai_connect {

namespace json = base::json;

namespace {

constexpr std::string_view kLogTarget = "sound_app::ai_connect::mcp";
// A client that asks for one of these in initialize gets the same version back; any other request
// gets the fallback. kNextVersion is left out on purpose of this list's role: it is recognised by
// the metadata of each request, so initialize answers it with 2025-11-25.
constexpr std::array<std::string_view, 4> kEchoedVersions = {"2024-11-05", "2025-03-26", "2025-06-18", "2025-11-25"};
constexpr std::string_view kFallbackVersion = "2025-11-25";
constexpr std::string_view kNextVersion = "2026-07-28";
constexpr std::string_view kVersionMeta = "io.modelcontextprotocol/protocolVersion";
constexpr std::string_view kClientInfoMeta = "io.modelcontextprotocol/clientInfo";
constexpr std::string_view kSubscriptionMeta = "io.modelcontextprotocol/subscriptionId";

constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;

// Members are appended in the order given, with no check for a repeated key. The elements of an
// initializer list are const, so each value is copied.
json::Value object_of(std::initializer_list<std::pair<std::string_view, json::Value>> members) {
  json::Value value = json::Value::object();
  for (const auto& [key, member] : members) {
    json::members_of(value).emplace_back(std::string(key), member);
  }
  return value;
}

// A value that is not an object gives nullptr just like an absent key, so callers can look into
// unchecked input without testing its type first.
const json::Value* member(const json::Value& object, std::string_view key) {
  if (!object.is_object()) {
    return nullptr;
  }
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

json::Value text_content(std::string text) { return object_of({{"type", "text"}, {"text", std::move(text)}}); }

// A tool's failure travels as a successful JSON-RPC result with isError set, so the assistant can
// read the text. write_error is for faults of the protocol itself.
json::Value error_result(std::string text) {
  return object_of({{"content", json::Value::array({text_content(std::move(text))})}, {"isError", true}});
}

// A fraction such as 1.5 or an explicit null is no id here.
bool valid_id(const json::Value& id) { return id.is_string() || id.is_number_integer(); }

// The metadata of a request that states the next protocol version, or nullptr.
const json::Value* next_version_meta(const json::Value& params) {
  const json::Value* meta = member(params, "_meta");
  const json::Value* version = meta ? member(*meta, kVersionMeta) : nullptr;
  return version && version->is_string() && version->get_ref<const std::string&>() == kNextVersion ? meta : nullptr;
}

// The client's name in a clientInfo record: its title, else its name.
std::optional<std::string> name_in(const json::Value* info) {
  if (info == nullptr) {
    return std::nullopt;
  }
  // A title that is not a string is passed over: {"title": 5, "name": "x"} gives "x". An empty
  // title is still a string and wins.
  for (const std::string_view key : {"title", "name"}) {
    if (const json::Value* name = member(*info, key); name && name->is_string()) {
      return name->get<std::string>();
    }
  }
  return std::nullopt;
}

}  // namespace

// Shared by the input thread and the call's two threads. The ids are set before the threads start
// and only read afterwards; `mutex` guards reply, forwarder_ended and finished. calls_ must hold
// the record until both threads are joined, because a jthread destroyed on its own thread would
// try to join itself.
struct McpServer::RunningCall {
  json::Value id;
  std::string id_text;
  std::mutex mutex;
  std::condition_variable done;
  std::optional<ToolReply> reply;
  bool forwarder_ended = false;  // with a reply, or without one when the forwarder failed
  bool finished = false;
  std::jthread forwarder;
  std::jthread waiter;
};

// The text always comes first in the content, then the image if there is one. Structured data is
// added beside the content, and data that cannot be turned into a tree makes the whole result an
// error.
json::Value tool_result_from_reply(const ToolReply& reply) {
  if (const auto* error = std::get_if<ToolError>(&reply)) {
    return error_result(error->message);
  }
  const auto& output = std::get<ToolOutput>(reply);
  json::Value content = json::Value::array({text_content(output.text)});
  if (output.image) {
    content.push_back(object_of({{"type", "image"}, {"data", output.image->data}, {"mimeType", output.image->mime}}));
  }
  json::Value result = object_of({{"content", std::move(content)}});
  if (output.data) {
    // Replies read from the socket hold trees; only data written with a fault fails here.
    auto data = output.data->tree();
    if (!data) {
      return error_result(data.error().text());
    }
    json::members_of(result).emplace_back("structuredContent", std::move(*data));
  }
  json::members_of(result).emplace_back("isError", false);
  return result;
}

// The default forwarder captures bridge_ and not the parameter, which has been moved from by then,
// so bridge_ has to be initialised before forward_.
McpServer::McpServer(std::shared_ptr<Bridge> bridge, LineWriter write, std::chrono::milliseconds call_time_limit,
                     Forwarder forward)
    : bridge_(std::move(bridge)),
      forward_(forward ? std::move(forward)
                       : Forwarder([bridge = bridge_](std::string_view client, std::string_view tool,
                                                      const json::Value& args) {
                           return bridge->forward_tool_call(client, tool, args);
                         })),
      write_(std::move(write)),
      call_time_limit_(call_time_limit) {}

McpServer::~McpServer() { finish(); }

bool McpServer::output_failed() const {
  const std::lock_guard lock(write_mutex_);
  return output_failed_;
}

void McpServer::write_message(const json::Value& message) {
  auto text = json::to_text(message);
  const std::lock_guard lock(write_mutex_);
  // Once a write has failed, no other is tried. A message that cannot be turned into text is
  // dropped without counting as an output failure.
  if (finished_ || output_failed_ || !text) {
    return;
  }
  output_failed_ = !write_(*text);
}

void McpServer::write_result(const json::Value& id, json::Value result) {
  write_message(object_of({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}));
}

void McpServer::write_error(const json::Value& id, int code, std::string message) {
  write_message(object_of(
      {{"jsonrpc", "2.0"}, {"id", id}, {"error", object_of({{"code", code}, {"message", std::move(message)}})}}));
}

// The line was thrown away before it was parsed, so its id is unknown and the answer carries null.
void McpServer::handle_overlong_line() { write_error(nullptr, kInvalidRequest, "Invalid Request: the line is too long"); }

void McpServer::handle_line(std::string_view line) {
  // Blank lines get no answer; the carriage return is in the set so that an empty line ending in
  // CRLF counts as blank.
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
    return;
  }
  auto parsed = json::parse(line);
  if (!parsed) {
    write_error(nullptr, kParseError, "Parse error: " + fault_text(parsed.error()));
    return;
  }
  const json::Value& message = *parsed;
  const json::Value* version = member(message, "jsonrpc");
  // A top-level array, such as a batch, has no "jsonrpc" member and is refused here as a whole.
  if (!message.is_object() || !version || *version != "2.0") {
    write_error(nullptr, kInvalidRequest, "Invalid Request");
    return;
  }
  const json::Value* id = member(message, "id");
  const json::Value* method = member(message, "method");
  if (method == nullptr && id != nullptr && (member(message, "result") || member(message, "error"))) {
    return;  // a client's answer; this server asks nothing
  }
  if ((id != nullptr && !valid_id(*id)) || method == nullptr || !method->is_string()) {
    // The id is returned when it is usable, so the client can match the error to its request;
    // otherwise null stands in.
    write_error(id != nullptr && valid_id(*id) ? *id : json::Value(nullptr), kInvalidRequest, "Invalid Request");
    return;
  }
  const std::string& name = method->get_ref<const std::string&>();
  ORV_LOG_DEBUG(kLogTarget, "{} {}", id ? "request" : "notification", name);
  const json::Value* params = member(message, "params");
  const json::Value no_params = json::Value::object();
  if (id == nullptr) {
    if (name == "notifications/cancelled" && params) {
      if (const json::Value* cancelled = member(*params, "requestId")) {
        const std::lock_guard lock(state_mutex_);
        // Taking the id out does not stop the call; finish_call later finds it gone and drops the
        // answer. The dumped text keeps types apart: the number 7 is 7, the string is "7" with its
        // quotes. Unknown or already answered ids change nothing.
        in_flight_.erase(cancelled->dump());
      }
    }
    return;
  }
  handle_request(*id, name, params ? *params : no_params);
}

void McpServer::handle_request(const json::Value& id, std::string_view method, const json::Value& params) {
  // Requests that carry the next version's metadata follow slightly different rules: ping is
  // unknown to them, and subscriptions/listen exists only for them.
  const json::Value* next_meta = next_version_meta(params);
  if (method == "initialize") {
    write_result(id, initialize(params));
  } else if (method == "ping" && next_meta == nullptr) {
    write_result(id, json::Value::object());
  } else if (method == "tools/list") {
    write_result(id, list_tools());
  } else if (method == "tools/call") {
    call_tool(id, params);
  } else if (method == "subscriptions/listen" && next_meta != nullptr) {
    // The reply is a notification that names the request's id as the subscription, with an empty
    // set of notifications, and no result is written for the id.
    write_message(object_of({{"jsonrpc", "2.0"},
                             {"method", "notifications/subscriptions/acknowledged"},
                             {"params", object_of({{"notifications", json::Value::object()},
                                                   {"_meta", object_of({{kSubscriptionMeta, id}})}})}}));
  } else {
    write_error(id, kMethodNotFound, std::string(method));
  }
}

json::Value McpServer::initialize(const json::Value& params) {
  std::string_view version = kFallbackVersion;
  if (const json::Value* asked = member(params, "protocolVersion"); asked && asked->is_string()) {
    const auto known = std::find(kEchoedVersions.begin(), kEchoedVersions.end(), asked->get_ref<const std::string&>());
    if (known != kEchoedVersions.end()) {
      version = *known;
    }
  }
  // Kept for later tool calls, which may not name the client themselves.
  if (std::optional<std::string> name = name_in(member(params, "clientInfo"))) {
    const std::lock_guard lock(state_mutex_);
    client_name_ = std::move(*name);
  }
  const ServerIdentity& identity = bridge_->identity();
  return object_of({
      {"protocolVersion", version},
      {"capabilities", object_of({{"tools", json::Value::object()}})},
      {"serverInfo", object_of({{"name", identity.name}, {"title", identity.display_name}, {"version", identity.version}})},
      {"instructions", fmt::format("Tools that work in {0}, which must be running with AI Connect turned on. The user "
                                   "approves every change in {0}, and every change can be undone there.",
                                   identity.display_name)},
  });
}

json::Value McpServer::list_tools() const {
  json::Value tools = json::Value::array();
  for (const ai::ToolSpec& tool : ai::TOOLS) {
    tools.push_back(object_of({
        {"name", tool.name},
        {"title", tool.title},
        {"description", tool.description},
        {"inputSchema", tool.input_schema()},
        {"annotations", object_of({{"title", tool.title}, {"readOnlyHint", tool.kind == ai::ToolKind::Query}})},
    }));
  }
  return object_of({{"tools", std::move(tools)}});
}

std::string McpServer::client_name(const json::Value& params) const {
  // A name in the request's own metadata wins over the one remembered from initialize, and it is
  // not stored.
  if (const json::Value* meta = next_version_meta(params)) {
    if (std::optional<std::string> name = name_in(member(*meta, kClientInfoMeta))) {
      return *name;
    }
  }
  const std::lock_guard lock(state_mutex_);
  return client_name_;
}

void McpServer::call_tool(const json::Value& id, const json::Value& params) {
  const json::Value* name = member(params, "name");
  const json::Value* arguments = member(params, "arguments");
  if (name == nullptr || !name->is_string()) {
    write_error(id, kInvalidParams, "Invalid params: the tool name must be a string");
    return;
  }
  if (arguments != nullptr && !arguments->is_object()) {
    write_error(id, kInvalidParams, "Invalid params: the arguments must be an object");
    return;
  }
  const ai::ToolSpec* tool = ai::find_tool(name->get_ref<const std::string&>());
  if (tool == nullptr) {
    // An unknown tool is reported as a tool result, unlike the malformed parameters above, which
    // are JSON-RPC errors.
    write_result(id, error_result("There is no tool of that name."));
    return;
  }
  // Finished calls are cleared when the next one arrives, so their records do not pile up over a
  // long session.
  reap_finished_calls();
  auto call = std::make_shared<RunningCall>();
  call->id = id;
  call->id_text = id.dump();
  {
    const std::lock_guard lock(state_mutex_);
    // The id must be registered before the threads start: a fast reply that did not find it would
    // be taken for a cancelled call and dropped.
    in_flight_.insert(call->id_text);
    calls_.push_back(call);
  }
  // The closure owns copies of the client name and arguments, since the parsed message is gone
  // once handle_line returns. client_name() locks state_mutex_, so it may only be called after the
  // block above has released it.
  call->forwarder = std::jthread([call, forward = forward_, client = client_name(params), tool = tool->name,
                                  args = arguments ? *arguments : json::Value::object()] {
    std::optional<ToolReply> reply;
    // A failure here would otherwise end the bridge, and with it every other call.
    try {
      reply = forward(client, tool, args);
    } catch (const std::exception& error) {
      ORV_LOG_ERROR(kLogTarget, "{} failed inside the bridge: {}", tool, error.what());
    } catch (...) {
      ORV_LOG_ERROR(kLogTarget, "{} failed inside the bridge", tool);
    }
    const std::lock_guard lock(call->mutex);
    call->reply = std::move(reply);
    // Set even after an exception, so the waiter reports the failure at once instead of waiting
    // out the time limit.
    call->forwarder_ended = true;
    call->done.notify_all();
  });
  call->waiter = std::jthread([this, call] { finish_call(call); });
}

void McpServer::finish_call(const std::shared_ptr<RunningCall>& call) {
  std::optional<ToolReply> reply;
  bool ended = false;
  {
    std::unique_lock lock(call->mutex);
    // The predicate covers a forwarder that ended before the wait began, as well as spurious
    // wake-ups. Three outcomes follow: a reply, an end without one, or neither, which means the
    // time ran out.
    ended = call->done.wait_for(lock, call_time_limit_, [&] { return call->forwarder_ended; });
    reply = std::move(call->reply);
  }
  json::Value result;
  if (reply) {
    result = tool_result_from_reply(*reply);
  } else if (ended) {
    result = error_result("The request failed inside the bridge.");
  } else {
    // A reply that arrives after this point is stored in the record but no longer read, so the
    // client gets one answer.
    bridge_->interrupt();
    result = error_result("The app did not answer in time. Ask the user to check the app.");
  }
  bool wanted = false;
  {
    const std::lock_guard lock(state_mutex_);
    // Erasing and testing in one locked step settles the race with a cancellation: whichever
    // removes the id first decides whether an answer is written.
    wanted = in_flight_.erase(call->id_text) > 0;
  }
  if (wanted) {
    write_result(call->id, std::move(result));
  }
  const std::lock_guard lock(call->mutex);
  // Set as the last step, so that reap_finished_calls joins only waiters that are about to return.
  call->finished = true;
}

void McpServer::reap_finished_calls() {
  std::vector<std::shared_ptr<RunningCall>> finished;
  {
    const std::lock_guard lock(state_mutex_);
    // Running calls move to the front and keep their order: with B finished, A B C becomes A C,
    // then B. The call's mutex is taken inside state_mutex_ here, so no code may lock them the
    // other way round; finish_call holds one at a time.
    const auto done = std::stable_partition(calls_.begin(), calls_.end(), [](const auto& call) {
      const std::lock_guard call_lock(call->mutex);
      return !call->finished;
    });
    finished.assign(std::make_move_iterator(done), std::make_move_iterator(calls_.end()));
    calls_.erase(done, calls_.end());
  }
  for (const auto& call : finished) {
    call->waiter.join();
    call->forwarder.join();
  }
}

void McpServer::finish() {
  {
    const std::lock_guard lock(write_mutex_);
    if (finished_) {
      return;
    }
    // Set before anything else, so calls that end during the shutdown write nothing. A second
    // finish(), such as the destructor's, returns above.
    finished_ = true;
  }
  bridge_->close();
  std::vector<std::shared_ptr<RunningCall>> calls;
  {
    const std::lock_guard lock(state_mutex_);
    // The calls are taken out so that the joins run without state_mutex_: a waiter needs that lock
    // to end, and holding it here would deadlock.
    calls.swap(calls_);
  }
  for (const auto& call : calls) {
    call->forwarder.join();
    call->waiter.join();
  }
}

}  // namespace sound_app::ai_connect
