/*
 * Runs the application's work on the main thread: posted functions, timers, change notifications,
 * and the opening, drawing and closing of windows. Changes are first recorded in pending lists,
 * and flush_effects empties these by refreshing windows and calling observers, deferred functions
 * and close requests. Other threads hand work over through post, whose queue is guarded by
 * queue_mutex_. run_main_queue ties these together in one turn of the loop.
 */
#include "ui/app.h"

#include <algorithm>

#include "ui/main_thread.h"
#include "ui/window.h"

namespace ui {

void TimerHandle::cancel() {
  if (app_) app_->cancel_timer(id_);
  app_ = nullptr;
}

App::App(std::unique_ptr<Platform> platform, std::shared_ptr<Clock> clock)
    : platform_(std::move(platform)),
      clock_(std::move(clock)),
      token_(std::make_shared<detail::AppToken>(detail::AppToken{this})) {
  detail::start_serving(*this);
}

App::~App() {
  detail::stop_serving(*this);
  token_.reset();
  {
    // Background work posts back to this app; let what is running finish first.
    std::unique_lock lock(queue_mutex_);
    // The queue is emptied only after this wait, since jobs still running may post to it.
    queue_signal_.wait(lock, [this] { return background_in_flight_.load() == 0; });
  }
  {
    std::lock_guard lock(queue_mutex_);
    queue_.clear();
  }
  timers_.clear();
  deferred_.clear();
  // The set is taken out before the frames are destroyed, so a release_detached called meanwhile
  // does not change the set being walked. Windows and globals go last, after the callbacks and
  // frames that may hold on to them.
  for (void* frame : std::exchange(detached_frames_, {})) {
    std::coroutine_handle<>::from_address(frame).destroy();
  }
  windows_.clear();
  globals_.clear();
}

void App::note_read(EntityId id) {
  if (drawing_window_) drawing_window_->note_read(id);
}

// Outside an update the effects run before this returns; inside one the change stays pending.
void App::notify(EntityId id) {
  pending_notifies_.push_back(id);
  if (!is_updating()) flush_effects();
}

// The list entry and the Subscription share one flag; run_observers drops an entry once its flag
// is false.
Subscription App::add_observer(std::vector<Observer>& list, std::function<bool(App&)> fn) {
  auto alive = std::make_shared<bool>(true);
  list.push_back({alive, std::move(fn)});
  return Subscription(alive);
}

Subscription App::observe(EntityId id, std::function<bool(App&)> fn) {
  return add_observer(entity_observers_[id], std::move(fn));
}

void App::run_observers(std::vector<Observer>& list) {
  // Observers added while these run wait for the next change.
  std::vector<Observer> current = std::move(list);
  // A moved-from vector has no guaranteed content, so it is cleared before new observers are added
  // to it.
  list.clear();
  std::vector<Observer> kept;
  for (Observer& o : current) {
    if (!*o.alive) continue;
    // An observer stays only if it returns true and its subscription is still alive after the
    // call, as it may have ended it itself. With A, B, C in the list, B returning false and A
    // adding D, the list becomes A, C, D.
    if (update([&](App& app) { return o.fn(app); }) && *o.alive) {
      kept.push_back(std::move(o));
    } else {
      *o.alive = false;
    }
  }
  kept.insert(kept.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
  list = std::move(kept);
}

void App::global_changed(const void* key) {
  pending_globals_.push_back(key);
  if (!is_updating()) flush_effects();
}

void App::defer(std::function<void(App&)> fn) {
  deferred_.push_back(std::move(fn));
  // Unlike notify, this never runs the function inside the caller: outside an update, the flush is
  // posted to the main queue.
  if (!is_updating()) {
    post([](App& app) { app.flush_effects(); });
  }
}

void App::flush_effects() {
  // A callback below may lead back here. The nested call returns at once, and the outer loop picks
  // up whatever was added.
  if (flushing_) return;
  flushing_ = true;
  while (!pending_notifies_.empty() || !pending_globals_.empty() || !deferred_.empty() ||
         !pending_close_.empty()) {
    // Each list is swapped for an empty one before it is walked, so additions made by callbacks
    // wait for the next pass. An id notified twice is handled twice.
    for (EntityId id : std::exchange(pending_notifies_, {})) {
      for (auto& window : windows_) {
        if (window->read_in_last_frame(id)) window->refresh();
      }
      auto it = entity_observers_.find(id);
      if (it != entity_observers_.end()) {
        run_observers(it->second);
        if (it->second.empty()) entity_observers_.erase(id);
      }
    }
    for (const void* key : std::exchange(pending_globals_, {})) {
      auto it = global_observers_.find(key);
      if (it != global_observers_.end()) run_observers(it->second);
    }
    for (auto& fn : std::exchange(deferred_, {})) {
      update([&](App& app) { fn(app); });
    }
    // Closing comes last in a pass, after observers and deferred functions. The window is looked
    // up by id because it may already be gone.
    for (WindowId id : std::exchange(pending_close_, {})) {
      if (Window* w = find_window(id)) w->ask_and_close();
    }
  }
  flushing_ = false;
}

void App::post(std::function<void(App&)> fn) {
  {
    std::lock_guard lock(queue_mutex_);
    queue_.push_back(std::move(fn));
  }
  queue_signal_.notify_all();
  platform_->wake_main();
}

void App::run_main_queue() {
  // Drawing comes last so that the frame shows what posted functions and timers have changed.
  run_posted();
  run_due_timers();
  draw_windows();
}

bool App::run_posted() {
  std::deque<std::function<void(App&)>> batch;
  {
    std::lock_guard lock(queue_mutex_);
    // Swapping the queue out lets the functions run without the lock, so they can call post
    // themselves; what they post waits for the next call.
    batch.swap(queue_);
  }
  for (auto& fn : batch) {
    update([&](App& app) { fn(app); });
  }
  return !batch.empty();
}

void App::wait_for_posts() {
  std::unique_lock lock(queue_mutex_);
  // Also ends when no background work is left, since there would then be no job to wait for.
  queue_signal_.wait(lock, [this] { return !queue_.empty() || background_in_flight_.load() == 0; });
}

void App::run_background(std::function<void()> work) {
  // Counted before the work is handed over, so a fast job cannot lower the count first. Every call
  // needs a matching background_done, or the destructor waits forever.
  ++background_in_flight_;
  platform_->run_background(std::move(work));
}

void App::background_done() {
  // Both under the lock: a waiter cannot find work in flight and then miss the signal, and the
  // destructor, which waits for the count to reach zero, cannot free the signal before the last
  // job has raised it.
  std::lock_guard lock(queue_mutex_);
  --background_in_flight_;
  queue_signal_.notify_all();
}

TimerHandle App::schedule(Duration delay, std::function<void(App&)> fn) {
  const std::uint64_t id = ++next_timer_id_;
  // A zero interval marks a timer that runs once.
  timers_.emplace(id, Timer{now() + delay, Duration::zero(), std::move(fn)});
  schedule_wake();
  return TimerHandle(this, id);
}

TimerHandle App::schedule_repeating(Duration interval, std::function<void(App&)> fn) {
  const std::uint64_t id = ++next_timer_id_;
  // Each run calls a copy of the timer's callback (the run may cancel its timer); the copies share
  // the one callable, so what it keeps in itself lives on from run to run.
  auto shared = std::make_shared<std::function<void(App&)>>(std::move(fn));
  // The interval is at least 1 because zero would make run_due_timers erase the timer after its
  // first run.
  timers_.emplace(id, Timer{now() + interval, std::max(interval, Duration(1)),
                            [shared = std::move(shared)](App& app) { (*shared)(app); }});
  schedule_wake();
  return TimerHandle(this, id);
}

void App::cancel_timer(std::uint64_t id) { timers_.erase(id); }

std::optional<Duration> App::next_timer_deadline() const {
  std::optional<Duration> next;
  for (const auto& [id, timer] : timers_) {
    if (!next || timer.deadline < *next) next = timer.deadline;
  }
  return next;
}

void App::schedule_wake() {
  if (auto next = next_timer_deadline()) platform_->wake_at(*next);
}

void App::run_due_timers() {
  // Each turn searches again for the earliest due timer, because the callback just run may have
  // added or cancelled some.
  for (;;) {
    const Duration current = now();
    auto due = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.deadline <= current && (due == timers_.end() || it->second.deadline < due->second.deadline)) {
        due = it;
      }
    }
    if (due == timers_.end()) break;
    const std::uint64_t id = due->first;
    std::function<void(App&)> fn;
    if (due->second.interval == Duration::zero()) {
      fn = std::move(due->second.fn);
      timers_.erase(due);
    } else {
      // Counts from the old deadline, not from now, so late runs do not shift the rhythm and
      // missed ones are made up: with interval 10, deadline 100 and the clock at 125, it runs
      // three times and is next due at 130.
      due->second.deadline += due->second.interval;
      fn = due->second.fn;
    }
    update([&](App& app) { fn(app); });
    (void)id;
  }
  schedule_wake();
}

