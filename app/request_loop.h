#pragma once

// A loop of the main thread over a channel's receiving end: every message, in arrival order,
// is handed to `handle` inside an update of the app, one at a time, between other main-thread
// work. The app keeps the receiver (as a global of the loop's type), so the loop lives as long
// as the app and the channel stays open for its senders until then.

#include <functional>
#include <memory>
#include <utility>

#include "base/channel.h"
#include "ui/app.h"

namespace sound_app::app {

template <class Message>
struct RequestLoop {
  std::shared_ptr<base::Receiver<Message>> receiver;
};

// Starts the loop; messages that arrived before it starts are handled first.
template <class Message>
void start_request_loop(ui::App& app, base::Receiver<Message> receiver,
                        std::function<void(Message, ui::App&)> handle) {
  auto kept = std::make_shared<base::Receiver<Message>>(std::move(receiver));
  auto drain = [weak = std::weak_ptr(kept), handle = std::move(handle)](ui::App& app) {
    auto live = weak.lock();
    if (!live) return;
    while (auto message = live->try_receive()) {
      app.update([&](ui::App& updating) { handle(std::move(*message), updating); });
    }
  };
  kept->set_wake_hook([weak_app = app.weak(), drain] {
    if (auto live = weak_app.upgrade()) (*live)->post(drain);
  });
  app.set_global(RequestLoop<Message>{std::move(kept)});
  app.post(drain);
}

}  // namespace sound_app::app
