/*
 * Expands the action lists of actions/action_types.h into two vectors of names, each built on its
 * first call and kept for the life of the program.
 */
#include "app/actions/action_catalogue.h"

#include "actions/action_types.h"

namespace sound_app::app {

// The comma separates the names and is allowed after the last one.
#define ORV_SOUND_LISTED(Type, ...) sound::Type::kName,
#define ORV_SHELL_LISTED(Type, ...) shell::Type::kName,

const std::vector<std::string_view>& sound_action_names() {
  static const std::vector<std::string_view> names = {ORV_SOUND_ACTIONS(ORV_SOUND_LISTED, ORV_SOUND_LISTED)};
  return names;
}

const std::vector<std::string_view>& shell_action_names() {
  static const std::vector<std::string_view> names = {ORV_SHELL_ACTIONS(ORV_SHELL_LISTED, ORV_SHELL_LISTED)};
  return names;
}

}  // namespace sound_app::app
