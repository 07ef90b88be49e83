#pragma once

// The offscreen test harness: a view drawn into an offscreen window at pixel ratio 1 with
// the DejaVu fonts and no hinting, on a fake clock. Tests render a view, run frames until
// none is pending, and read the element tree (ids, texts, bounds, styles) and the pixels.
//
//   ui::test::Harness h;
//   h.render([](ui::ViewContext&) { return ui::div().id("a").size(10).into_any_element(); }, {100, 100});
//   EXPECT_EQ(h.bounds("a").size.width, 10);

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ui/app.h"
#include "ui/clock.h"
#include "ui/frame.h"
#include "ui/test/offscreen.h"
#include "ui/view_context.h"
#include "ui/window.h"

namespace ui::test {

inline WindowOptions sized_options(Size size) {
  WindowOptions options;
  options.size = size;
  return options;
}

// Whether frames stopped being asked for; the message names the ids that kept asking.
struct Idle {
  bool settled = true;
  std::string message;
  explicit operator bool() const { return settled; }
};

struct ComputedStyle {
  const Style& box;
  const TextStyle& text;
};

class Harness {
 public:
  Harness();
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  App& app() { return *app_; }
  FakeClock& clock() { return *clock_; }

  // Opens the harness window (closing one opened before) with `view` as its root and runs
  // until idle.
  Window& render(RootView view, Size size = {800, 600});
  // The same in a window opened with `options` (its title is the harness's).
  Window& render_in(RootView view, WindowOptions options);
  template <typename V>
  Window& render(Entity<V> view, Size size = {800, 600}) {
    open(sized_options(size), [&](const WindowOptions& options) { return app_->open_window(options, view); });
    last_idle_ = run_until_idle();
    return window();
  }
  // Opens the harness window with the root view `build(handle, app)` makes from the window's
  // handle (`App::open_window_with`), runs until idle and gives the root back.
  template <typename Build>
  auto render_with(Build&& build, Size size = {800, 600}) {
    std::optional<std::invoke_result_t<Build&, WindowHandle, App&>> root;
    open(sized_options(size), [&](const WindowOptions& options) {
      auto opened = app_->open_window_with(options, build);
      if (!opened) return std::expected<WindowHandle, Error>(std::unexpected(opened.error()));
      root = *opened;
      return app_->window_of(opened->id());
    });
    last_idle_ = run_until_idle();
    return std::move(*root);
  }
  Window& window();
  // The result of the run_until_idle that `render` made.
  const Idle& render_idle() const { return last_idle_; }

  // Runs posted work, due timers and frames until nothing is pending; background work in
  // flight is waited for. More than 16 frames in a row, each asked for by the one before: not
  // settled.
  Idle run_until_idle();
  // Moves the fake clock, then runs until idle.
  Idle advance(Duration duration);

  const FrameNode* find(std::string_view id) const;
  std::vector<const FrameNode*> find_all(std::string_view id) const;
  const FrameNode* find_path(std::string_view path) const;
  // The texts inside the element, as typed; empty when there is no such element.
  std::string text(std::string_view id) const;
  // The element's border box in window coordinates; zero when there is no such element.
  Bounds bounds(std::string_view id) const;
  std::optional<ComputedStyle> style(std::string_view id) const;
  // The texts of the latest frame that reach (by more than half a pixel) past the content box of
  // the element holding them or of an enclosing element that clips or has a width or height in
  // px, or past the window, each as "<holder's nearest id path>: <text>", followed by " (past
  // <box's nearest id path>)" or " (past the window)" when the box is not the holder. Content
  // may reach past a scrolling axis; hidden texts are passed over, and a text cut with an
  // ellipsis reaches as far as its own box, which may itself reach past an enclosing one. A text
  // cut by an element whose id is in `cut_by_design` (a crowded row that clips what does not
  // fit, say) is passed over too.
  std::vector<std::string> texts_past_their_box(std::span<const std::string> cut_by_design = {}) const;
  // The texts of the latest frame that an ellipsis cuts short, each as typed (hidden ones passed
  // over): what a wider box would show whole. Texts inside an element whose id is in
  // `cut_by_design` are passed over.
  std::vector<std::string> texts_cut_short(std::span<const std::string> cut_by_design = {}) const;
  // Fakes the system's light or dark mode for the window, as its host reports it.
  void set_system_appearance(WindowAppearance appearance);

  // The platform side of the window: its recorded operations, full screen.
  OffscreenWindow& host();

  // Frames the window has drawn.
  std::uint64_t redraw_count() const;

  // A pixel of the latest frame (window logical px = device px).
  Pixel pixel(int x, int y) const;
  bool save_png(const std::string& path) const;

 private:
  template <typename Open>
  void open(WindowOptions options, Open&& open_window);
  std::shared_ptr<FakeClock> clock_;
  OffscreenPlatform* platform_ = nullptr;
  std::unique_ptr<App> app_;
  std::optional<WindowHandle> window_;
  Idle last_idle_;
};

template <typename Open>
void Harness::open(WindowOptions options, Open&& open_window) {
  if (window_) {
    if (Window* w = app_->find_window(window_->id)) w->close();
  }
  options.title = "test";
  auto handle = open_window(options);
  if (!handle) detail::fatal(fmt::format("the harness window could not open: {}", handle.error().message));
  window_ = *handle;
}

}  // namespace ui::test
