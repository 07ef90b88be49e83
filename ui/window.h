#pragma once

// A window of the application: its options and platform operations, the frame loop over its
// root view, keyed element state, and the close check.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/app.h"
#include "ui/element_id.h"
#include "ui/frame.h"
#include "ui/input/window_input.h"
#include "ui/overlays.h"
#include "ui/platform.h"

namespace ui {

struct WindowOptions {
  Size size{1440, 900};
  bool centered = true;
  std::optional<Size> min_size;
  std::string title;
  // A transparent system title bar: the view draws its own (frameless on Linux).
  bool transparent_title_bar = false;
  std::optional<Point> window_buttons_position;
  // What the user may do to the window besides moving it.
  bool resizable = true;
  bool minimizable = true;
};

// A box recorded while painting, for hit testing: the element's id path and the part of its
// bounds that is not clipped away.
struct HitBox {
  std::string path;
  Bounds bounds;
};

class Window {
 public:
  Window(App& app, WindowId id, WindowOptions options, RootView root,
         std::optional<EntityId> root_entity);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowId id() const { return id_; }
  WindowHandle handle() const { return {id_}; }
  App& app() { return app_; }
  const WindowOptions& options() const { return options_; }
  std::optional<EntityId> root_entity() const { return root_entity_; }

  // Platform operations.
  void set_title(std::string title);
  const std::string& title() const { return title_; }
  void activate();
  void minimize();
  void zoom();
  void start_system_move();
  void title_bar_double_click(bool may_zoom, bool may_minimize);
  float scale_factor() const;
  Size viewport_size() const;
  bool is_fullscreen() const;
  WindowAppearance appearance() const;
  float rem_size() const { return 16; }

  // Frames. The root view is drawn inside the kit's window layers (ui/kit/layers.h), which the
  // window puts around it itself.
  // Asks for a new frame; during a frame, the element being prepainted is noted as asking.
  void refresh();
  bool needs_draw() const { return needs_draw_; }
  void draw();
  const Frame* frame() const { return frame_.get(); }
  // The canvas whose prepaint runs now, in `frame()`; none outside a prepaint.
  const FrameNode* prepainting() const { return prepainting_; }
  // The node of the root view's element in the latest frame, inside the window's layers.
  int content_node() const;
  // The overlays open in the latest frame; kit elements add theirs while a frame is built.
  FrameOverlays& overlays() { return overlays_; }
  std::uint64_t frame_count() const { return frame_count_; }
  // Ids of the elements that asked for a frame while the last frame was drawn.
  const std::vector<std::string>& frame_requesters() const { return frame_requesters_; }
  // Whether the last frame, or the one being drawn, read the entity.
  bool read_in_last_frame(EntityId id) const;
  void note_read(EntityId id) { drawing_reads_.push_back(id); }

  // The text style in force where the caller is drawing (render or prepaint).
  const TextStyle& text_style() const;

  // Keyed state, keyed by the enclosing ids and component type paths plus `id`. Made at the
  // first draw, kept while drawn in every frame, released after a finished frame without it.
  template <typename T, typename Init>
  Entity<T> use_keyed_state(const ElementId& id, Init&& init) {
    const std::string& key = keyed_key(id);
    auto it = keyed_.find(key);
    if (it != keyed_.end()) {
      if (it->second.type != type_name<T>()) {
        detail::fatal(fmt::format("keyed state {} holds {}", key, it->second.type));
      }
      it->second.frame = frame_count_ + 1;
      Entity<T> entity = *static_cast<Entity<T>*>(it->second.entity.get());
      note_read(entity.id());
      return entity;
    }
    std::string new_key = key;  // `init` may ask for keyed state of its own
    Entity<T> entity = app_.new_entity<T>(std::forward<Init>(init)());
    keyed_.emplace(std::move(new_key), KeyedSlot{std::make_shared<Entity<T>>(entity), type_name<T>(), frame_count_ + 1});
    note_read(entity.id());
    return entity;
  }
  std::size_t keyed_state_count() const { return keyed_.size(); }

  // Painting records hit boxes here.
  void clear_hit_boxes() { hit_boxes_.clear(); }
  void add_hit_box(HitBox box) { hit_boxes_.push_back(std::move(box)); }
  const std::vector<HitBox>& hit_boxes() const { return hit_boxes_; }

  // Closing. The check answers whether the window may close; a close request that arrives
  // while the app is being updated waits and asks the check after the update.
  void on_should_close(std::function<bool(ViewContext&)> check) { should_close_ = std::move(check); }
  void request_close();
  // Closes without asking.
  void close();

  // Focus and the keys of a sequence typed so far.
  WindowInput& input() { return input_; }
  const WindowInput& input() const { return input_; }

  BuildState& build_state() { return build_state_; }
  PlatformWindow* platform_window() { return platform_.get(); }
  void attach(std::unique_ptr<PlatformWindow> platform) { platform_ = std::move(platform); }

 private:
  struct KeyedSlot {
    std::shared_ptr<void> entity;
    std::string_view type;
    std::uint64_t frame;
  };
  // The window's own string, valid until the next call.
  const std::string& keyed_key(const ElementId& id);
  friend class App;
  void ask_and_close();

  App& app_;
  WindowId id_;
  WindowOptions options_;
  RootView root_;
  std::optional<EntityId> root_entity_;
  std::unique_ptr<PlatformWindow> platform_;
  std::string title_;

  bool needs_draw_ = true;
  bool drawing_ = false;
  std::uint64_t frame_count_ = 0;
  std::unique_ptr<Frame> frame_;
  std::vector<std::string> frame_requesters_;
  std::vector<EntityId> reads_;  // sorted
  std::vector<EntityId> drawing_reads_;
  const FrameNode* prepainting_ = nullptr;
  BuildState build_state_;
  std::unordered_map<std::string, KeyedSlot> keyed_;
  // The components that drew each key since the last frame began, in order; entries stay
  // for a frame after their last use, so that the frames to come reuse them.
  struct KeyedUsers {
    std::uint64_t generation = 0;
    std::vector<std::uint64_t> components;
  };
  std::unordered_map<std::string, KeyedUsers> keyed_users_;
  std::uint64_t keyed_generation_ = 0;
  std::string keyed_key_;
  std::vector<HitBox> hit_boxes_;
  FrameOverlays overlays_;
  WindowInput input_;
  std::function<bool(ViewContext&)> should_close_;
  bool closing_ = false;
};

}  // namespace ui
