#pragma once

// The application context: entities and their updates, app-wide globals with observers,
// deferred calls, the main-thread queue, timers on an injectable clock, and the windows.
// Everything here runs on the main thread unless a function says otherwise.

#include <atomic>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <coroutine>
#include <deque>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ui/clock.h"
#include "ui/element.h"
#include "ui/error.h"
#include "ui/log.h"
#include "ui/platform.h"
#include "ui/type_name.h"

namespace ui {

class App;
class Window;
struct WindowOptions;
using EntityId = std::uint64_t;
using WindowId = std::uint64_t;
using RootView = RenderFn;

// Ends an observation when dropped.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
  Subscription(Subscription&&) = default;
  Subscription& operator=(Subscription&& other) {
    end();
    alive_ = std::move(other.alive_);
    return *this;
  }
  ~Subscription() { end(); }
  // Keeps the observation for as long as the observed thing lives.
  void detach() { alive_.reset(); }

 private:
  void end() {
    if (alive_) *alive_ = false;
    alive_.reset();
  }
  std::shared_ptr<bool> alive_;
};

// Cancels its timer when dropped, unless detached.
class TimerHandle {
 public:
  TimerHandle() = default;
  TimerHandle(App* app, std::uint64_t id) : app_(app), id_(id) {}
  TimerHandle(TimerHandle&& o) noexcept : app_(std::exchange(o.app_, nullptr)), id_(o.id_) {}
  TimerHandle& operator=(TimerHandle&& o) noexcept {
    cancel();
    app_ = std::exchange(o.app_, nullptr);
    id_ = o.id_;
    return *this;
  }
  ~TimerHandle() { cancel(); }
  void cancel();
  void detach() { app_ = nullptr; }

 private:
  App* app_ = nullptr;
  std::uint64_t id_ = 0;
};

namespace detail {

struct EntitySlotBase {
  EntityId id = 0;
  std::string_view type;
  bool updating = false;
  virtual ~EntitySlotBase() = default;
};

template <typename T>
struct EntitySlot final : EntitySlotBase {
  template <typename... A>
  explicit EntitySlot(A&&... args) : value(std::forward<A>(args)...) {}
  T value;
};

struct AppToken {
  App* app;
};

}  // namespace detail

template <typename T>
class Entity;
template <typename T>
class WeakEntity;

template <typename V, typename F>
class ViewListener;

// What an entity's update receives besides the value.
template <typename T>
class Context {
 public:
  Context(App& app, std::shared_ptr<detail::EntitySlot<T>> slot) : app_(app), slot_(std::move(slot)) {}
  App& app() { return app_; }
  // Windows that read the entity in their last frame draw again (once per event-loop turn).
  void notify();
  Entity<T> entity() const;
  WeakEntity<T> weak_entity() const;
  // A callback of the entity's own view: called as any listener or handler is, with the event
  // and its context or the context alone, it runs fn(value, <those arguments>, context) as an
  // update of the entity, and nothing (beyond a debug line) once the entity has gone.
  template <typename F>
  ViewListener<T, std::decay_t<F>> listener(F&& fn) const;

 private:
  App& app_;
  std::shared_ptr<detail::EntitySlot<T>> slot_;
};

// An entity that is a view: it renders with its own context, inside an update of itself.
template <typename V>
concept EntityView = requires(V& view, ViewContext& cx, Context<V>& self) { view.render(cx, self); };

// A strong handle on a value owned by the app; copies share the value.
template <typename T>
class Entity {
 public:
  Entity() = default;
  explicit Entity(std::shared_ptr<detail::EntitySlot<T>> slot) : slot_(std::move(slot)) {}

  EntityId id() const { return slot_->id; }
  // Reading inside a window's frame makes the window draw again when the entity notifies.
  const T& read(App& app) const;
  // Runs fn(value, context); a nested update of the same entity ends the process.
  template <typename F>
  decltype(auto) update(App& app, F&& fn) const;
  WeakEntity<T> downgrade() const;
  // Neither needs `T` complete, so a handle may name a view of a folder above its holder.
  explicit operator bool() const { return static_cast<bool>(slot_); }
  friend bool operator==(const Entity& a, const Entity& b) {
    return static_cast<const void*>(a.slot_.get()) == static_cast<const void*>(b.slot_.get());
  }

 private:
  std::shared_ptr<detail::EntitySlot<T>> slot_;
};

