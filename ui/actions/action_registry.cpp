/*
 * Collects functions that describe action types while the program loads, and turns them into a
 * registry that can be searched by name or by type. Static ActionInventoryEntry objects add the
 * functions to one shared list; from_inventory later calls each of them and adds the record it
 * returns. The records live in one vector, and both maps hold indexes into it.
 */
#include "ui/actions/action_registry.h"

#include "ui/actions/root_actions.h"

#include <fmt/format.h>

namespace ui {

namespace {

// Function-local, so that the inventory exists before any load-time entry runs.
std::vector<ActionRegistrationFn>& inventory_storage() {
  static std::vector<ActionRegistrationFn> inventory;
  return inventory;
}

// The framework's own actions sit between the application's editor and application-wide ones.
[[gnu::init_priority(kFrameworkActionsPriority)]] ActionInventoryEntry tab_entry(root::Tab::registration);
[[gnu::init_priority(kFrameworkActionsPriority)]] ActionInventoryEntry tab_prev_entry(root::TabPrev::registration);
}  // namespace

void add_to_action_inventory(ActionRegistrationFn fn) { inventory_storage().push_back(fn); }

const std::vector<ActionRegistrationFn>& action_inventory() { return inventory_storage(); }

std::expected<ActionRegistry, ActionError> ActionRegistry::from_inventory() {
  ActionRegistry registry;
  for (ActionRegistrationFn fn : action_inventory()) {
    // One refused registration gives up the whole registry, not just that entry.
    if (auto added = registry.add(fn()); !added) return std::unexpected(added.error());
  }
  return registry;
}

std::expected<void, ActionError> ActionRegistry::add(ActionRegistration registration) {
  // Both keys are tested before anything is stored. A type registered again under a new name is
  // refused too, and the error then gives the new name.
  if (by_name_.contains(registration.name) || by_type_.contains(registration.type_id)) {
    return std::unexpected(ActionError{fmt::format("action {} is already registered", registration.name)});
  }
  const std::size_t index = registrations_.size();
  registrations_.push_back(std::move(registration));
  // The key is read from the stored record because the parameter has been moved from. It is a
  // view, so the text of the name must outlive the registry.
  by_name_.emplace(registrations_.back().name, index);
  by_type_.emplace(registrations_.back().type_id, index);
  return {};
}

const ActionRegistration* ActionRegistry::find(std::string_view name) const {
  auto it = by_name_.find(name);
  // The pointer leads into the vector, so a later add may invalidate it.
  return it == by_name_.end() ? nullptr : &registrations_[it->second];
}

const ActionRegistration* ActionRegistry::find_type(ActionTypeId type_id) const {
  auto it = by_type_.find(type_id);
  return it == by_type_.end() ? nullptr : &registrations_[it->second];
}

std::expected<std::unique_ptr<Action>, ActionError> ActionRegistry::build(std::string_view name,
                                                                           const base::json::Value& argument) const {
  const ActionRegistration* registration = find(name);
  if (registration == nullptr) return std::unexpected(ActionError{fmt::format("unknown action {}", name)});
  return registration->build(argument);
}

}  // namespace ui
