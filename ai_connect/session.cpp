/*
 * Runs AI Connect's main-thread side: it starts and stops the server and carries what the server
 * reports into the Session entity. The server sends events into a channel; a spawned task takes
 * them out one at a time and passes them to on_event, which keeps the connection list and queues
 * tool calls for run_next_call. A global holds a weak reference through which the toggle action
 * and the quit hook find the session. Starting sets the server before the receiving task, and
 * turning off undoes both before it answers what is left.
 */
#include "ai_connect/session.h"

#include <algorithm>
#include <utility>

#include "actions/action_types.h"
#include "ai_connect/call_runner.h"
#include "ai_connect/main_inbox.h"
#include "ai_connect/peer_check.h"
#include "base/log.h"
#include "ui/input/dispatch.h"
#include "ui/window.h"

namespace shell::ai {

namespace {

using sound_app::ai_connect::AiEvent;
using sound_app::ai_connect::AiEventReceiver;
using sound_app::ai_connect::AiPaths;
using sound_app::ai_connect::AiServer;
using sound_app::ai_connect::ExpectedProgram;
using sound_app::ai_connect::ToolCall;
using sound_app::ai_connect::ToolReply;

constexpr std::string_view kLogTarget = "shell::ai";

// The app-wide way to the one session; it does not keep the session alive.
struct SessionGlobal {
  // Weak, so that the holder of the installed entity alone decides how long the session lives.
  ui::WeakEntity<Session> session;
};

// The inbox and the weak reference are taken by value, so they live in the coroutine's frame
// across each wait; the app is a reference and must outlive the task.
ui::Task<void> receive_events(ui::App& app, sound_app::ai::MainInbox<AiEvent> inbox, ui::WeakEntity<Session> session) {
  while (true) {
    AiEvent event = co_await inbox.next();
    const auto handled = session.update(
        app, [&](Session& s, ui::Context<Session>& cx) { s.on_event(std::move(event), cx); });
    // The update fails once the session is gone, which ends the loop.
    if (!handled) co_return;
  }
}

// The server's start as one chain of steps; the error is the text for the log.
std::expected<std::pair<std::shared_ptr<AiServer>, AiEventReceiver>, std::string> start_server(
    const sound_app::ai_connect::ServerIdentity& identity) {
  // The server is started last, so a failure in an earlier step leaves nothing running that would
  // have to be stopped.
  const std::optional<AiPaths> paths = AiPaths::for_app(identity.bundle_id);
  if (!paths) return std::unexpected("no data folder");
  auto expected = ExpectedProgram::current();
  if (!expected) return std::unexpected(expected.error().message());
  auto [sender, receiver] = base::make_channel<AiEvent>();
  auto server = AiServer::start(*paths, identity, std::move(*expected), std::move(sender));
  if (!server) return std::unexpected(std::move(server.error()));
  return std::pair{std::move(*server), std::move(receiver)};
}

}  // namespace

Session::~Session() {
  // There is no context here to call turn_off with, so only the server is stopped; calls still
  // queued are given up when their reply functions are destroyed.
  if (server) server->stop();
}

void Session::start(bool on, ui::Context<Session>& cx) {
  if (!on) {
    turn_off(cx);
    return;
  }
  if (server) return;
  auto started = start_server(identity);
  // The server stays null after a failure, so a later start tries again from the beginning.
  if (!started) {
    ORV_LOG_WARN(kLogTarget, "AI Connect could not start: {}", started.error());
    start_failed = true;
    cx.notify();
    return;
  }
  server = std::move(started->first);
  start_failed = false;
  ui::App& app = cx.app();
  // The task holds only a weak reference: a strong one would form a cycle, as the session itself
  // owns the task. Resetting the receiver field cancels it.
  receiver = ui::spawn(app, receive_events(app, sound_app::ai::MainInbox<AiEvent>(app, std::move(started->second)),
                                           cx.weak_entity()));
  ORV_LOG_INFO(kLogTarget, "AI Connect: on");
  cx.notify();
}

void Session::turn_off(ui::Context<Session>& cx) {
  // The field is emptied before the stop, so is_on already answers false while the server is
  // shutting down.
  if (std::shared_ptr<AiServer> stopping = std::exchange(server, nullptr)) {
    stopping->stop();
    ORV_LOG_INFO(kLogTarget, "AI Connect: off");
  }
  // Ends the task together with its inbox, so events still waiting there cannot add a connection
  // or a call after the clearing below.
  receiver.reset();
  connections.clear();
  allow_changes_for_session = false;
  // The queue is taken out first, so the replies run against an already empty queue.
  for (PendingCall& call : std::exchange(queue, {})) call.reply(turned_off_error());
  // The field is cleared before the answer is given, so whatever the denial sets off finds no
  // approval open.
  if (std::optional<ApprovalHandle> open = std::exchange(approval, std::nullopt)) {
    ui::kit::update_window(*open, approval::answer_code(approval::ApprovalDecision::Deny), cx.app());
  }
  cx.notify();
}

void Session::on_event(AiEvent event, ui::Context<Session>& cx) {
  std::visit(
      [&](auto& value) {
        using Event = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Event, AiEvent::Connected>) {
          ORV_LOG_INFO(kLogTarget, "AI Connect: {} connected", value.client);
          connections.push_back({value.connection_id, std::make_shared<const std::string>(std::move(value.client))});
        } else if constexpr (std::is_same_v<Event, AiEvent::Disconnected>) {
          // An id that is not in the list removes nothing.
          std::erase_if(connections, [&](const ConnectionEntry& entry) { return entry.id == value.connection_id; });
        } else if constexpr (std::is_same_v<Event, AiEvent::Refused>) {
          ORV_LOG_WARN(kLogTarget, "AI Connect refused a connection: {}", value.text);
        } else {
          // Takes every event that is none of the three above, so a further kind of event needs
          // its own branch before this one.
          ToolCall& call = value.call;
          // The members are initialised from left to right, so the tool, arguments, id and client
          // are copied before the last one moves the call into the closure. Putting the closure
          // earlier would leave them reading a moved-from call.
          queue.push_back(PendingCall{call.tool, call.args, call.call_id, call.client,
                                      [call = std::move(call)](ToolReply reply) { (void)call.reply.send(std::move(reply)); }});
          run_next_call(*this, cx);
        }
      },
      event.value);
  cx.notify();
}

