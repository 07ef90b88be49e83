#pragma once

// Actions: small immutable values named "namespace::Action" that key bindings, menus and views
// raise and that listeners receive by type.

#include "base/json/value.h"
#include "ui/type_name.h"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Two actions are of the same kind exactly when their type identities are equal.
using ActionTypeId = const void*;

struct ActionError {
  std::string message;
};

class Action {
 public:
  virtual ~Action() = default;
  virtual ActionTypeId type_id() const = 0;
  virtual std::unique_ptr<Action> boxed_clone() const = 0;
  // True only for an action of the same type (and, for actions with data, the same data).
  virtual bool partial_eq(const Action& other) const = 0;
  virtual std::string_view name() const = 0;

  template <typename A>
  const A* as() const {
    return type_id() == type_key<A>() ? static_cast<const A*>(this) : nullptr;
  }
};

using ActionBuilder = std::expected<std::unique_ptr<Action>, ActionError> (*)(const base::json::Value&);

// What the registry knows about one action type.
struct ActionRegistration {
  std::string_view name;
  ActionTypeId type_id = nullptr;
  ActionBuilder build = nullptr;
  std::optional<base::json::Value> (*json_schema)() = nullptr;
  std::vector<std::string_view> deprecated_aliases;
  std::optional<std::string_view> deprecation_message;
  std::optional<std::string_view> documentation;
};

inline std::optional<base::json::Value> no_json_schema() { return std::nullopt; }

// The registration of action type `A`: its name, its builder, and its documentation when the
// type declares one with `static constexpr std::string_view kDocumentation`.
template <typename A>
ActionRegistration registration_of(ActionBuilder build) {
  std::optional<std::string_view> documentation;
  if constexpr (requires { A::kDocumentation; }) documentation = A::kDocumentation;
  return {.name = A::kName,
          .type_id = type_key<A>(),
          .build = build,
          .json_schema = no_json_schema,
          .deprecated_aliases = {},
          .deprecation_message = std::nullopt,
          .documentation = documentation};
}

// An action without data: every value of the type is equal, and it builds from any JSON.
// `Derived` names itself with `static constexpr std::string_view kName` (and may document itself,
// see registration_of).
template <typename Derived>
class UnitAction : public Action {
 public:
  ActionTypeId type_id() const override { return type_key<Derived>(); }
  std::unique_ptr<Action> boxed_clone() const override { return std::make_unique<Derived>(); }
  bool partial_eq(const Action& other) const override { return other.type_id() == type_id(); }
  std::string_view name() const override { return Derived::kName; }

  static ActionRegistration registration() {
    return registration_of<Derived>(
        [](const base::json::Value&) -> std::expected<std::unique_ptr<Action>, ActionError> {
          return std::make_unique<Derived>();
        });
  }
};

// An action carrying one value that compares with ==. It cannot be built from JSON: only code
// that constructs it can raise it.
template <typename Derived, typename Payload>
class PayloadAction : public Action {
 public:
  explicit PayloadAction(Payload payload) : payload_(payload) {}
  Payload payload() const { return payload_; }

  ActionTypeId type_id() const override { return type_key<Derived>(); }
  std::unique_ptr<Action> boxed_clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  bool partial_eq(const Action& other) const override {
    const Derived* same = other.as<Derived>();
    return same != nullptr && same->payload() == payload_;
  }
  std::string_view name() const override { return Derived::kName; }

  static ActionRegistration registration() {
    return registration_of<Derived>(
        [](const base::json::Value&) -> std::expected<std::unique_ptr<Action>, ActionError> {
          return std::unexpected(ActionError{std::string(Derived::kName) + " cannot be built from JSON"});
        });
  }

 private:
  Payload payload_;
};

// The process-wide inventory that load-time registrations fill before main runs. Each entry is
// the function that makes the registration record.
using ActionRegistrationFn = ActionRegistration (*)();
void add_to_action_inventory(ActionRegistrationFn fn);
const std::vector<ActionRegistrationFn>& action_inventory();

// One load-time registration, defined as a static object with `[[gnu::init_priority(...)]]`
// from the type's `registration`; the order of the inventory follows the priorities: the
// application's editor actions, then the framework's own, then the application-wide ones.
struct ActionInventoryEntry {
  explicit ActionInventoryEntry(ActionRegistrationFn fn) { add_to_action_inventory(fn); }
};

inline constexpr int kEditorActionsPriority = 1000;
inline constexpr int kFrameworkActionsPriority = 2000;
inline constexpr int kApplicationActionsPriority = 3000;

}  // namespace ui
