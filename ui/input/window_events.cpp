/*
 * Keeps the app's appearance setting and each window's observers in one app global, created on
 * first use. A reported change first asks the window to redraw, then runs its observers.
 */
#include "ui/input/window_events.h"

#include "ui/view_context.h"
#include "ui/window.h"

#include <unordered_map>

namespace ui {
namespace {

template <typename Fn>
struct Observers {
  // The flag is shared with the subscription handed out; an entry whose flag is false is skipped
  // and later erased.
  struct Entry {
    std::shared_ptr<bool> alive;
    Fn fn;
  };
  std::vector<Entry> entries;

  Subscription add(Fn fn) {
    auto alive = std::make_shared<bool>(true);
    entries.push_back({alive, std::move(fn)});
    return Subscription(alive);
  }
  template <typename... Args>
  void run(Args&&... args) {
    std::erase_if(entries, [](const Entry& e) { return !*e.alive; });
    // Runs over a copy, so an observer may add others while running; those wait for the next
    // change. The flag is checked again because an earlier observer may have ended a later one.
    for (const Entry& entry : std::vector(entries)) {
      if (*entry.alive) entry.fn(args...);
    }
  }
};

struct WindowObservers {
  Observers<std::function<void(ViewContext&)>> appearance;
  Observers<std::function<void(bool, ViewContext&)>> activation;
};

struct WindowEvents {
  AppAppearance appearance = AppAppearance::Follow;
  std::unordered_map<WindowId, WindowObservers> windows;
  Subscription on_closed;
};

WindowEvents& events(App& app) {
  if (!app.has_global<WindowEvents>()) {
    // The global is set before the close handler is registered, as the subscription is stored in
    // it. The handler drops a closed window's observers.
    app.set_global(WindowEvents{});
    app.global<WindowEvents>().on_closed =
        app.on_window_closed([](WindowId id, App& a) { a.global<WindowEvents>().windows.erase(id); });
  }
  return app.global<WindowEvents>();
}

WindowObservers& observers(Window& window) { return events(window.app()).windows[window.id()]; }

}  // namespace

AppAppearance app_appearance(App& app) { return events(app).appearance; }

void set_app_appearance(App& app, AppAppearance appearance) {
  if (events(app).appearance == appearance) return;
  // Stored before the loop, so observers that ask for the effective appearance get the new one.
  events(app).appearance = appearance;
  for (const WindowHandle& handle : app.windows()) {
    if (Window* window = app.find_window(handle.id)) window_appearance_changed(*window);
  }
}

WindowAppearance effective_appearance(Window& window) {
  switch (app_appearance(window.app())) {
    case AppAppearance::Light: return WindowAppearance::Light;
    case AppAppearance::Dark: return WindowAppearance::Dark;
    case AppAppearance::Follow: break;
  }
  // Reached only for Follow: the window's own appearance decides.
  return window.appearance();
}

Subscription observe_window_appearance(Window& window, std::function<void(ViewContext&)> fn) {
  return observers(window).appearance.add(std::move(fn));
}

Subscription observe_window_activation(Window& window, std::function<void(bool, ViewContext&)> fn) {
  return observers(window).activation.add(std::move(fn));
}

void window_appearance_changed(Window& window) {
  window.refresh();
  ViewContext cx(window, window.app());
  observers(window).appearance.run(cx);
}

void window_activation_changed(Window& window, bool active) {
  window.refresh();
  ViewContext cx(window, window.app());
  observers(window).activation.run(active, cx);
}

}  // namespace ui