void Session::set_activity(std::string_view title, ui::Context<Session>& cx) {
  // Makes a new text instead of changing the old one, so a view that still holds the earlier
  // pointer keeps a valid title.
  activity = std::make_shared<const std::string>(title);
  cx.notify();
}

std::optional<ui::Entity<Session>> find_session(ui::App& app) {
  if (!app.has_global<SessionGlobal>()) return std::nullopt;
  // The upgrade gives a strong reference, so the session cannot vanish while the caller uses the
  // result.
  auto session = app.global<SessionGlobal>().session.upgrade();
  if (!session) return std::nullopt;
  return *session;
}

void with_session(bool on, ui::App& app) {
  if (const auto session = find_session(app)) {
    session->update(app, [&](Session& s, ui::Context<Session>& cx) { s.start(on, cx); });
  }
}

bool is_on(ui::App& app) {
  const auto session = find_session(app);
  return session && session->read(app).server != nullptr;
}

bool session_exists(ui::App& app) { return find_session(app).has_value(); }

InstalledAiSession install_ai_session(ui::App& app, std::shared_ptr<sound_app::ai::ToolHost> host,
                                      sound_app::ai_connect::ServerIdentity identity) {
  ui::Entity<Session> session = app.new_entity<Session>(std::move(host), std::move(identity));
  // The global gets only the downgraded reference; the entity returned below has to be kept, or
  // the session ends.
  app.set_global(SessionGlobal{session.downgrade()});
  // The state is read when the action fires, so each toggle flips whatever holds at that moment.
  ui::on_app_action<ToggleAiConnect>(app, [](const ToggleAiConnect&, ui::App& a) { with_session(!is_on(a), a); });
  return {session, [](ui::App& a) {
            if (const auto found = find_session(a)) {
              found->update(a, [](Session& s, ui::Context<Session>& cx) { s.turn_off(cx); });
            }
          }};
}

}  // namespace shell::ai
