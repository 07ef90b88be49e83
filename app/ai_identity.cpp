/*
 * Copies three texts of the app descriptor and the program version into strings that the caller
 * owns.
 */
#include "app/ai_identity.h"

#include <string>

#include "app/shell_app.h"
#include "base/version.h"

namespace shell::ai {

sound_app::ai_connect::ServerIdentity server_identity() {
  const App& descriptor = app();
  return {std::string(descriptor.product_id), std::string(descriptor.display_name), std::string(descriptor.bundle_id),
          std::string(base::kVersion)};
}

}  // namespace shell::ai
