#pragma once

// The AI Connect page: switching AI Connect on for the session and its status, then setting
// the program up in the assistants on this computer and copying the settings for others.

#include <string>
#include <vector>

#include "ai_connect/session.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace shell::settings {

// "Off", "Waiting for an assistant", "Connected: {clients}" (each client once, in the order of
// its first connection), or that the start failed.
std::string ai_connect_status(const ai::Session& session, const std::string& display_name);

// The page's cards; none without a session.
std::vector<ui::AnyElement> ai_connect_page(ui::ViewContext& cx);

}  // namespace shell::settings
