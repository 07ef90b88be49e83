#pragma once

// The native line edits that show a window's text inputs: one QLineEdit per text input of the
// latest frame, over the input's content box in its text style, masked to what its clipping
// ancestors leave visible. One not drawn, fully clipped or covered by something drawn over it
// (a popover, a dialog) is hidden. The window's own dispatch keeps the keys and the pointer: the
// line edits only show the text and the caret.

#include <QPointer>
#include <QLineEdit>
#include <map>
#include <string>
#include <string_view>

#include "ui/window.h"

namespace ui::qt {

class NativeTextFields {
 public:
  explicit NativeTextFields(QWidget* host) : host_(host) {}
  NativeTextFields(const NativeTextFields&) = delete;
  NativeTextFields& operator=(const NativeTextFields&) = delete;

  // `top` is where the window's content starts in the host (below a menu bar).
  void sync(const Window& window, int top = 0);
  // The line edit shown for the element with this id path; null when there is none.
  const QLineEdit* shown(std::string_view path) const;

 private:
  QWidget* host_;
  std::map<std::string, QPointer<QLineEdit>, std::less<>> fields_;
};

}  // namespace ui::qt
