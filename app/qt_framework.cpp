#include "app/qt_framework.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QObject>
#include <QUrl>

#include "app/element_map_hook.h"
#include "app/first_frame_hook.h"
#include "app/quit_guard.h"
#include "app/shell_app.h"
#include "prefs/preferences_saver.h"
#include "ui/application.h"
#include "widgets/icons.h"

namespace sound_app::app {

namespace {

// Hands the addresses of the files that the system asks the application to open (a document
// dropped on the Dock icon, opened from the Finder) to the handler, as percent-encoded URLs.
class FileOpenFilter final : public QObject {
 public:
  explicit FileOpenFilter(std::function<void(std::vector<std::string>)> handler)
      : handler_(std::move(handler)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FileOpen && handler_) {
      const QUrl url = static_cast<QFileOpenEvent*>(event)->url();
      if (!url.isEmpty()) handler_({url.toString(QUrl::FullyEncoded).toStdString()});
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(std::vector<std::string>)> handler_;
};

// Before the loop runs: the files the system sends at launch must not be lost, and the
// quit hooks and the last preferences save finish before the loop ends.
void prepare(ui::App& app, std::function<void(std::vector<std::string>)> open_files) {
  QGuiApplication::setDesktopFileName(QString::fromUtf8(shell::app().bundle_id.data(),
                                                        static_cast<qsizetype>(shell::app().bundle_id.size())));
  ui::set_asset_loader(ui::icon_set_loader());
  auto* filter = new FileOpenFilter(std::move(open_files));
  filter->setParent(qApp);  // deleted with the application
  qApp->installEventFilter(filter);
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, filter, [&app] {
    shell::run_quit_hooks(app);
    shell::prefs::flush_preferences_saves(app);
  });
  install_first_frame_hook(app);
  install_element_map_hook(app);
}

}  // namespace

void QtFramework::set_open_files_handler(std::function<void(std::vector<std::string>)> handler) {
  open_files_ = std::move(handler);
}

void QtFramework::run(std::function<void(ui::App&)> launched) {
  ui::run_application(
      argc_, argv_, [this](ui::App& app) { prepare(app, open_files_); },
      [launched = std::move(launched)](ui::App& app) { launched(app); });
}

}  // namespace sound_app::app
