#pragma once

#include "ai_connect/identity.h"

namespace shell::ai {

// The application's identity for AI Connect, from the app descriptor (which
// must be set) and the program's version.
sound_app::ai_connect::ServerIdentity server_identity();

}  // namespace shell::ai