// A weak handle: does not keep the value alive.
template <typename T>
class WeakEntity {
 public:
  WeakEntity() = default;
  explicit WeakEntity(const std::shared_ptr<detail::EntitySlot<T>>& slot)
      : slot_(slot), id_(slot ? slot->id : 0) {}

  EntityId id() const { return id_; }
  // "entity released" once the last strong handle has gone.
  [[nodiscard]] std::expected<Entity<T>, Error> upgrade() const {
    if (auto slot = slot_.lock()) return Entity<T>(std::move(slot));
    return std::unexpected(Error::entity_released());
  }
  template <typename F>
  [[nodiscard]] auto update(App& app, F&& fn) const;

 private:
  std::weak_ptr<detail::EntitySlot<T>> slot_;
  EntityId id_ = 0;
};

// The callable `Context::listener` makes; copies share the function.
template <typename V, typename F>
class ViewListener {
 public:
  ViewListener(WeakEntity<V> view, F fn) : view_(std::move(view)), fn_(std::make_shared<F>(std::move(fn))) {}

  template <typename First, typename... Rest>
    requires std::invocable<F&, V&, First, Rest..., Context<V>&>
  void operator()(First&& first, Rest&&... rest) const {
    App& app = app_of(first, rest...);
    const auto ran = view_.update(app, [&](V& value, Context<V>& cx) {
      (*fn_)(value, std::forward<First>(first), std::forward<Rest>(rest)..., cx);
    });
    if (!ran) detail::log(detail::LogLevel::Debug, fmt::format("a listener of {} found it gone", type_name<V>()));
  }

 private:
  // The context, the last of the arguments, leads to the app.
  template <typename... A>
  static App& app_of(A&... args) {
    return std::get<sizeof...(A) - 1>(std::forward_as_tuple(args...)).app();
  }

  WeakEntity<V> view_;
  std::shared_ptr<F> fn_;
};

// A weak handle on the app, for work that may outlive it.
class WeakApp {
 public:
  WeakApp() = default;
  explicit WeakApp(std::weak_ptr<detail::AppToken> token) : token_(std::move(token)) {}
  // "app was released" once the app has gone.
  [[nodiscard]] std::expected<App*, Error> upgrade() const {
    if (auto t = token_.lock()) return t->app;
    return std::unexpected(Error::app_released());
  }

 private:
  std::weak_ptr<detail::AppToken> token_;
};

struct WindowHandle {
  WindowId id = 0;
  friend bool operator==(const WindowHandle&, const WindowHandle&) = default;
};

// A drag of something inside the application (a clip, a tab), from the window it began in.
struct ActiveDrag {
  WindowId window = 0;
  // The id path of the element the drag began on.
  std::string source;
};

class App {
 public:
  App(std::unique_ptr<Platform> platform, std::shared_ptr<Clock> clock);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  WeakApp weak() const { return WeakApp(token_); }
  Platform& platform() { return *platform_; }
  Duration now() const { return clock_->now(); }

  // Entities.
  template <typename T, typename... A>
  Entity<T> new_entity(A&&... args) {
    auto slot = std::make_shared<detail::EntitySlot<T>>(std::forward<A>(args)...);
    slot->id = ++next_entity_id_;
    slot->type = type_name<T>();
    return Entity<T>(std::move(slot));
  }
  void notify(EntityId id);
  // fn runs after each notify of the entity until it answers false or the subscription drops.
  Subscription observe(EntityId id, std::function<bool(App&)> fn);
  void note_read(EntityId id);

  // Globals: one value per type.
  template <typename T>
  void set_global(T value) {
    globals_[type_key<T>()] = std::make_shared<T>(std::move(value));
    global_changed(type_key<T>());
  }
  template <typename T>
  bool has_global() const { return globals_.contains(type_key<T>()); }
  template <typename T>
  T& global() {
    auto it = globals_.find(type_key<T>());
    if (it == globals_.end()) detail::fatal(fmt::format("no global {}", type_name<T>()));
    return *static_cast<T*>(it->second.get());
  }
  // Runs fn(value, app) inside an update; the global's observers run afterwards.
  template <typename T, typename F>
  decltype(auto) update_global(F&& fn) {
    struct Changed {
      App& app;
      ~Changed() { app.global_changed(type_key<T>()); }
    };
    return update([&](App& app) -> decltype(auto) {
      Changed changed{app};
      return fn(app.global<T>(), app);
    });
  }
  template <typename T>
  Subscription observe_global(std::function<bool(App&)> fn) {
    return add_observer(global_observers_[type_key<T>()], std::move(fn));
  }

