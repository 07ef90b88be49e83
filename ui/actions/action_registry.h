#pragma once

// The registry of action types, by name and by type identity, filled from the load-time inventory.

#include "ui/actions/action.h"

#include <expected>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ui {

class ActionRegistry {
 public:
  // Every action of the inventory, in inventory order; a name twice is an error.
  [[nodiscard]] static std::expected<ActionRegistry, ActionError> from_inventory();

  // Fails with "action {name} is already registered"; the registry is then unchanged.
  [[nodiscard]] std::expected<void, ActionError> add(ActionRegistration registration);

  const ActionRegistration* find(std::string_view name) const;
  const ActionRegistration* find_type(ActionTypeId type_id) const;

  // Builds the action called `name` from `argument`; an unknown name is "unknown action {name}".
  [[nodiscard]] std::expected<std::unique_ptr<Action>, ActionError> build(std::string_view name,
                                                                          const base::json::Value& argument) const;

  const std::vector<ActionRegistration>& registrations() const { return registrations_; }

 private:
  std::vector<ActionRegistration> registrations_;
  std::unordered_map<std::string_view, std::size_t> by_name_;
  std::unordered_map<ActionTypeId, std::size_t> by_type_;
};

}  // namespace ui
