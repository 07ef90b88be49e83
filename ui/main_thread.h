#pragma once

// The main thread of the application that is running, for work handed on by threads that may
// outlive any one app (a job thread's wake hook, a model download). The app that serves is the
// newest `App` that still lives: an app serves from when it is made until it goes, and then the
// one made before it serves again if it still lives. Work posted while no app lives is dropped.

#include <functional>

namespace ui {

class App;

// Runs `work` on the serving app's main queue, after what was posted before it. Callable from any
// thread; it never waits for the work. The work is dropped unrun when no app lives, or when the
// app goes before its queue reaches the work.
void post_to_main_thread(std::function<void()> work);

// The app that serves, for main-thread code that acts for the whole process (the model
// manager's host); null while no app lives. Valid only during the calling main-thread step.
App* running_app();

namespace detail {

// `App`'s constructor and destructor call these.
void start_serving(App& app);
void stop_serving(App& app);

}  // namespace detail
}  // namespace ui