  // Updates: effects (notifications, observers, deferred calls) run when the outermost ends.
  template <typename F>
  decltype(auto) update(F&& fn) {
    struct Scope {
      App& app;
      explicit Scope(App& a) : app(a) { ++app.update_depth_; }
      ~Scope() {
        if (--app.update_depth_ == 0) app.flush_effects();
      }
    } scope(*this);
    return fn(*this);
  }
  bool is_updating() const { return update_depth_ > 0; }
  // Runs fn after the current update, or on the next turn of the main queue outside one.
  void defer(std::function<void(App&)> fn);

  // The main-thread queue. `post` may be called from any thread.
  void post(std::function<void(App&)> fn);
  // One turn of the main loop: posted work, due timers, then frames.
  void run_main_queue();
  // Runs the work posted so far; whether there was any.
  bool run_posted();
  // Timers on the app's clock; a timer fires once its deadline has been reached.
  TimerHandle schedule(Duration delay, std::function<void(App&)> fn);
  TimerHandle schedule_repeating(Duration interval, std::function<void(App&)> fn);
  void cancel_timer(std::uint64_t id);
  void run_due_timers();
  std::optional<Duration> next_timer_deadline() const;
  // Background work in flight whose result has not come back to the main thread yet.
  int background_in_flight() const { return background_in_flight_.load(); }
  void run_background(std::function<void()> work);
  // Called by background work once it has posted its result (or given up).
  void background_done();
  // Detached tasks: owned by the app until they finish or the app goes.
  void adopt_detached(std::coroutine_handle<> frame);
  void release_detached(std::coroutine_handle<> frame);
  // Blocks until background work posts to the main queue (for the test harness).
  void wait_for_posts();

  // Windows.
  [[nodiscard]] std::expected<WindowHandle, Error> open_window(const WindowOptions& options, RootView root,
                                                               std::optional<EntityId> root_entity = {});
  // A window whose root view is the entity: it renders as `render(ViewContext&, Context<V>&)`
  // inside an update of its own.
  template <EntityView V>
  [[nodiscard]] std::expected<WindowHandle, Error> open_window(const WindowOptions& options, Entity<V> view) {
    const EntityId id = view.id();
    return open_window(options, entity_root(std::move(view)), id);
  }
  // Opens a window, then makes its root view with `build(handle, app)`, inside an update, from
  // the new window's handle: for a root that needs its window from the start.
  template <typename Build>
  [[nodiscard]] auto open_window_with(const WindowOptions& options, Build&& build)
      -> std::expected<std::invoke_result_t<Build&, WindowHandle, App&>, Error> {
    auto opened = open_window(options, [](ViewContext&) { return AnyElement(); });
    if (!opened) return std::unexpected(opened.error());
    auto view = update([&](App& app) { return build(*opened, app); });
    set_window_root(*opened, entity_root(view), view.id());
    return view;
  }
  std::vector<WindowHandle> windows() const;
  Window* find_window(WindowId id) const;
  // Runs fn(window, app) inside an update; "window not found" when the window has gone,
  // "app is quitting" once the app quits.
  template <typename F>
  [[nodiscard]] auto update_window(WindowHandle handle, F&& fn) {
    using R = decltype(fn(std::declval<Window&>(), *this));
    if (quitting_) return std::expected<R, Error>(std::unexpected(Error::app_quitting()));
    Window* w = find_window(handle.id);
    if (!w) return std::expected<R, Error>(std::unexpected(Error::window_not_found()));
    if constexpr (std::is_void_v<R>) {
      update([&](App& app) { fn(*w, app); });
      return std::expected<R, Error>();
    } else {
      return std::expected<R, Error>(update([&](App& app) { return fn(*w, app); }));
    }
  }
  // The window whose root view is the entity: "entity has no current window" when the app is
  // inside another update, quitting, or shows the entity in no window.
  [[nodiscard]] std::expected<WindowHandle, Error> window_of(EntityId id) const;
  Subscription on_window_closed(std::function<void(WindowId, App&)> fn);
  void refresh_windows();
  // Has the main thread draw the windows that asked for a frame.
  void request_frame();
  // Draws every window that asked for a frame.
  void draw_windows();
  bool has_windows_to_draw() const;
  // Called by a window's host when the window goes away.
  void window_closed(WindowId id);

  void quit();
  bool is_quitting() const { return quitting_; }

  // The one in-app drag in progress, if any.
  const std::optional<ActiveDrag>& active_drag() const { return active_drag_; }
  void start_drag(ActiveDrag drag) { active_drag_ = std::move(drag); }
  // Ends the drag in progress; whether there was one.
  bool stop_active_drag() { return std::exchange(active_drag_, std::nullopt).has_value(); }

