/*
 * Keeps the application's descriptor as a compile-time constant, its icon included as SVG text,
 * and hands out a reference that stays valid for the whole run.
 */
#include "app/orvandel_app.h"

#include <string_view>

#include "app/update_settings.h"

namespace sound_app::app {

namespace {

// The adjacent literals join into one text: five white bars on a rounded square, each centred on y
// 512, as 432 + 160 / 2 shows for the first.
constexpr std::string_view kIconSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1024 1024">)"
    R"(<rect x="64" y="64" width="896" height="896" rx="200" fill="#3b5bdb"/>)"
    R"(<g fill="#fff"><rect x="232" y="432" width="64" height="160" rx="32"/>)"
    R"(<rect x="352" y="312" width="64" height="400" rx="32"/>)"
    R"(<rect x="472" y="232" width="64" height="560" rx="32"/>)"
    R"(<rect x="592" y="352" width="64" height="320" rx="32"/>)"
    R"(<rect x="712" y="452" width="64" height="120" rx="32"/></g></svg>)";

constexpr shell::App kOrvandel{
    .name = "sound",
    .display_name = "Orvandel",
    .bundle_id = "hu.zorvik.sound",
    .website = "https://zorvik.hu/sound",
    .product_id = "zorvik-sound",
    .update_file_prefix = "zorvik-sound",
    .icon_svg = kIconSvg,
    .update_feed = update_feed_setting,
};

}  // namespace

const shell::App& orvandel_app() { return kOrvandel; }

}  // namespace sound_app::app
