#pragma once

// Key bindings in key contexts. A binding matches when its context names an element on the path
// from the focused element to the root (a binding without a context always); the deepest context
// wins, then the later registration.

#include "ui/actions/action.h"
#include "ui/keymap/keystroke.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class App;

class KeyBinding {
 public:
  // Parses the keystroke text and the context (empty: none). A context is one identifier;
  // anything else is "bad key context {context}".
  [[nodiscard]] static std::expected<KeyBinding, KeymapError> make(std::string_view keystrokes, const Action& action,
                                                                   std::string_view context);

  KeyBinding(std::vector<Keystroke> keystrokes, std::unique_ptr<Action> action, std::optional<std::string> context);
  KeyBinding(const KeyBinding& other);
  KeyBinding& operator=(const KeyBinding& other);
  KeyBinding(KeyBinding&&) = default;
  KeyBinding& operator=(KeyBinding&&) = default;

  const std::vector<Keystroke>& keystrokes() const { return keystrokes_; }
  const Action& action() const { return *action_; }
  const std::optional<std::string>& context() const { return context_; }

 private:
  std::vector<Keystroke> keystrokes_;
  std::unique_ptr<Action> action_;
  std::optional<std::string> context_;
};

// What the keystrokes typed so far select.
struct KeyMatch {
  // The action of the winning binding, if one is complete.
  const KeyBinding* binding = nullptr;
  // A longer binding of higher precedence begins with the typed keystrokes: wait for more.
  bool pending = false;
};

class Keymap {
 public:
  void add(std::vector<KeyBinding> bindings);

  // `context_path` holds the key contexts from the root to the focused element.
  KeyMatch match(std::span<const Keystroke> typed, std::span<const std::string_view> context_path) const;

  std::vector<const KeyBinding*> bindings_for(const Action& action) const;
  // The binding a menu or tooltip shows: the first with cmd, else the first.
  const KeyBinding* display_binding(const Action& action) const;

  const std::vector<KeyBinding>& bindings() const { return bindings_; }
  // Grows with every batch, so that views can tell a changed keymap.
  std::uint64_t version() const { return version_; }

 private:
  std::vector<KeyBinding> bindings_;
  std::uint64_t version_ = 0;
};

// The application's keymap (an app global, made on first use).
Keymap& keymap(App& app);
// Adds a batch of bindings to the application's keymap and refreshes every window once.
void add_key_bindings(App& app, std::vector<KeyBinding> bindings);

}  // namespace ui
