#include "ui/qt/settings_portal.h"

#include "base/testing/peer_tool.h"
#include "ui/qt/qt_system_services.h"
#include "ui/test/harness.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>

namespace ui::qt {
namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// How the fake portal answers a request for the animation setting.
enum class Answer {
  AnimationsOn,
  AnimationsOff,
  ReadOnlyAnimationsOn,   // an older portal: ReadOne is unknown, Read wraps the value twice
  ReadOnlyAnimationsOff,
  Error,
  Text,
  Never,
};

// A settings portal served on its own connection from its own thread, so the blocking call
// under test is answered while the calling thread waits.
class FakeSettingsPortal final : public QDBusVirtualObject {
 public:
  std::atomic<Answer> answer = Answer::AnimationsOn;

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QList<QVariant> args = message.arguments();
    const bool asks_for_animations = message.interface() == "org.freedesktop.portal.Settings" && args.size() == 2 &&
                                     args[0] == "org.gnome.desktop.interface" && args[1] == "enable-animations";
    const bool read_one = message.member() == "ReadOne";
    if (!read_one && message.member() != "Read") return false;
    const Answer a = answer;
    if (a == Answer::Never) return true;
    const bool read_only = a == Answer::ReadOnlyAnimationsOn || a == Answer::ReadOnlyAnimationsOff;
    if (read_one && read_only) {
      connection.send(message.createErrorReply(QDBusError::UnknownMethod, "no method ReadOne"));
    } else if (!asks_for_animations || a == Answer::Error) {
      connection.send(message.createErrorReply("org.freedesktop.portal.Error.NotFound", "setting not found"));
    } else {
      const bool on = a == Answer::AnimationsOn || a == Answer::ReadOnlyAnimationsOn;
      QVariant value = a == Answer::Text ? QVariant(QStringLiteral("false")) : QVariant(on);
      if (!read_one) value = QVariant::fromValue(QDBusVariant(value));
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
    }
    return true;
  }
};

// A private session bus daemon, stopped when the test ends.
class PrivateBus {
 public:
  PrivateBus() {
    daemon_.setProgram("dbus-daemon");
    daemon_.setArguments({"--session", "--nofork", "--print-address"});
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start();
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10'000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished();
  }
  const QString& address() const { return address_; }

 private:
  QProcess daemon_;
  QString address_;
};

TEST(ReduceMotionRequested, FollowsTheSettingsPortalAndIsOffWhenItCannotBeRead) {
  ORV_REQUIRE_PEER_TOOL("dbus-daemon");
  test::Harness harness;  // the Qt application the D-Bus module needs
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty());
  // The session bus connection is made on first use, after this.
  ASSERT_EQ(::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8().constData(), 1), 0);

  QThread portal_thread;
  FakeSettingsPortal portal;
  portal.moveToThread(&portal_thread);
  portal_thread.start();
  QDBusConnection portal_bus = QDBusConnection::connectToBus(bus.address(), "fake-portal");
  ASSERT_TRUE(portal_bus.isConnected());
  ASSERT_TRUE(portal_bus.registerVirtualObject(kPortalPath, &portal));

  struct Case {
    const char* name;
    bool portal_present;
    Answer answer;
    bool requested;
  };
  const Case cases[] = {
      {"animations off", true, Answer::AnimationsOff, true},
      {"animations on", true, Answer::AnimationsOn, false},
      {"no portal", false, Answer::AnimationsOff, false},
      {"an error", true, Answer::Error, false},
      {"a text", true, Answer::Text, false},
      {"Read only, animations off", true, Answer::ReadOnlyAnimationsOff, true},
      {"Read only, animations on", true, Answer::ReadOnlyAnimationsOn, false},
      {"no answer", true, Answer::Never, false},
  };
  QtSystemServices services;
  for (const Case& c : cases) {
    portal.answer = c.answer;
    if (c.portal_present) {
      ASSERT_TRUE(portal_bus.registerService(kPortalService)) << c.name;
    } else {
      portal_bus.unregisterService(kPortalService);
    }
    EXPECT_EQ(services.reduce_motion_requested(), c.requested) << c.name;
  }

  portal_bus.unregisterObject(kPortalPath);
  QDBusConnection::disconnectFromBus("fake-portal");
  portal_thread.quit();
  portal_thread.wait();
}

TEST(ReduceMotionRequested, IsOffWithoutABus) {
  test::Harness harness;
  const QDBusConnection absent = QDBusConnection::connectToBus("unix:path=/nonexistent/orv-bus", "absent-bus");
  EXPECT_FALSE(portal_requests_reduced_motion(absent));
  QDBusConnection::disconnectFromBus("absent-bus");
}

}  // namespace
}  // namespace ui::qt
