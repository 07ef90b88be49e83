/*
 * Checks the process-wide slot for the application's descriptor and the decoding of stored texts.
 * The slot keeps its first value for the life of the process, so the test that needs it empty runs
 * its statement in a process of its own.
 */
#include "app/shell_app.h"

#include <gtest/gtest.h>

#include <array>

namespace shell {
namespace {

std::string no_feed() { return ""; }

constexpr App kFirst{"first", "First", "org.example.first", "", "first", "first", "", no_feed};
constexpr App kSecond{"second", "Second", "org.example.second", "", "second", "second", "", no_feed};

TEST(ShellAppDeathTest, AskingBeforeSetAppEndsTheProcess) {
  // A fresh process: no other test of this binary has filled the slot there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH((void)app(), "shell::set_app runs before anything asks for the app");
}

TEST(ShellAppTest, TheFirstDescriptorStaysAndNamesTheDataFolder) {
  set_app(kFirst);
  // The second call must be without effect; the name and the folder below still come from the
  // first descriptor.
  set_app(kSecond);
  EXPECT_EQ(app().display_name, "First");
  EXPECT_EQ(data_folder_in(std::filesystem::path("/home/ana/.local/share")),
            std::filesystem::path("/home/ana/.local/share/org.example.first"));
  // Without a base folder there is no data folder either, instead of a relative path.
  EXPECT_EQ(data_folder_in(std::nullopt), std::nullopt);
}

TEST(UnscrambleTextTest, GivesTheTextOrNothingWhenItIsNotUtf8) {
  const std::array<std::uint8_t, 2> key{0x10, 0x20};
  // The key repeats over the text: bytes 0 and 2 are combined with 0x10, bytes 1 and 3 with 0x20.
  // So 'h', 0x68, is stored as 0x78.
  const std::array<std::uint8_t, 4> stored{'h' ^ 0x10, 'i' ^ 0x20, 0xC3 ^ 0x10, 0xA9 ^ 0x20};
  EXPECT_EQ(unscramble_text(stored, key), "hi\xC3\xA9");
  // 0xC3 opens a two-byte character and 'x' cannot continue it. The whole text is dropped, not
  // just the bad byte.
  const std::array<std::uint8_t, 3> broken{'h' ^ 0x10, 0xC3 ^ 0x20, 'x' ^ 0x10};
  EXPECT_EQ(unscramble_text(broken, key), "");
  // These bytes would spell U+D800, a surrogate, which UTF-8 does not allow although the bit
  // pattern looks well formed.
  const std::array<std::uint8_t, 3> surrogate{0xED ^ 0x10, 0xA0 ^ 0x20, 0x80 ^ 0x10};
  EXPECT_EQ(unscramble_text(surrogate, key), "");
}

}  // namespace
}  // namespace shell
