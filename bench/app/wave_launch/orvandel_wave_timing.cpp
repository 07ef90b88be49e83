// The program in its application mode with a hook that only this timing build carries (the
// shipped program has none). The hook watches the main window from the launch and writes to
// standard error, as the wall clock in nanoseconds since the epoch, the moments that
// wave_first_frame.sh times: the first frame painted ("window"), the first that lays out a file
// tab's document area ("document"), and the first in which that area holds the waveform's
// colour ("waveform"); then it ends the program.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QRect>
#include <QTimer>

#include "app/application_mode.h"
#include "app/qt_framework.h"
#include "editor/area/area_colours.h"
#include "platform/standard_streams.h"
#include "shell/current_editor.h"
#include "ui/qt/host_window.h"
#include "ui/window.h"

namespace {

// Fewer pixels of the colour than a single drawn tile holds could be an icon's.
constexpr int kWaveformPixels = 2000;

long long wall_clock_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void report(const char* moment) { std::fprintf(stderr, "%s %lld\n", moment, wall_clock_ns()); }

// The document area of the editor's file tab in window pixels, once a frame has laid it out.
std::optional<QRect> file_area(ui::App& app) {
  const auto editor = shell::current_editor(app);
  if (!editor) return std::nullopt;
  const sound_app::editor::Editor& shown = editor->read(app);
  const auto* tab = shown.tab_in_view();
  if (tab == nullptr || tab->sound_file() == nullptr || !*shown.area_bounds) return std::nullopt;
  const ui::Bounds& bounds = **shown.area_bounds;
  return QRectF(bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height).toAlignedRect();
}

// True when the area, as painted, holds at least kWaveformPixels of the waveform's colour.
bool shows_waveform(QWidget& host, QRect area) {
  const QImage image = host.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb wave = 0xff000000u | (sound_app::editor::kWaveGreenWord & 0xffu) << 16 | (sound_app::editor::kWaveGreenWord & 0xff00u) |
                    (sound_app::editor::kWaveGreenWord >> 16 & 0xffu);
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) count += row[x] == wave;
  }
  return count >= kWaveformPixels;
}

// Notes every painted frame of a host window; a timer looks at what was painted just after.
class FrameWatch final : public QObject {
 public:
  explicit FrameWatch(ui::App& app) : QObject(qApp), app_(app) {
    qApp->installEventFilter(this);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { look(); });
    timer_.start(1);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      if (auto* host = dynamic_cast<ui::qt::HostWidget*>(watched); host && host->window_of()) painted_ = host;
    }
    return false;
  }

 private:
  void look() {
    if (painted_ == nullptr) return;
    QWidget* host = std::exchange(painted_, nullptr);
    if (!window_reported_) {
      window_reported_ = true;
      report("window");
    }
    const std::optional<QRect> area = file_area(app_);
    if (!area) return;
    if (!document_reported_) {
      document_reported_ = true;
      report("document");
    }
    if (!shows_waveform(*host, *area)) return;
    report("waveform");
    timer_.stop();
    QCoreApplication::exit(0);
  }

  ui::App& app_;
  QTimer timer_;
  QWidget* painted_ = nullptr;
  bool window_reported_ = false;
  bool document_reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  namespace app = sound_app::app;
  platform::prepare_standard_streams();
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  app::ApplicationSteps steps = app::program_application_steps();
  steps.launch = [launch = std::move(steps.launch)](app::StartupHandover handover, ui::App& ui_app) {
    new FrameWatch(ui_app);
    launch(std::move(handover), ui_app);
  };
  app::QtFramework framework(argc, argv);
  return app::run_application_mode(arguments, framework, steps);
}
