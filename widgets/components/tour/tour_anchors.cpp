/*
 * Two maps in one application-wide global hold the bounds, and a key moves between them. Recording
 * an element puts its bounds into `entries`; a taking moves a window's entries to `taken`; the
 * next recording pulls the key back out of `taken` and compares old bounds with new. Observers are
 * told when the two differ, or when a key is still in `taken` at the following taking.
 */
#include "widgets/components/tour/tour_anchors.h"

#include <functional>
#include <iterator>

#include "ui/window.h"

namespace ui::components::tour {
namespace {

TourAnchors& registry(App& app) {
  if (!app.has_global<TourAnchors>()) app.set_global(TourAnchors{});
  return app.global<TourAnchors>();
}

void notify_observers(App& app) {
  app.update_global<TourAnchors>([](TourAnchors&, App&) {});
}

std::optional<Bounds> find(const TourAnchors::Entries& entries, const AnchorKey& key) {
  const auto entry = entries.find(key);
  if (entry == entries.end()) return std::nullopt;
  return entry->second;
}

}  // namespace

std::size_t AnchorKeyHash::operator()(const AnchorKey& key) const {
  const std::size_t window = std::hash<WindowId>{}(key.window);
  return window ^ (std::hash<std::string>{}(key.element) + 0x9e3779b97f4a7c15ULL + (window << 6) + (window >> 2));
}

std::optional<Bounds> TourAnchors::bounds_of(std::string_view element_id, WindowId window, App& app) {
  if (!app.has_global<TourAnchors>()) return std::nullopt;
  return find(app.global<TourAnchors>().entries, AnchorKey{window, std::string(element_id)});
}

void TourAnchors::take_window_entries(WindowId window, App& app) {
  if (!app.has_global<TourAnchors>()) return;
  TourAnchors& anchors = app.global<TourAnchors>();
  // Leftovers are erased before the loop below refills `taken`, or entries moved just now would
  // count as gone. An element drawn in frame 1 but not in frame 2 is moved by the taking of frame
  // 2 and reported by that of frame 3.
  const bool gone = std::erase_if(anchors.taken, [&](const auto& entry) { return entry.first.window == window; }) > 0;
  for (auto entry = anchors.entries.begin(); entry != anchors.entries.end();) {
    if (entry->first.window == window) {
      // `entry++` steps on before the node is extracted, because extraction invalidates the
      // iterator to that node.
      anchors.taken.insert(anchors.entries.extract(entry++));
    } else {
      ++entry;
    }
  }
  if (gone) notify_observers(app);
}

void tour_anchor(std::string_view element_id, Bounds bounds, ViewContext& cx) {
  App& app = cx.app();
  TourAnchors& anchors = registry(app);
  AnchorKey key{cx.window().id(), std::string(element_id)};
  std::optional<Bounds> before = find(anchors.entries, key);
  // After a taking the old bounds are here, not in `entries`. Without this look every recording
  // would seem new and notify, and the key would be reported as gone at the next taking.
  if (auto taken = anchors.taken.extract(key)) before = taken.mapped();
  anchors.entries.insert_or_assign(std::move(key), bounds);
  if (before != bounds) notify_observers(app);
}

AnyElement tour_anchor_canvas(std::string element_id) {
  return canvas([id = std::move(element_id)](Bounds bounds, ViewContext& cx) { tour_anchor(id, bounds, cx); },
                [](Bounds, Painter&, ViewContext&) {})
      .absolute()
      .inset(0)
      .into_any_element();
}

}  // namespace ui::components::tour
