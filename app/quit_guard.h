#pragma once

// The quit guard and window closing: the answer the platform gets when it wants to end the
// process, the application's own quit path, the handling of a quit request, what happens when a
// window has closed, and the hooks that run when the application quits.

#include <cstdint>
#include <functional>

#include "app/launch_requests.h"
#include "base/channel.h"
#include "ui/app.h"

namespace shell::quit_guard {

enum class Answer : std::uint8_t { Cancel = 0, TerminateNow = 1 };

// The answer's three steps: confirmed or nothing unsaved terminates now; without a sender the
// quit is cancelled; else one request is sent without waiting (a closed channel drops it) and
// the quit is cancelled, to be finished by the quit-request loop.
Answer should_terminate(bool confirmed, bool unsaved, const base::Sender<sound_app::app::QuitRequest>* sender);

// The answer over the process-wide state: the quit-confirmed flag, the editor's unsaved-work
// flag and the quit-request sender cell.
Answer quit_guard_should_terminate();

// Set by the application's quit path and never cleared.
bool quit_confirmed();
void confirm_quit();

// The process-wide copy of the quit-request sender; a second setting keeps the first.
void set_quit_request_sender(base::Sender<sound_app::app::QuitRequest> sender);

}  // namespace shell::quit_guard

namespace shell {

// Keeps the unsaved work for recovery, confirms the quit and asks the platform to quit.
void quit_app(ui::App& app);

// Without the main window or the current editor: keeps the work and quits at once. Otherwise the
// editor reviews its unsaved documents in the main window and `quit_app` runs, after the update,
// once the review is complete. A main window that has gone counts as missing; any other refusal
// of the window leaves the quit to the next request.
void handle_quit_request(ui::App& app);

// After a window closed: quits when none is open any more, or when the main window has closed
// while others remain.
void on_window_closed(ui::App& app);

// Hooks that run once, in registration order, when the application quits.
void on_app_quit(ui::App& app, std::function<void(ui::App&)> hook);
void run_quit_hooks(ui::App& app);

}  // namespace shell
