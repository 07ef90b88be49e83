#include "ui/test/harness.h"

#include <algorithm>

#include "ui/input/window_events.h"

namespace ui::test {
namespace {

constexpr int kFrameLimit = 16;

}  // namespace

Harness::Harness() : clock_(std::make_shared<FakeClock>()) {
  auto platform = std::make_unique<OffscreenPlatform>();
  platform_ = platform.get();
  app_ = std::make_unique<App>(std::move(platform), clock_);
}

Harness::~Harness() = default;

Window& Harness::render(RootView view, Size size) { return render_in(std::move(view), sized_options(size)); }

Window& Harness::render_in(RootView view, WindowOptions options) {
  open(std::move(options), [&](const WindowOptions& o) { return app_->open_window(o, std::move(view)); });
  last_idle_ = run_until_idle();
  return window();
}

OffscreenWindow& Harness::host() {
  window();  // a harness without a window is a test's own fault
  return *platform_->last_window();
}

Window& Harness::window() {
  Window* w = window_ ? app_->find_window(window_->id) : nullptr;
  if (!w) detail::fatal("the harness has no window: render a view first");
  return *w;
}

Idle Harness::run_until_idle() {
  int frames = 0;
  for (;;) {
    const bool ran = app_->run_posted();
    app_->run_due_timers();
    if (app_->has_windows_to_draw()) {
      if (frames == kFrameLimit) {
        std::string askers;
        for (const auto& handle : app_->windows()) {
          for (const std::string& id : app_->find_window(handle.id)->frame_requesters()) {
            askers += askers.empty() ? id : ", " + id;
          }
        }
        return {false, fmt::format("frames were still asked for after {} frames by: {}", kFrameLimit,
                                   askers.empty() ? std::string("(unknown)") : askers)};
      }
      app_->draw_windows();
      // Only a frame that the frame before it asked for counts: one that posted work asked for
      // (a background job's report or result) follows that work, not a view that keeps drawing.
      frames = app_->has_windows_to_draw() ? frames + 1 : 0;
      continue;
    }
    if (ran) continue;
    if (app_->background_in_flight() > 0) {
      app_->wait_for_posts();
      continue;
    }
    // Background work posts its result before it counts itself done: a result posted after
    // the queue was last emptied is still waiting.
    if (app_->run_posted()) continue;
    return {};
  }
}

Idle Harness::advance(Duration duration) {
  clock_->advance(duration);
  return run_until_idle();
}

const FrameNode* Harness::find(std::string_view id) const {
  Window* w = window_ ? app_->find_window(window_->id) : nullptr;
  return w && w->frame() ? w->frame()->find(id) : nullptr;
}

std::vector<const FrameNode*> Harness::find_all(std::string_view id) const {
  Window* w = window_ ? app_->find_window(window_->id) : nullptr;
  return w && w->frame() ? w->frame()->find_all(id) : std::vector<const FrameNode*>{};
}

const FrameNode* Harness::find_path(std::string_view path) const {
  Window* w = window_ ? app_->find_window(window_->id) : nullptr;
  return w && w->frame() ? w->frame()->find_path(path) : nullptr;
}

std::string Harness::text(std::string_view id) const {
  const FrameNode* node = find(id);
  if (!node) return {};
  return app_->find_window(window_->id)->frame()->text_content(*node);
}

Bounds Harness::bounds(std::string_view id) const {
  const FrameNode* node = find(id);
  return node ? node->bounds : Bounds{};
}

std::optional<ComputedStyle> Harness::style(std::string_view id) const {
  const FrameNode* node = find(id);
  if (!node) return std::nullopt;
  return ComputedStyle{node->style(), node->text_style};
}

std::uint64_t Harness::redraw_count() const {
  Window* w = window_ ? app_->find_window(window_->id) : nullptr;
  return w ? w->frame_count() : 0;
}

Pixel Harness::pixel(int x, int y) const {
  const OffscreenWindow* shown = platform_->last_window();
  return shown ? shown->pixel(x, y) : Pixel{};
}

bool Harness::save_png(const std::string& path) const {
  const OffscreenWindow* shown = platform_->last_window();
  return shown && shown->save_png(path);
}

namespace {

// The nearest id path at or above the node, "(root)" when none has an id.
std::string named_path(const std::vector<FrameNode>& nodes, int index) {
  while (index >= 0 && nodes[static_cast<std::size_t>(index)].path.empty()) index = nodes[static_cast<std::size_t>(index)].parent;
  return index >= 0 ? nodes[static_cast<std::size_t>(index)].path : "(root)";
}

// The content box of an element: where the texts inside it must stay.
Bounds content_box(const FrameNode& box) {
  const Style& s = box.style();
  const float left = s.border_width.left + s.padding.left;
  const float top = s.border_width.top + s.padding.top;
  return {{box.bounds.origin.x + left, box.bounds.origin.y + top},
          {box.bounds.size.width - left - s.border_width.right - s.padding.right,
           box.bounds.size.height - top - s.border_width.bottom - s.padding.bottom}};
}

bool past(float start, float end, float box_start, float box_end) {
  constexpr float kSlack = 0.5f;
  return start < box_start - kSlack || end > box_end + kSlack;
}

// Where the text draws: its lines, and a text cut with "…" no further than its own box, at whose
// end the cut is made.
Bounds drawn_extent(const FrameNode& text_node) {
  const TextBlock& block = text_node.text();
  float width = block.width;
  if (text_node.text_style.overflow == TextOverflow::Ellipsis) width = std::min(width, text_node.bounds.size.width);
  return {text_node.bounds.origin, {width, block.height}};
}

// The innermost box the text reaches past: its holder, an enclosing element that clips or has a
// width or height in px (a deferred one is clipped by the window only), or the window itself. A
// scrolling axis lets its content reach past it and past every box above it along that axis.
// Answers the node index of the box, -1 for the window.
std::optional<int> box_passed(const std::vector<FrameNode>& nodes, const FrameNode& text_node, Size window) {
  const Bounds text = drawn_extent(text_node);
  bool bound_x = true;
  bool bound_y = true;
  const auto reaches_past = [&](const Bounds& box, bool check_x, bool check_y) {
    return (check_x && past(text.left(), text.right(), box.left(), box.right())) ||
           (check_y && past(text.top(), text.bottom(), box.top(), box.bottom()));
  };
  for (int at = text_node.parent; at >= 0;) {
    const FrameNode& box = nodes[static_cast<std::size_t>(at)];
    const Style& s = box.style();
    const bool holder = at == text_node.parent;
    bound_x = bound_x && s.overflow_x != Overflow::Scroll;
    bound_y = bound_y && s.overflow_y != Overflow::Scroll;
    const bool check_x = bound_x && (holder || s.overflow_x != Overflow::Visible || s.width.kind == Length::Kind::Px);
    const bool check_y = bound_y && (holder || s.overflow_y != Overflow::Visible || s.height.kind == Length::Kind::Px);
    if (reaches_past(content_box(box), check_x, check_y)) return at;
    at = s.deferred ? -1 : box.parent;
  }
  if (reaches_past({{0, 0}, window}, bound_x, bound_y)) return -1;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> Harness::texts_past_their_box(std::span<const std::string> cut_by_design) const {
  std::vector<std::string> found;
  const Frame* frame = window_ ? app_->find_window(window_->id)->frame() : nullptr;
  if (!frame) return found;
  const std::vector<FrameNode>& nodes = frame->nodes();
  const Size viewport = app_->find_window(window_->id)->viewport_size();
  for (const FrameNode& node : nodes) {
    if (node.kind() != ElementKind::Text || node.hidden || node.parent < 0) continue;
    const std::optional<int> box = box_passed(nodes, node, viewport);
    if (!box) continue;
    if (*box >= 0 && std::ranges::find(cut_by_design, nodes[static_cast<std::size_t>(*box)].id) != cut_by_design.end()) {
      continue;
    }
    std::string finding = named_path(nodes, node.parent) + ": " + frame->text_content(node);
    if (*box < 0) finding += " (past the window)";
    else if (*box != node.parent) finding += " (past " + named_path(nodes, *box) + ")";
    found.push_back(std::move(finding));
  }
  return found;
}

std::vector<std::string> Harness::texts_cut_short(std::span<const std::string> cut_by_design) const {
  std::vector<std::string> found;
  const Frame* frame = window_ ? app_->find_window(window_->id)->frame() : nullptr;
  if (!frame) return found;
  // The lines break at spaces, line ends and after hyphens, which they keep: a text is cut when
  // its lines, without spaces and line ends, are not the text itself.
  const auto without_breaks = [](std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
  };
  const std::vector<FrameNode>& nodes = frame->nodes();
  const auto inside_cut_by_design = [&](const FrameNode& node) {
    for (int at = node.parent; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent) {
      if (std::ranges::find(cut_by_design, nodes[static_cast<std::size_t>(at)].id) != cut_by_design.end()) return true;
    }
    return false;
  };
  for (const FrameNode& node : nodes) {
    if (node.kind() != ElementKind::Text || node.hidden || node.text_style.overflow != TextOverflow::Ellipsis) continue;
    if (inside_cut_by_design(node)) continue;
    std::string shown;
    for (const TextLine& line : node.text().lines) shown += line.text();
    if (without_breaks(shown) != without_breaks(node.element->text)) found.push_back(node.element->text);
  }
  return found;
}

void Harness::set_system_appearance(WindowAppearance appearance) {
  host().set_appearance(appearance);
  app_->update([&](App&) { window_appearance_changed(window()); });
  run_until_idle();
}

}  // namespace ui::test
