/*
 * Holds key bindings in registration order and finds the one that the typed keystrokes select. A
 * binding is normally built by a factory that can fail on bad text, then appended in a batch;
 * matching scans the whole list and ranks candidates by context depth, then by list index. The
 * application's keymap is a global made on first use, and adding through the app also refreshes
 * the windows.
 */
#include "ui/keymap/keymap.h"

#include "ui/app.h"

#include <fmt/format.h>

#include <algorithm>

namespace ui {
namespace {

// ASCII only, with no digit in front: "pane_2" passes, "2pane" and "a-b" do not.
bool is_identifier(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  return std::ranges::all_of(text, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// The depth of the binding's context on the path (deepest occurrence), -1 for a binding without
// one, nullopt when its context is not on the path.
std::optional<int> context_depth(const KeyBinding& binding, std::span<const std::string_view> path) {
  // -1 ranks a binding without a context below one bound to the root, whose depth is 0.
  if (!binding.context()) return -1;
  for (int i = static_cast<int>(path.size()) - 1; i >= 0; --i) {
    if (path[i] == *binding.context()) return i;
  }
  return std::nullopt;
}

}  // namespace

std::expected<KeyBinding, KeymapError> KeyBinding::make(std::string_view keystrokes, const Action& action,
                                                        std::string_view context) {
  auto parsed = parse_keystrokes(keystrokes);
  if (!parsed) return std::unexpected(parsed.error());
  std::optional<std::string> context_name;
  if (!context.empty()) {
    if (!is_identifier(context)) return std::unexpected(KeymapError{fmt::format("bad key context {}", context)});
    context_name = std::string(context);
  }
  return KeyBinding(std::move(*parsed), action.boxed_clone(), std::move(context_name));
}

KeyBinding::KeyBinding(std::vector<Keystroke> keystrokes, std::unique_ptr<Action> action,
                       std::optional<std::string> context)
    : keystrokes_(std::move(keystrokes)), action_(std::move(action)), context_(std::move(context)) {}

// The action has a single owner, so a copy of the binding needs its own clone.
KeyBinding::KeyBinding(const KeyBinding& other)
    : keystrokes_(other.keystrokes_), action_(other.action_->boxed_clone()), context_(other.context_) {}

KeyBinding& KeyBinding::operator=(const KeyBinding& other) {
  // The copy is finished before the move assignment, so a clone that throws leaves this binding
  // unchanged.
  if (this != &other) *this = KeyBinding(other);
  return *this;
}

void Keymap::add(std::vector<KeyBinding> bindings) {
  for (KeyBinding& binding : bindings) bindings_.push_back(std::move(binding));
  ++version_;
}

KeyMatch Keymap::match(std::span<const Keystroke> typed, std::span<const std::string_view> context_path) const {
  struct Rank {
    int depth = -2;
    std::size_t index = 0;
    bool operator<(const Rank& o) const { return depth != o.depth ? depth < o.depth : index < o.index; }
  };
  std::optional<Rank> best_complete;
  std::optional<Rank> best_pending;
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    const KeyBinding& binding = bindings_[i];
    const auto& strokes = binding.keystrokes();
    // The size test comes first because std::equal reads as many strokes as were typed.
    if (strokes.size() < typed.size() || !std::equal(typed.begin(), typed.end(), strokes.begin())) continue;
    const std::optional<int> depth = context_depth(binding, context_path);
    if (!depth) continue;
    const Rank rank{*depth, i};
    std::optional<Rank>& slot = strokes.size() == typed.size() ? best_complete : best_pending;
    // The index grows through the scan, so at equal depth the later binding takes the slot.
    if (!slot || *slot < rank) slot = rank;
  }
  // A longer binding holds back a complete one only if it ranks higher. With "cmd-k" at depth 2
  // and "cmd-k cmd-s" at depth 1, typing cmd-k selects the first at once; with the depths swapped
  // the result is pending.
  if (best_pending && (!best_complete || *best_complete < *best_pending)) return {.pending = true};
  // Points into the vector, so the result must not be kept across a later add.
  if (best_complete) return {.binding = &bindings_[best_complete->index]};
  return {};
}

std::vector<const KeyBinding*> Keymap::bindings_for(const Action& action) const {
  std::vector<const KeyBinding*> found;
  for (const KeyBinding& binding : bindings_) {
    if (binding.action().partial_eq(action)) found.push_back(&binding);
  }
  return found;
}

const KeyBinding* Keymap::display_binding(const Action& action) const {
  const std::vector<const KeyBinding*> found = bindings_for(action);
  if (found.empty()) return nullptr;
  // front() needs at least one keystroke. Bindings from make() have one, since parsing refuses an
  // empty sequence; direct users of the constructor must see to it themselves.
  auto with_command = std::ranges::find_if(
      found, [](const KeyBinding* b) { return b->keystrokes().front().modifiers.command; });
  return with_command != found.end() ? *with_command : found.front();
}

Keymap& keymap(App& app) {
  if (!app.has_global<Keymap>()) app.set_global(Keymap{});
  return app.global<Keymap>();
}

void add_key_bindings(App& app, std::vector<KeyBinding> bindings) {
  keymap(app).add(std::move(bindings));
  app.refresh_windows();
}

}  // namespace ui
