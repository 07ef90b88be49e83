#include "app/orvandel_app.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace sound_app::app {

namespace {

constexpr std::array<std::uint8_t, 7> kFeedKey{0x5a, 0x13, 0xc7, 0x2e, 0x81, 0x6d, 0xf4};

template <std::size_t N>
constexpr std::array<std::uint8_t, N - 1> scrambled(const char (&text)[N]) {
  std::array<std::uint8_t, N - 1> bytes{};
  for (std::size_t i = 0; i + 1 < N; ++i) {
    bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i]) ^ kFeedKey[i % kFeedKey.size()]);
  }
  return bytes;
}

// Kept scrambled so that the address is not a plain string of the binary.
constexpr auto kStoredFeed = scrambled("https://updates.zorvik.hu/sound/feed.json");

std::string update_feed() { return shell::unscramble_text(kStoredFeed, kFeedKey); }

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
    .update_feed = update_feed,
};

}  // namespace

const shell::App& orvandel_app() { return kOrvandel; }

}  // namespace sound_app::app
