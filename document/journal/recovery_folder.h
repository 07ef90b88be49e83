#pragma once

// This instance's folder under the data folder's "recovery" folder, which holds
// the autosave journals of its tabs.

#include <filesystem>
#include <optional>
#include <string_view>

#include "document/journal/instance_lock.h"

namespace sound_app::document {

struct RecoveryFolder {
  std::filesystem::path path;
  InstanceLock lock;
};

// The root of every instance's folder: `data_folder`/recovery.
std::filesystem::path recovery_root(const std::filesystem::path& data_folder);

// Exactly 16 lower-case hexadecimal digits: the only names an instance folder
// has once it is made, and the only ones a scan of the root looks at.
bool is_instance_folder_name(std::string_view name);

// Makes this instance's folder in `root` (made with its parents when missing):
// a private (0700) folder ".new-XXXXXX" is made and locked first, then renamed,
// without replacing anything, to the 16 hexadecimal digits of 8 random bytes.
// So no scan ever finds an instance's folder unlocked. Nothing when no random
// bytes can be drawn or a step fails; nothing is left behind then.
[[nodiscard]] std::optional<RecoveryFolder> make_instance_folder(const std::filesystem::path& root);

// The process-wide cell, set once at start-up: a later value is dropped (its
// lock released). Without it the journal does nothing.
void set_recovery_folder(RecoveryFolder folder);
const RecoveryFolder* recovery_folder();

}  // namespace sound_app::document
