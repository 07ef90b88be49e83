#include "ui/overlays.h"

#include <algorithm>

#include "ui/frame.h"

namespace ui {

void FrameOverlays::begin_frame() {
  first_id_ += open_.size();
  open_.clear();
  transients_.clear();
}

OverlayId FrameOverlays::add_open(Overlay overlay) {
  open_.push_back({std::move(overlay), {}});
  return first_id_ + open_.size() - 1;
}

void FrameOverlays::add_transient(std::function<void(App&)> hide) { transients_.push_back(std::move(hide)); }

void FrameOverlays::resolve(const Frame& frame) {
  if (open_.empty()) return;
  const auto& nodes = frame.nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Interactivity* input = nodes[i].element->interactivity.get();
    if (!input || !input->overlay || *input->overlay < first_id_) continue;
    const OverlayId at = *input->overlay - first_id_;
    if (at < open_.size()) open_[at].nodes.push_back(static_cast<int>(i));
  }
}

void FrameOverlays::pressed(const Frame& frame, std::span<const int> hits, App& app) const {
  for (const auto& hide : transients_) hide(app);
  const auto& nodes = frame.nodes();
  for (const Open& open : open_) {
    const auto own = [&](int hit) {
      for (int at = hit; at >= 0; at = nodes[at].parent) {
        if (std::ranges::find(open.nodes, at) != open.nodes.end()) return true;
      }
      return false;
    };
    if (!std::ranges::any_of(hits, own)) open.overlay.close(app);
  }
}

bool FrameOverlays::key_down(std::string_view key, App& app) const {
  for (const auto& hide : transients_) hide(app);
  if (key != "escape") return false;
  bool closed = false;
  for (const Open& open : open_) {
    if (!open.overlay.is_open(app)) continue;
    open.overlay.close(app);
    closed = true;
  }
  return closed;
}

}  // namespace ui
