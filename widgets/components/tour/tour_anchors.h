#pragma once

// Where the elements a tour step may point at were drawn: one registry for the application,
// keyed by (window, element id). Each such element carries an invisible canvas whose prepaint
// records its bounds (`tour_anchor`); the tour reads them and, at every frame it draws, takes the
// entries of its window out, so that an element that is no longer drawn drops out after a frame.
//
// Observers of the global (`App::observe_global<TourAnchors>`) hear of a change only when an
// element's bounds differ from the frame before or an element is no longer drawn: a window that
// redraws on the news therefore settles.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ui/app.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace ui::components::tour {

struct AnchorKey {
  WindowId window = 0;
  std::string element;
  friend bool operator==(const AnchorKey&, const AnchorKey&) = default;
};

struct AnchorKeyHash {
  std::size_t operator()(const AnchorKey& key) const;
};

struct TourAnchors {
  using Entries = std::unordered_map<AnchorKey, Bounds, AnchorKeyHash>;
  // The bounds, in window coordinates, recorded since the tour last took its window's out.
  Entries entries;
  // The entries taken out, until their element records itself again: what is still here at the
  // next taking was not drawn in between.
  Entries taken;

  // The entry for that key; none without a registry or an entry.
  static std::optional<Bounds> bounds_of(std::string_view element_id, WindowId window, App& app);
  // Takes out every entry of the window (the tour does so at each frame it draws).
  static void take_window_entries(WindowId window, App& app);
};

// The prepaint step of the canvas over an element a tour step may point at: records the bounds
// under (the drawing window, `element_id`), making the registry on first use.
void tour_anchor(std::string_view element_id, Bounds bounds, ViewContext& cx);

// That canvas: it paints nothing and fills its parent's padding box.
AnyElement tour_anchor_canvas(std::string element_id);

}  // namespace ui::components::tour
