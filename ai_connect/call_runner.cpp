/*
 * Takes queued tool calls one at a time: runs the tool, asks the user where a change needs it, and
 * sends the reply. run_next_call marks the session as running and spawns run_call, which awaits
 * answer_call, replies, and lets finish_call start the next one. A prepared change goes straight
 * to apply_change when the user has allowed changes for the session, and otherwise through
 * ask_user. Tasks hold the session weakly, because it can end during a wait, so they must look it
 * up again afterwards.
 */
#include "ai_connect/call_runner.h"

#include <array>
#include <memory>
#include <utility>

#include "ai_connect/approval_view.h"
#include "ai_connect/current_tool_editor.h"
#include "ai_connect/job_relay.h"
#include "ai_connect/main_inbox.h"
#include "base/log.h"
#include "base/utf8_chars.h"
#include "ui/window.h"

namespace shell::ai {

namespace {

using sound_app::ai::ApplyChange;
using sound_app::ai::ChangeAsk;
using sound_app::ai::PendingReply;
using sound_app::ai::ToolKind;
using sound_app::ai::ToolSpec;
using sound_app::ai_connect::ToolError;
using sound_app::ai_connect::ToolErrorCode;
using sound_app::ai_connect::ToolOutput;
using sound_app::ai_connect::ToolReply;
using SessionHandle = ui::WeakEntity<Session>;

constexpr std::string_view kLogTarget = "shell::ai";

// The codes as the log names them, in the order of the enumeration.
constexpr std::array<std::string_view, 13> kCodeLogNames = {
    "Denied",           "Expired",     "Busy",     "Off",         "NoDocument", "Restricted", "InvalidArguments",
    "UnknownTool",      "NotFound",    "RateLimited", "TooLarge", "Cancelled",  "Failed",
};

ToolError no_window_to_ask() { return {ToolErrorCode::Busy, "The app has no window open to ask the user in."}; }

// Whether the session still lives and AI Connect is on.
bool session_is_on(const SessionHandle& session, ui::App& app) {
  const auto alive = session.upgrade();
  // The session may outlive its server; a null server is what marks AI Connect as off.
  return alive && alive->read(app).server != nullptr;
}

// Checks again that AI Connect is on and the app is not busy, because both can change while the
// user is being asked. The action answers through a PendingReply, perhaps later, and the task
// waits for that answer.
ui::Task<ToolReply> apply_change(ui::App& app, SessionHandle session, ToolKind kind, ApplyChange apply) {
  if (!session_is_on(session, app)) co_return turned_off_error();
  if (kind != ToolKind::Query) {
    const auto host = session.upgrade();
    if (auto busy = busy_error(app, *host->read(app).tool_host)) co_return *busy;
  }
  auto channel = base::make_channel<ToolReply>();
  // The inbox takes the receiving end before the action starts, so even an answer sent at once has
  // somewhere to go.
  sound_app::ai::MainInbox<ToolReply> inbox(app, std::move(channel.second));
  apply(PendingReply(std::move(channel.first)), app);
  // Releases the action and whatever it holds before the wait.
  apply = nullptr;
  co_return co_await inbox.next();
}

// Closes the approval by its own handle, so that a dialog opened above it stays.
void close_approval(ui::App& app, ui::WindowHandle window, ui::kit::DialogHandle dialog) {
  if (ui::Window* found = app.find_window(window.id)) ui::kit::close_dialog(*found, dialog);
}

// Opens the approval, records it in the session, waits for a decision, then applies the change or
// refuses it. The tool is used again after the wait, so the caller must keep the reference valid
// until the task ends.
ui::Task<ToolReply> ask_user(ui::App& app, SessionHandle session, const ToolSpec& tool, SharedText client,
                             ChangeAsk change) {
  // Only the window is kept while the user is asked: the editor may go meanwhile.
  const std::optional<ui::WindowHandle> window = [&]() -> std::optional<ui::WindowHandle> {
    const auto editor = sound_app::ai::find_tool_editor(app);
    return editor ? std::optional(editor->window) : std::nullopt;
  }();
  if (!window) co_return no_window_to_ask();
  const auto host = session.upgrade();
  if (!host) co_return turned_off_error();
  auto channel = approval::make_decision_channel(app);
  const approval::DecisionSender& decision = channel.first;
  approval::DecisionReceiver& receiver = channel.second;
  approval::ApprovalView view{std::move(client),
                              std::make_shared<const std::string>(shorten_text(change.question.text)),
                              std::make_shared<const std::string>(change.question.document),
                              change.question.undoable,
                              tool.kind,
                              decision,
                              {}};
  // The change is moved away here, so the view above must already have taken its texts.
  ApplyChange apply = host->read(app).tool_host->apply_action(std::move(change), app);
  const auto opened = app.update_window(*window, [&](ui::Window& window, ui::App&) {
    window.activate();
    return approval::open_approval(window, std::move(view));
  });
  // Only a window that is not found has gone; an app that quits takes AI Connect with it.
  if (!opened) {
    co_return opened.error().kind == ui::Error::Kind::WindowNotFound ? no_window_to_ask() : turned_off_error();
  }
  const ApprovalHandle question{
      .window = *window,
      .dialog = *opened,
      .try_send = [decision](std::uint8_t code) { return decision.try_send(approval::ApprovalDecision{code}); },
      .owner = host->read(app).tool_host};
  const auto stored = session.update(app, [&](Session& s, ui::Context<Session>&) { s.approval.emplace(question); });
  // Without a session there is nowhere to record the question, so the approval just opened is
  // closed again.
  if (!stored) {
    close_approval(app, *window, *opened);
    co_return turned_off_error();
  }
  // The timer sends NoAnswer to the question, so one that nobody attends to ends as Expired
  // instead of holding up the queue.
  ui::TimerHandle timer = app.schedule(kApprovalTimeout, [question](ui::App& a) {
    ui::kit::update_window(question, approval::answer_code(approval::ApprovalDecision::NoAnswer), a);
  });

  const std::optional<approval::ApprovalDecision> answer = co_await receiver.wait();
  timer.cancel();
  (void)session.update(app, [](Session& s, ui::Context<Session>&) { s.approval.reset(); });

  // A wait that ends without a decision counts as Deny, so a change is applied only after an
  // explicit permission.
  switch (answer.value_or(approval::ApprovalDecision::Deny)) {
    case approval::ApprovalDecision::AllowForSession:
      (void)session.update(app, [&](Session& s, ui::Context<Session>& cx) {
        // Only a tool of kind Change earns permission for the session. For another kind the flag
        // becomes false and the answer covers this call alone.
        s.allow_changes_for_session = tool.kind == ToolKind::Change;
        cx.notify();
      });
      [[fallthrough]];
    case approval::ApprovalDecision::AllowOnce:
      co_return co_await apply_change(app, session, tool.kind, std::move(apply));
    case approval::ApprovalDecision::Deny:
      co_return ToolError{ToolErrorCode::Denied, "The user did not allow this."};
    case approval::ApprovalDecision::NoAnswer:
      co_return ToolError{ToolErrorCode::Expired, "Nobody answered in the app in time, so nothing was changed."};
  }
  // Decisions arrive as bare number codes, so a value outside the enumeration can get past the
  // switch; it is refused too.
  co_return ToolError{ToolErrorCode::Denied, "The user did not allow this."};
}

// Finds the tool, runs it and turns its outcome into a reply. Output and errors are returned as
// they are, measurements are awaited first, and changes go on to be approved or applied. The call
// is a reference into run_call's frame, which outlasts this task.
ui::Task<ToolReply> answer_call(ui::App& app, SessionHandle session, PendingCall& call, SharedText client) {
  const auto alive = session.upgrade();
  if (!alive) co_return turned_off_error();
  // Shared ownership keeps the host alive across the waits below, even if the session goes
  // meanwhile.
  const std::shared_ptr<sound_app::ai::ToolHost> host = alive->read(app).tool_host;
  const ToolSpec* tool = nullptr;
  for (const ToolSpec& row : host->tools()) {
    if (row.name == call.tool) tool = &row;
  }
  if (tool == nullptr) co_return ToolError{ToolErrorCode::UnknownTool, "There is no tool of that name."};
  // Queries may run while a dialog is open. Other tools are turned away before any work is done,
  // and apply_change checks once more before the change is made.
  if (tool->kind != ToolKind::Query) {
    if (auto busy = busy_error(app, *host)) co_return *busy;
  }
  (void)session.update(app, [&](Session& s, ui::Context<Session>& cx) { s.set_activity(tool->title, cx); });

  sound_app::ai::ToolOutcome outcome = host->run(*tool, call.args, app);
  // The arguments are not needed after the tool has run, so they are let go before any long wait.
  call.args = nullptr;
  if (auto* later = std::get_if<sound_app::ai::BackgroundQuery>(&outcome)) {
    auto measurement = sound_app::ai::ai_job_relay_task(app, std::move(*later));
    co_return co_await measurement;
  }
  if (auto* measured = std::get_if<sound_app::ai::MeasureThenAsk>(&outcome)) {
    auto matching = sound_app::ai::ai_job_relay_task(app, std::move(measured->measure));
    auto loudness = co_await matching;
    if (!loudness) co_return loudness.error();
    // The measured loudness yields a new outcome, which the branches below treat like one the tool
    // gave directly.
    outcome = measured->ask(*loudness);
  }
  if (auto* output = std::get_if<ToolOutput>(&outcome)) co_return std::move(*output);
  if (auto* error = std::get_if<ToolError>(&outcome)) co_return std::move(*error);
  ChangeAsk& change = std::get<ChangeAsk>(outcome);
  // Read only now, after any measurement, so the permission is the current one; a session that has
  // gone counts as not allowed.
  const bool allowed = session.upgrade() && session.upgrade()->read(app).allow_changes_for_session;
  if (tool->kind == ToolKind::Change && allowed) {
    co_return co_await apply_change(app, session, tool->kind, host->apply_action(std::move(change), app));
  }
  co_return co_await ask_user(app, session, *tool, std::move(client), std::move(change));
}

// The running flag must be cleared before run_next_call, which returns at once while it is set.
void finish_call(Session& session, ui::Context<Session>& cx) {
  session.running = false;
  session.activity.reset();
  cx.notify();
  run_next_call(session, cx);
}

// The call is taken by value, so it lives in this task's frame while answer_call refers to it.
ui::Task<void> run_call(ui::App& app, SessionHandle session, PendingCall call) {
  const SharedText client = std::make_shared<const std::string>(call.client);
  const std::string tool = call.tool;
  ToolReply reply = co_await answer_call(app, session, call, client);
  if (const auto* error = std::get_if<ToolError>(&reply)) {
    // The name is picked by the code's numeric value, so a new error code needs its name at the
    // same position in the table. The log line has the client, tool and code, but not the
    // arguments.
    ORV_LOG_INFO(kLogTarget, "AI Connect: {} asked for {}: {}", *client, tool,
                 kCodeLogNames[static_cast<std::size_t>(error->code)]);
  } else {
    ORV_LOG_INFO(kLogTarget, "AI Connect: {} ran {}", *client, tool);
  }
  // Sent before the session is updated, so the caller gets its answer even when the session has
  // gone, and before the next call starts.
  call.reply(std::move(reply));
  (void)session.update(app, [](Session& s, ui::Context<Session>& cx) { finish_call(s, cx); });
}

}  // namespace

ToolError turned_off_error() {
  return {ToolErrorCode::Off, "AI Connect was turned off in the app. Ask the user to turn it on again."};
}

// Does nothing while a call is running or the queue is empty, so calling it once too often is
// harmless.
void run_next_call(Session& session, ui::Context<Session>& cx) {
  if (session.running || session.queue.empty()) return;
  PendingCall call = std::move(session.queue.front());
  session.queue.pop_front();
  // Set before the task is spawned, so that another run_next_call cannot start a second call
  // beside it.
  session.running = true;
  ui::spawn(cx.app(), run_call(cx.app(), cx.weak_entity(), std::move(call))).detach(cx.app());
}

std::optional<ToolError> busy_error(ui::App& app, const sound_app::ai::ToolHost& host) {
  // The global is read only after it is known to exist; without it, only the host's own waiting
  // state decides.
  const bool window_busy = app.has_global<sound_app::ai::CurrentToolEditor>() &&
                           sound_app::ai::window_shows_dialog(app, app.global<sound_app::ai::CurrentToolEditor>().window);
  if (window_busy || host.waiting_for_user(app)) {
    return ToolError{ToolErrorCode::Busy,
                     "The app is waiting for the user in another window. Ask them to finish or close it, then try "
                     "again."};
  }
  return std::nullopt;
}

std::string shorten_text(std::string_view text) {
  const std::string_view head = base::first_chars(text, kQuestionTextLimit);
  // The head is a prefix of the text, so equal sizes mean nothing was cut. A text of exactly
  // kQuestionTextLimit characters stays as it is, and one character more brings the ellipsis.
  if (head.size() == text.size()) return std::string(text);
  return std::string(head) + "…";
}

}  // namespace shell::ai
