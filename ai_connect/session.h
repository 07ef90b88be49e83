#pragma once

// The application's side of AI Connect on the main thread: one entity per
// running application that turns AI Connect on and off, owns the socket
// server while it is on, takes what the socket threads report and queues the
// tool calls for the call runner. AI Connect is off when the application starts.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai_connect/ai_event.h"
#include "ai_connect/ai_server.h"
#include "ai_connect/approval_decision.h"
#include "ai_connect/identity.h"
#include "ai_connect/setup_page.h"
#include "ai_connect/tool_host.h"
#include "ai_connect/tool_reply.h"
#include "base/json/value.h"
#include "ui/app.h"
#include "ui/kit/layers.h"
#include "ui/kit/waiting_question.h"
#include "ui/task.h"

namespace shell::ai {

using SharedText = std::shared_ptr<const std::string>;

struct ConnectionEntry {
  std::uint64_t id = 0;
  SharedText client;
};

struct PendingCall {
  std::string tool;
  base::json::Value args;
  std::uint64_t call_id = 0;
  std::string client;
  // Answers the call; dropping it uncalled gives the call up.
  std::move_only_function<void(sound_app::ai_connect::ToolReply)> reply;
};

// The approval dialog that is open, a question that waits for the user's decision; the session's
// tool host owns it.
using ApprovalHandle = ui::kit::WaitingQuestion;

struct Session {
  Session(std::shared_ptr<sound_app::ai::ToolHost> host, sound_app::ai_connect::ServerIdentity server_identity)
      : tool_host(std::move(host)), identity(std::move(server_identity)) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // Stops a server still running, so that its files go with the session.
  ~Session();

  std::vector<ConnectionEntry> connections;
  std::deque<PendingCall> queue;
  std::optional<ui::Task<void>> receiver;  // receives the server's events while on
  std::optional<SharedText> activity;      // the title of the tool being run
  page::SetupPageFields page;             // the setup page's notice and assistant states
  std::shared_ptr<sound_app::ai::ToolHost> tool_host;
  std::shared_ptr<sound_app::ai_connect::AiServer> server;  // present exactly while on
  std::optional<ApprovalHandle> approval;
  bool allow_changes_for_session = false;
  bool running = false;
  bool start_failed = false;
  sound_app::ai_connect::ServerIdentity identity;

  // Off: turn_off. On while on: nothing. Else the start; a failure is logged
  // and sets start_failed.
  void start(bool on, ui::Context<Session>& cx);
  // Stops the server, cancels the receiver, forgets the connections and the
  // standing permission, answers every queued call `off`, denies an open question.
  void turn_off(ui::Context<Session>& cx);
  void on_event(sound_app::ai_connect::AiEvent event, ui::Context<Session>& cx);
  // The activity update: the title of the tool being run, for the views.
  void set_activity(std::string_view title, ui::Context<Session>& cx);
};

// Finds the session through its global and starts or stops AI Connect; does
// nothing without one.
void with_session(bool on, ui::App& app);
// Whether AI Connect is on; false without a session.
bool is_on(ui::App& app);
bool session_exists(ui::App& app);
// The session's entity while it lives.
std::optional<ui::Entity<Session>> find_session(ui::App& app);

struct InstalledAiSession {
  // The one session: keep it for the application's life.
  ui::Entity<Session> session;
  // For the application's quit: turns AI Connect off (nothing once the session is gone).
  std::function<void(ui::App&)> on_quit;
};

// Start-up's share: the session with AI Connect off, the global that finds
// it, and the app-wide handler of shell::ToggleAiConnect.
[[nodiscard]] InstalledAiSession install_ai_session(ui::App& app, std::shared_ptr<sound_app::ai::ToolHost> host,
                                                    sound_app::ai_connect::ServerIdentity identity);

}  // namespace shell::ai