std::expected<WindowHandle, Error> App::open_window(const WindowOptions& options, RootView root,
                                                    std::optional<EntityId> root_entity) {
  const WindowId id = ++next_window_id_;
  auto window = std::make_unique<Window>(*this, id, options, std::move(root), root_entity);
  // The platform needs the Window object first. If it fails, that object is destroyed without
  // having entered windows_, and its id is not used again.
  auto platform_window = platform_->open_window(*window, options);
  if (!platform_window) return std::unexpected(platform_window.error());
  window->attach(std::move(*platform_window));
  window->set_title(options.title);
  windows_.push_back(std::move(window));
  windows_.back()->refresh();
  return WindowHandle{id};
}

void App::set_window_root(WindowHandle handle, RootView root, EntityId root_entity) {
  Window* window = find_window(handle.id);
  if (!window) return;
  window->root_ = std::move(root);
  window->root_entity_ = root_entity;
  window->refresh();
}

std::vector<WindowHandle> App::windows() const {
  std::vector<WindowHandle> handles;
  for (const auto& w : windows_) handles.push_back(w->handle());
  return handles;
}

Window* App::find_window(WindowId id) const {
  for (const auto& w : windows_) {
    if (w->id() == id) return w.get();
  }
  return nullptr;
}

std::expected<WindowHandle, Error> App::window_of(EntityId id) const {
  // During an update or after quit the answer is an error even if the window exists.
  if (is_updating() || quitting_) return std::unexpected(Error::no_current_window());
  for (const auto& w : windows_) {
    if (w->root_entity() == id) return w->handle();
  }
  return std::unexpected(Error::no_current_window());
}