  // The window whose frame is being built, if any.
  Window* drawing_window() const { return drawing_window_; }
  void set_drawing_window(Window* w) { drawing_window_ = w; }

 private:
  struct Observer {
    std::shared_ptr<bool> alive;
    std::function<bool(App&)> fn;
  };
  struct Timer {
    Duration deadline;
    Duration interval;  // zero: one-shot
    std::function<void(App&)> fn;
  };

  template <EntityView V>
  RootView entity_root(Entity<V> view) {
    // The window's app is this one.
    return [this, view = std::move(view)](ViewContext& cx) -> AnyElement {
      return AnyElement(view.update(*this, [&](V& v, Context<V>& self) { return v.render(cx, self); }));
    };
  }
  void set_window_root(WindowHandle window, RootView root, EntityId root_entity);
  Subscription add_observer(std::vector<Observer>& list, std::function<bool(App&)> fn);
  void run_observers(std::vector<Observer>& list);
  void global_changed(const void* key);
  void flush_effects();
  void schedule_wake();
  void close_requested(WindowId id);
  friend class Window;

  std::unique_ptr<Platform> platform_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<detail::AppToken> token_;
  EntityId next_entity_id_ = 0;
  int update_depth_ = 0;
  bool flushing_ = false;
  bool quitting_ = false;
  std::vector<EntityId> pending_notifies_;
  std::unordered_map<EntityId, std::vector<Observer>> entity_observers_;
  std::unordered_map<const void*, std::shared_ptr<void>> globals_;
  std::unordered_map<const void*, std::vector<Observer>> global_observers_;
  std::vector<const void*> pending_globals_;
  std::vector<std::function<void(App&)>> deferred_;
  std::vector<WindowId> pending_close_;

  mutable std::mutex queue_mutex_;
  std::condition_variable queue_signal_;
  std::deque<std::function<void(App&)>> queue_;
  std::atomic<int> background_in_flight_{0};

  std::uint64_t next_timer_id_ = 0;
  std::map<std::uint64_t, Timer> timers_;

  WindowId next_window_id_ = 0;
  std::vector<std::unique_ptr<Window>> windows_;
  std::vector<std::pair<std::shared_ptr<bool>, std::function<void(WindowId, App&)>>> closed_callbacks_;
  Window* drawing_window_ = nullptr;
  std::unordered_set<void*> detached_frames_;
  std::optional<ActiveDrag> active_drag_;
};

// Template bodies.

template <typename T>
void Context<T>::notify() { app_.notify(slot_->id); }
template <typename T>
Entity<T> Context<T>::entity() const { return Entity<T>(slot_); }
template <typename T>
WeakEntity<T> Context<T>::weak_entity() const { return WeakEntity<T>(slot_); }
template <typename T>
template <typename F>
ViewListener<T, std::decay_t<F>> Context<T>::listener(F&& fn) const {
  return ViewListener<T, std::decay_t<F>>(weak_entity(), std::forward<F>(fn));
}

template <typename T>
const T& Entity<T>::read(App& app) const {
  app.note_read(slot_->id);
  return slot_->value;
}

template <typename T>
template <typename F>
decltype(auto) Entity<T>::update(App& app, F&& fn) const {
  if (slot_->updating) detail::fatal(fmt::format("{} is already being updated", slot_->type));
  return app.update([&](App& a) -> decltype(auto) {
    struct Lease {
      detail::EntitySlotBase& slot;
      ~Lease() { slot.updating = false; }
    } lease{*slot_};
    slot_->updating = true;
    a.note_read(slot_->id);
    Context<T> cx(a, slot_);
    return fn(slot_->value, cx);
  });
}

template <typename T>
WeakEntity<T> Entity<T>::downgrade() const { return WeakEntity<T>(slot_); }

template <typename T>
template <typename F>
auto WeakEntity<T>::update(App& app, F&& fn) const {
  using R = decltype(fn(std::declval<T&>(), std::declval<Context<T>&>()));
  auto strong = upgrade();
  if (!strong) return std::expected<R, Error>(std::unexpected(strong.error()));
  if constexpr (std::is_void_v<R>) {
    strong->update(app, std::forward<F>(fn));
    return std::expected<R, Error>();
  } else {
    return std::expected<R, Error>(strong->update(app, std::forward<F>(fn)));
  }
}

}  // namespace ui
