#include "app/qt_framework.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QObject>

#include "base/log.h"
#include "ui/application.h"
#include "ui/element.h"
#include "ui/window.h"
#include "widgets/icons.h"

namespace sound_app::app {

namespace {

// Hands the files that the system asks the application to open (a document
// dropped on the Dock icon, opened from the Finder) to the handler.
class FileOpenFilter final : public QObject {
 public:
  explicit FileOpenFilter(std::function<void(std::vector<std::string>)> handler)
      : handler_(std::move(handler)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FileOpen && handler_) {
      const QString file = static_cast<QFileOpenEvent*>(event)->file();
      if (!file.isEmpty()) {
        handler_({file.toStdString()});
      }
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(std::vector<std::string>)> handler_;
};

}  // namespace

void QtFramework::set_open_files_handler(std::function<void(std::vector<std::string>)> handler) {
  open_files_ = std::move(handler);
}

void QtFramework::run(std::function<void()> launched) {
  ui::run_application(argc_, argv_, [this, launched = std::move(launched)](ui::App& app) {
    app_ = &app;
    ui::set_asset_loader(ui::icon_set_loader());
    auto* filter = new FileOpenFilter(open_files_);
    filter->setParent(qApp);  // deleted with the application
    qApp->installEventFilter(filter);
    window_closed_ = app.on_window_closed([](ui::WindowId, ui::App& closing) { closing.quit(); });
    launched();
  });
  app_ = nullptr;
}

void QtFramework::open_window(std::string_view title) {
  ui::WindowOptions options;
  options.title = std::string(title);
  const auto opened =
      app_->open_window(options, [](ui::ViewContext&) { return ui::AnyElement(ui::div()); });
  if (!opened) {
    ORV_LOG_ERROR("shell::run", "the window could not be opened: {}", opened.error().message);
    app_->quit();
  }
}

}  // namespace sound_app::app
