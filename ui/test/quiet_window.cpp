/*
 * Makes the process's QApplication on Qt's offscreen platform, and leaves one that already exists
 * as it is.
 */
#include "ui/test/quiet_window.h"

#include <QApplication>

namespace ui::test {

void ensure_offscreen_qt() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "orv-offscreen";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

}  // namespace ui::test
