/*
 * Asks the portal one blocking question over D-Bus and turns the reply into a yes or no. The newer
 * ReadOne method is tried first and Read only when the portal does not know it, with one time
 * budget covering both. Replies are unwrapped strictly, so an unexpected shape counts as no
 * answer.
 */
#include "ui/qt/settings_portal.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>

#include <optional>

namespace ui::qt {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

QDBusMessage read_animation_setting(const QDBusConnection& bus, const QString& method, int timeout_ms) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
  call << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations");
  return bus.call(call, QDBus::Block, timeout_ms);
}

// The boolean a reply holds inside `wrappings` nested variants, if it holds exactly that.
std::optional<bool> wrapped_bool(const QDBusMessage& reply, int wrappings) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return std::nullopt;
  QVariant value = reply.arguments().front();
  for (int i = 0; i < wrappings; ++i) {
    if (value.metaType() != QMetaType::fromType<QDBusVariant>()) return std::nullopt;
    value = value.value<QDBusVariant>().variant();
  }
  // The type is checked first because toBool would also convert numbers and strings.
  if (value.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
  return value.toBool();
}

}  // namespace

bool portal_requests_reduced_motion(const QDBusConnection& bus, std::chrono::milliseconds timeout) {
  if (!bus.isConnected()) return false;
  // Started before the first call: if ReadOne takes 40 of 250 ms, Read gets at most 210.
  const QDeadlineTimer deadline(timeout);
  const QDBusMessage reply = read_animation_setting(bus, QStringLiteral("ReadOne"), int(timeout.count()));
  std::optional<bool> animations = wrapped_bool(reply, 1);
  // Portals older than ReadOne only have Read, which wraps the value in a second variant.
  if (QDBusError(reply).type() == QDBusError::UnknownMethod) {
    const auto remaining = deadline.remainingTime();
    if (remaining <= 0) return false;
    animations = wrapped_bool(read_animation_setting(bus, QStringLiteral("Read"), int(remaining)), 2);
  }
  // No answer is not the same as animations being off, so only an explicit false requests reduced
  // motion.
  return animations.has_value() && !*animations;
}

}  // namespace ui::qt
