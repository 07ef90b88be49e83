#pragma once

// The desktop's animation setting, read from the freedesktop settings portal over D-Bus (the
// desktop-neutral place where GNOME, KDE and others publish it). Every call carries a short
// timeout, so a stuck bus or portal never holds up the caller.

#include <QDBusConnection>

#include <chrono>

namespace ui::qt {

inline constexpr std::chrono::milliseconds kPortalTimeout{250};

// Whether the portal's "enable-animations" of "org.gnome.desktop.interface" is off. False when
// `bus` is not connected, no portal answers within `timeout`, or the answer is an error or not
// a boolean.
bool portal_requests_reduced_motion(const QDBusConnection& bus,
                                    std::chrono::milliseconds timeout = kPortalTimeout);

}  // namespace ui::qt
