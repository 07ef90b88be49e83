#pragma once

// The bridge's connection to the running application: read the secret, connect,
// check the peer, greet and wait for the welcome.

#include <string>
#include <string_view>
#include <variant>

#include "ai_connect/identity.h"
#include "ai_connect/peer_check.h"
#include "base/file.h"

namespace sound_app::ai_connect {

struct ConnectOutcome {
  struct Connected {
    base::File connection;
  };
  struct NotRunning {};
  struct Refused {
    std::string sentence;
  };
  struct Failed {
    std::string text;
  };

  std::variant<Connected, NotRunning, Refused, Failed> value;
};

struct AiClient {
  // Every outcome but Connected closes the connection before it returns.
  static ConnectOutcome connect(const AiPaths& paths, std::string_view client, const ExpectedProgram& expected);
};

}  // namespace sound_app::ai_connect
