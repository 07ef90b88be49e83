/*
 * Gives each action type its name() and registers it before main runs. Both steps expand the same
 * two lists, so an entry added to a list gets its name and its registration together.
 */
#include "actions/action_types.h"

#define ORV_DEFINE_NAME(ns, Type) \
  std::string_view ns::Type::name() const { return kName; }
// The trailing dots swallow the payload type and documentation that some entries pass, so one
// macro can serve as both UNIT and PAYLOAD.
#define ORV_SOUND_NAME(Type, ...) ORV_DEFINE_NAME(sound, Type)
#define ORV_SHELL_NAME(Type, ...) ORV_DEFINE_NAME(shell, Type)
ORV_SOUND_ACTIONS(ORV_SOUND_NAME, ORV_SOUND_NAME)
ORV_SHELL_ACTIONS(ORV_SHELL_NAME, ORV_SHELL_NAME)

// Load-time registrations: the editor's actions before the framework's own, the application-wide
// ones after them.
#define ORV_REGISTER(priority, ns, Type)                                                    \
  [[gnu::init_priority(priority)]] static ui::ActionInventoryEntry ns##_##Type##_entry(  \
      ns::Type::registration);
#define ORV_SOUND_REGISTER(Type, ...) ORV_REGISTER(ui::kEditorActionsPriority, sound, Type)
#define ORV_SHELL_REGISTER(Type, ...) ORV_REGISTER(ui::kApplicationActionsPriority, shell, Type)
ORV_SOUND_ACTIONS(ORV_SOUND_REGISTER, ORV_SOUND_REGISTER)
ORV_SHELL_ACTIONS(ORV_SHELL_REGISTER, ORV_SHELL_REGISTER)
