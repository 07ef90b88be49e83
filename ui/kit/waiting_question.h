#pragma once

// A question that waits for the user in a window's dialog, and the delivery of an answer given
// for the user (AI Connect answers 2 when its session turns off and 3 when a question times out).

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/app.h"
#include "ui/kit/layers.h"

namespace ui::kit {

struct WaitingQuestion {
  WindowHandle window;
  DialogHandle dialog;
  // Puts the answer code on the channel of whoever waits, without waiting; false when the
  // channel is full or nobody listens any more.
  std::function<bool(std::uint8_t)> try_send;
  // The question's owner; the dialog stays when it is gone.
  std::weak_ptr<const void> owner;
};

// Delivers `code`; once delivered and while the owner lives, closes the question's dialog inside
// an update of its window. An answer that cannot be delivered leaves the dialog as it is.
void update_window(const WaitingQuestion& question, std::uint8_t code, App& app);

}  // namespace ui::kit
