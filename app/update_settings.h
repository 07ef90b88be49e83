#pragma once

// The update check's build settings (ORV_UPDATE_FEED, ORV_UPDATE_KEYS, ORV_UPDATE_CONTEXT),
// unscrambled at run time; each is "" when it is unset or its stored form is not UTF-8.

#include <string>

namespace sound_app::app {

std::string update_feed_setting();
std::string update_key_list_setting();
std::string update_context_setting();

}  // namespace sound_app::app
