/*
 * Passes clipboard, URL and folder requests to Qt's desktop classes, and the reduced-motion
 * question to the settings portal. The calls keep no state here, and a missing clipboard reads as
 * empty text and ignores writes.
 */
#include "ui/qt/qt_system_services.h"

#include "ui/qt/settings_portal.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace ui::qt {

std::string QtSystemServices::clipboard_text() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text().toStdString() : std::string();
}

void QtSystemServices::set_clipboard_text(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
}

void QtSystemServices::open_url(const std::string& url) {
  // Strict parsing leaves a malformed URL invalid instead of letting Qt correct it.
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
}

void QtSystemServices::reveal(const std::filesystem::path& path) {
  // A file, or a path that does not exist, opens its parent: /tmp/a.txt opens /tmp.
  open_folder(std::filesystem::is_directory(path) ? path : path.parent_path());
}

void QtSystemServices::open_folder(const std::filesystem::path& folder) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

bool QtSystemServices::reduce_motion_requested() {
  return portal_requests_reduced_motion(QDBusConnection::sessionBus());
}

}  // namespace ui::qt
