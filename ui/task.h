#pragma once

// Main-thread tasks as C++20 coroutines. A `Task<T>` owns its coroutine: dropping it cancels
// the task wherever it waits (its timers and background results are given up), unless it was
// detached, in which case the app owns it until it ends. Tasks await timers on the app's
// clock, background work run on the thread pool, and other tasks; they always resume on the
// main thread.
//
//   ui::Task<void> refresh(ui::App& app, ui::WeakEntity<Model> model) {
//     auto summary = co_await ui::background(app, [] { return build_summary(); });
//     model.update(app, [&](Model& m, ui::Context<Model>& cx) { m.summary = summary; cx.notify(); });
//   }
//   ui::spawn(app, refresh(app, model.downgrade())).detach(app);

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "ui/app.h"

namespace ui {

template <typename T = void>
class Task;

namespace detail {

struct PromiseBase {
  std::coroutine_handle<> continuation;
  App* owner = nullptr;  // set when detached
  bool started = false;
  bool done = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  PromiseBase() = default;
  PromiseBase(const PromiseBase&) = delete;
  ~PromiseBase() { *alive = false; }

  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& p = h.promise();
      p.done = true;
      if (p.owner) {
        p.owner->release_detached(h);
        h.destroy();
        return std::noop_coroutine();
      }
      return p.continuation ? p.continuation : std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { std::terminate(); }
};

template <typename T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object();
  void return_value(T v) { value = std::move(v); }
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object();
  void return_void() {}
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    reset();
    handle_ = std::exchange(o.handle_, {});
    return *this;
  }
  ~Task() { reset(); }

  bool done() const { return handle_ && handle_.promise().done; }
  // Starts the task on the app's main queue (once).
  Task&& start(App& app) && {
    start_on(app);
    return std::move(*this);
  }
  // Hands the task to the app: it runs to its end even though nobody holds it.
  void detach(App& app) {
    if (!handle_) return;
    start_on(app);
    if (handle_.promise().done) {
      reset();
      return;
    }
    handle_.promise().owner = &app;
    app.adopt_detached(handle_);
    handle_ = {};
  }

  struct Awaiter {
    Handle h;
    bool await_ready() const noexcept { return h.promise().done; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
      h.promise().continuation = awaiting;
      if (!h.promise().started) {
        h.promise().started = true;
        return h;
      }
      return std::noop_coroutine();
    }
    T await_resume() {
      if constexpr (!std::is_void_v<T>) return std::move(*h.promise().value);
    }
  };
  Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

 private:
  void start_on(App& app) {
    if (handle_.promise().started) return;
    handle_.promise().started = true;
    app.post([h = handle_, alive = handle_.promise().alive](App&) {
      if (*alive) h.resume();
    });
  }
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
template <typename T>
Task<T> Promise<T>::get_return_object() {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

// Starts a task on the main queue and gives it back; drop it to cancel, or detach it.
template <typename T>
Task<T> spawn(App& app, Task<T> task) {
  return std::move(task).start(app);
}

// Awaits `delay` on the app's clock.
class [[nodiscard]] TimerAwaiter {
 public:
  TimerAwaiter(App& app, Duration delay) : app_(app), delay_(delay) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    timer_ = app_.schedule(delay_, [h](App&) { h.resume(); });
  }
  void await_resume() noexcept { timer_.detach(); }

 private:
  App& app_;
  Duration delay_;
  TimerHandle timer_;
};

inline TimerAwaiter timer(App& app, Duration delay) { return TimerAwaiter(app, delay); }

// Work on the thread pool whose result resumes the awaiting task on the main thread.
// Dropping it before the work has begun skips the work; its result is then dropped.
template <typename R>
class [[nodiscard]] BackgroundTask {
  struct State {
    std::mutex mutex;
    bool cancelled = false;
    bool done = false;  // main thread only
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> result{};
    std::coroutine_handle<> waiter;
  };

 public:
  template <typename F>
  BackgroundTask(App& app, F&& work) : state_(std::make_shared<State>()) {
    app.run_background([state = state_, work = std::forward<F>(work), &app]() mutable {
      bool cancelled;
      {
        std::lock_guard lock(state->mutex);
        cancelled = state->cancelled;
      }
      if (!cancelled) {
        if constexpr (std::is_void_v<R>) {
          work();
          state->result = true;
        } else {
          state->result = work();
        }
      }
      app.post([state](App&) {
        state->done = true;
        bool cancelled_now;
        {
          std::lock_guard lock(state->mutex);
          cancelled_now = state->cancelled;
        }
        if (state->waiter && !cancelled_now) std::exchange(state->waiter, {}).resume();
      });
      app.background_done();
    });
  }
  BackgroundTask(BackgroundTask&&) = default;
  ~BackgroundTask() {
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    state_->cancelled = true;
    state_->waiter = {};
  }

  bool await_ready() const noexcept { return state_->done; }
  void await_suspend(std::coroutine_handle<> h) { state_->waiter = h; }
  R await_resume() {
    if constexpr (!std::is_void_v<R>) return std::move(*state_->result);
  }

 private:
  std::shared_ptr<State> state_;
};

template <typename F>
auto background(App& app, F&& work) {
  return BackgroundTask<std::invoke_result_t<F&>>(app, std::forward<F>(work));
}

}  // namespace ui
