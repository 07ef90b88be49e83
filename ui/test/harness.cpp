#include "ui/test/harness.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include "ui/input/window_events.h"
#include "ui/qt/fonts.h"
#include "ui/qt/paint.h"
#include "ui/test/quiet_window.h"

namespace ui::test {
namespace {

constexpr int kFrameLimit = 16;

// A window that paints every frame into an image at pixel ratio 1.
class OffscreenWindow final : public QuietWindow {
 public:
  OffscreenWindow(Window& window, Size size) : QuietWindow(size), window_(window) {}
  void present() override {
    image_ = QImage(static_cast<int>(size().width), static_cast<int>(size().height), QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::transparent);
    QPainter painter(&image_);
    if (window_.frame()) qt::paint_frame(*window_.frame(), painter, &window_, &window_.app());
  }
  const QImage& image() const { return image_; }

 private:
  Window& window_;
  QImage image_;
};

}  // namespace

struct Harness::Offscreen final : Platform {
  std::expected<std::unique_ptr<PlatformWindow>, Error> open_window(Window& window,
                                                                    const WindowOptions& options) override {
    auto w = std::make_unique<OffscreenWindow>(window, options.size);
    last = w.get();
    return w;
  }
  void wake_main() override {}
  void wake_at(Duration) override {}
  void run_background(std::function<void()> work) override { QThreadPool::globalInstance()->start(std::move(work)); }
  TextMeasurer& text_measurer() override { return measurer; }
  void quit() override {}

  qt::QtTextMeasurer measurer;
  OffscreenWindow* last = nullptr;
};

Harness::Harness() : clock_(std::make_shared<FakeClock>()) {
  ensure_offscreen_qt();
  auto platform = std::make_unique<Offscreen>();
  platform_ = platform.get();
  app_ = std::make_unique<App>(std::move(platform), clock_);
}

Harness::~Harness() = default;

Window& Harness::render(RootView view, Size size) {
  open(size, [&](const WindowOptions& options) { return app_->open_window(options, std::move(view)); });
  last_idle_ = run_until_idle();
  return window();
}

Window& Harness::window() {
  Window* w = window_ ? app_->find_window(window_->id) : nullptr;
  if (!w) detail::fatal("the harness has no window: render a view first");
  return *w;
}

Idle Harness::run_until_idle() {
  int frames = 0;
  for (;;) {
    const bool ran = app_->run_posted();
    app_->run_due_timers();
    if (app_->has_windows_to_draw()) {
      if (frames == kFrameLimit) {
        std::string askers;
        for (const auto& handle : app_->windows()) {
          for (const std::string& id : app_->find_window(handle.id)->frame_requesters()) {
            askers += askers.empty() ? id : ", " + id;
          }
        }
        return {false, fmt::format("frames were still asked for after {} frames by: {}", kFrameLimit,
                                   askers.empty() ? std::string("(unknown)") : askers)};
      }
      app_->draw_windows();
      ++frames;
      continue;
    }
    if (ran) continue;
    if (app_->background_in_flight() > 0) {
      app_->wait_for_posts();
      continue;
    }
    return {};
  }
}

Idle Harness::advance(Duration duration) {
  clock_->advance(duration);
  return run_until_idle();
}

const FrameNode* Harness::find(std::string_view id) const {
  Window* w = window_ ? app_->find_window(window_->id) : nullptr;
  return w && w->frame() ? w->frame()->find(id) : nullptr;
}

std::vector<const FrameNode*> Harness::find_all(std::string_view id) const {
  Window* w = window_ ? app_->find_window(window_->id) : nullptr;
  return w && w->frame() ? w->frame()->find_all(id) : std::vector<const FrameNode*>{};
}

const FrameNode* Harness::find_path(std::string_view path) const {
  Window* w = window_ ? app_->find_window(window_->id) : nullptr;
  return w && w->frame() ? w->frame()->find_path(path) : nullptr;
}

std::string Harness::text(std::string_view id) const {
  const FrameNode* node = find(id);
  if (!node) return {};
  return app_->find_window(window_->id)->frame()->text_content(*node);
}

Bounds Harness::bounds(std::string_view id) const {
  const FrameNode* node = find(id);
  return node ? node->bounds : Bounds{};
}

std::optional<ComputedStyle> Harness::style(std::string_view id) const {
  const FrameNode* node = find(id);
  if (!node) return std::nullopt;
  return ComputedStyle{node->style(), node->text_style};
}

std::uint64_t Harness::redraw_count() const {
  Window* w = window_ ? app_->find_window(window_->id) : nullptr;
  return w ? w->frame_count() : 0;
}

Pixel Harness::pixel(int x, int y) const {
  const QImage& image = static_cast<const OffscreenWindow*>(platform_->last)->image();
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return {};
  const QColor c = image.pixelColor(x, y);
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue()), static_cast<std::uint8_t>(c.alpha())};
}

bool Harness::save_png(const std::string& path) const {
  return platform_->last && platform_->last->image().save(QString::fromStdString(path), "PNG");
}

void Harness::set_system_appearance(WindowAppearance appearance) {
  platform_->last->set_appearance(appearance);
  app_->update([&](App&) { window_appearance_changed(window()); });
  run_until_idle();
}

}  // namespace ui::test
