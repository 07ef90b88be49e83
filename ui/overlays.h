#pragma once

// The overlays open in a window's frame: popovers and menus, which Escape or a press on none of
// their own elements closes, and transients (tooltips), which hide on any key or press. Kit
// elements register them while the frame is built, inside components too; once the frame is
// built the window resolves them against it, so that an overlay's own elements are always nodes
// of the latest frame.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace ui {

class App;
class Frame;

// Set on an element (`Interactivity::overlay`) to make it one of that open overlay's own.
using OverlayId = std::uint64_t;

class FrameOverlays {
 public:
  struct Overlay {
    std::function<bool(App&)> is_open;
    std::function<void(App&)> close;
  };

  // Forgets the latest frame's overlays; the window calls it before it builds a frame.
  void begin_frame();
  // While the frame is built.
  OverlayId add_open(Overlay overlay);
  void add_transient(std::function<void(App&)> hide);
  // Once the frame is built: each open overlay's own elements are the nodes marked with its id.
  void resolve(const Frame& frame);

  // A press that hit the frame's nodes `hits`: the transients hide, and each open overlay closes
  // unless the press hit one of its own elements or what they hold (a submenu's lifted panel).
  void pressed(const Frame& frame, std::span<const int> hits, App& app) const;
  // A key: the transients hide, and Escape closes the open overlays. Answers whether Escape
  // closed any.
  bool key_down(std::string_view key, App& app) const;

  std::size_t open_count() const { return open_.size(); }
  std::size_t transient_count() const { return transients_.size(); }

 private:
  struct Open {
    Overlay overlay;
    std::vector<int> nodes;
  };
  // Ids count on across frames, so that no mark made for an earlier frame matches.
  OverlayId first_id_ = 0;
  std::vector<Open> open_;  // the overlay with id first_id_ + i at i
  std::vector<std::function<void(App&)>> transients_;
};

}  // namespace ui
