/*
 * Runs a window's frame cycle: a refresh asks the app for a frame, and the draw builds the element
 * tree from the root view, runs the canvases' prepaint and presents the result. Entities read and
 * keyed state used are noted on the way; the end of the frame turns these notes into a sorted read
 * list and drops state that went unused. Closing ends with the app destroying the window, so code
 * that may lead there must not touch members afterwards.
 */
#include "ui/window.h"

#include <algorithm>
#include <iterator>

#include "ui/kit/layers.h"
#include "ui/text_layout.h"
#include "ui/view_context.h"

namespace ui {

Window::Window(App& app, WindowId id, WindowOptions options, RootView root,
               std::optional<EntityId> root_entity)
    : app_(app), id_(id), options_(std::move(options)), root_(std::move(root)), root_entity_(root_entity) {}

Window::~Window() = default;

void Window::set_title(std::string title) {
  title_ = std::move(title);
  if (platform_) platform_->set_title(title_);
}

// These operations need an attached platform window. The getters after them do without one and
// fall back to scale 1, the size from the options, not fullscreen and light.
void Window::activate() { platform_->activate(); }
void Window::minimize() { platform_->minimize(); }
void Window::zoom() { platform_->zoom(); }
void Window::start_system_move() { platform_->start_system_move(); }
void Window::title_bar_double_click(bool may_zoom, bool may_minimize) {
  platform_->title_bar_double_click(may_zoom, may_minimize);
}
float Window::scale_factor() const { return platform_ ? platform_->scale_factor() : 1.0f; }
Size Window::viewport_size() const { return platform_ ? platform_->content_size() : options_.size; }
bool Window::is_fullscreen() const { return platform_ && platform_->is_fullscreen(); }
WindowAppearance Window::appearance() const {
  return platform_ ? platform_->appearance() : WindowAppearance::Light;
}

void Window::refresh() {
  if (drawing_) {
    std::string who;
    if (prepainting_) {
      // The nearest element with an id names the asker.
      const FrameNode* node = prepainting_;
      while (node && node->id.empty()) {
        node = node->parent >= 0 ? &frame_->nodes()[node->parent] : nullptr;
      }
      who = node ? node->path : std::string("(unnamed)");
    } else {
      who = build_state_.key_prefix.empty() ? std::string("(root)") : build_state_.key_prefix;
    }
    if (std::find(frame_requesters_.begin(), frame_requesters_.end(), who) == frame_requesters_.end()) {
      frame_requesters_.push_back(who);
    }
  }
  // One request is enough until the next draw. That draw clears the flag before it builds
  // anything, so a refresh made while drawing asks for one further frame.
  if (!needs_draw_) {
    needs_draw_ = true;
    app_.request_frame();
  }
}

const TextStyle& Window::text_style() const {
  static const TextStyle fallback;
  if (prepainting_) return prepainting_->text_style;
  if (build_state_.text_style) return *build_state_.text_style;
  return fallback;
}

// The user list is looked up under the key without a suffix. If two components ask for `/list/row`
// in one frame, the first gets `/list/row` and the second `/list/row#2`; the first asking again
// gets `/list/row` again. State thus stays with its component only while the siblings ask in the
// same order.
const std::string& Window::keyed_key(const ElementId& id) {
  keyed_key_ = build_state_.key_prefix;
  keyed_key_ += '/';
  id.append_text(keyed_key_);
  // Siblings drawn with one id are kept apart by their order.
  KeyedUsers& users = keyed_users_[keyed_key_];
  if (users.generation != keyed_generation_) {
    users.generation = keyed_generation_;
    users.components.clear();
  }
  std::vector<std::uint64_t>& components = users.components;
  auto at = std::find(components.begin(), components.end(), build_state_.component);
  if (at == components.end()) {
    components.push_back(build_state_.component);
    at = components.end() - 1;
  }
  const auto order = at - components.begin();
  if (order > 0) fmt::format_to(std::back_inserter(keyed_key_), "#{}", order + 1);
  return keyed_key_;
}

void Window::draw() {
  needs_draw_ = false;
  drawing_ = true;
  frame_requesters_.clear();
  drawing_reads_.clear();
  // Must run before the generation moves on: a key last used in generation 5 survives the draw
  // that starts 6 and goes at the start of the one after.
  std::erase_if(keyed_users_, [this](const auto& entry) { return entry.second.generation != keyed_generation_; });
  ++keyed_generation_;
  // Locals, because the update below may destroy this window and its members with it.
  App& owner = app_;
  const WindowId id = id_;
  Window* previous = owner.drawing_window();
  owner.set_drawing_window(this);
  owner.update([&](App& app) {
    overlays_.begin_frame();
    ViewContext cx(*this, app);
    Frame::Inputs inputs{viewport_size(), &app.platform().text_measurer(), rem_size(), this, &app,
                         [&cx](AnyElement content) { return kit::window_layers(std::move(content), cx); }};
    frame_ = Frame::build(root_(cx), inputs);
    overlays_.resolve(*frame_);
    for (const FrameNode& node : frame_->nodes()) {
      if (node.kind() != ElementKind::Canvas || !node.element->prepaint) continue;
      // `refresh` and `text_style` look at this node while the prepaint runs; `refresh` also
      // climbs its parents through `frame_`, which is why the frame is stored first.
      prepainting_ = &node;
      node.element->prepaint(node.bounds, cx);
    }
    prepainting_ = nullptr;
  });
  owner.set_drawing_window(previous);
  // Work deferred during the drawing ran as its update ended and may have closed this window.
  if (owner.find_window(id) == nullptr) return;
  drawing_ = false;
  ++frame_count_;
  // `read_in_last_frame` searches `reads_` by bisection, which needs it sorted.
  std::sort(drawing_reads_.begin(), drawing_reads_.end());
  drawing_reads_.erase(std::unique(drawing_reads_.begin(), drawing_reads_.end()), drawing_reads_.end());
  reads_.swap(drawing_reads_);
  drawing_reads_.clear();
  // A use stamps its slot with the count plus one. With 4 frames finished, slots used in this draw
  // carry 5, the count is now 5, and those still at 4 are released.
  std::erase_if(keyed_, [this](const auto& entry) { return entry.second.frame < frame_count_; });
  if (platform_) platform_->present();
}

int Window::content_node() const {
  if (!frame_ || frame_->nodes().front().children.empty()) return 0;
  return frame_->nodes().front().children.front();
}

bool Window::read_in_last_frame(EntityId id) const {
  if (std::binary_search(reads_.begin(), reads_.end(), id)) return true;
  // During a draw the reads so far count too; they are not sorted yet, hence the linear search.
  return drawing_ && std::find(drawing_reads_.begin(), drawing_reads_.end(), id) != drawing_reads_.end();
}

void Window::request_close() {
  if (app_.is_updating()) {
    app_.close_requested(id_);
    return;
  }
  ask_and_close();
}

void Window::ask_and_close() {
  if (closing_) return;
  if (should_close_) {
    const bool may_close = app_.update([this](App& app) {
      ViewContext cx(*this, app);
      return should_close_(cx);
    });
    if (!may_close) return;
  }
  close();
}

void Window::close() {
  if (closing_) return;
  // Set before the platform closes, so that a close or close request arriving from there returns
  // at once instead of closing twice.
  closing_ = true;
  if (platform_) platform_->close();
  app_.window_closed(id_);  // destroys this window
}

}  // namespace ui