Subscription App::on_window_closed(std::function<void(WindowId, App&)> fn) {
  auto alive = std::make_shared<bool>(true);
  closed_callbacks_.emplace_back(alive, std::move(fn));
  return Subscription(alive);
}

// Only records the request; the window is asked in the next flush_effects.
void App::close_requested(WindowId id) { pending_close_.push_back(id); }

void App::window_closed(WindowId id) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [id](const auto& w) { return w->id() == id; });
  if (it == windows_.end()) return;
  // The window leaves the list but lives until this function ends, so callbacks can no longer find
  // it by id although it is not yet destroyed.
  std::unique_ptr<Window> closed = std::move(*it);
  windows_.erase(it);
  std::erase_if(closed_callbacks_, [](const auto& c) { return !*c.first; });
  // Works on a copy, since a callback may register another one; that one is not called for this
  // window.
  auto callbacks = closed_callbacks_;
  for (auto& [alive, fn] : callbacks) {
    if (*alive) update([&](App& app) { fn(id, app); });
  }
}

void App::refresh_windows() {
  for (auto& w : windows_) w->refresh();
}

void App::request_frame() { platform_->wake_main(); }

bool App::has_windows_to_draw() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const auto& w) { return w->needs_draw(); });
}

void App::draw_windows() {
  // Ids are collected first because drawing may open or close windows; each is looked up again
  // before it is drawn.
  std::vector<WindowId> ids;
  for (auto& w : windows_) {
    if (w->needs_draw()) ids.push_back(w->id());
  }
  for (WindowId id : ids) {
    if (Window* w = find_window(id)) w->draw();
  }
}

void App::quit() {
  quitting_ = true;
  platform_->quit();
}

// A frame that ends by itself must be released, or the destructor would destroy it a second time.
void App::adopt_detached(std::coroutine_handle<> frame) { detached_frames_.insert(frame.address()); }
void App::release_detached(std::coroutine_handle<> frame) { detached_frames_.erase(frame.address()); }

}  // namespace ui
