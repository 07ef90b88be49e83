/*
 * Checks the data and config folder rules with tables of made-up environments, so both platforms'
 * rules run on either system. expect_roots turns each row into two fake lookups, calls the rule
 * under test and compares the path. A last test calls the overload that reads the real process.
 */
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// One row: the inputs of a rule and its result. In user_home, nullopt means that the user database
// has no entry; in expected, it means that no folder may be returned.
struct FolderCase {
  const char* name;
  OsFamily os;
  std::map<std::string, std::string> environment;
  std::optional<std::string> user_home;
  std::optional<std::string> expected;
};

using RootRule = std::optional<std::filesystem::path> (*)(OsFamily, const EnvironmentLookup&,
                                                          const UserDatabaseHome&);

// The RootRule parameter type also picks the overload: data_folder_root and config_folder_root
// each have a version without parameters, and only the three-argument one fits the pointer.
void expect_roots(const std::vector<FolderCase>& cases, RootRule root_of) {
  for (const FolderCase& c : cases) {
    const auto environment = [&c](std::string_view name) -> std::optional<std::string> {
      // The map's default comparison accepts only std::string keys, so the view is converted for
      // the search.
      const auto found = c.environment.find(std::string(name));
      if (found == c.environment.end()) {
        return std::nullopt;
      }
      return found->second;
    };
    const auto user_home = [&c] { return c.user_home; };
    const std::optional<std::filesystem::path> root = root_of(c.os, environment, user_home);
    if (c.expected) {
      // A missing root has to stop here, since the next line dereferences it. ASSERT returns from
      // this helper, so the remaining rows of the table are not run.
      ASSERT_TRUE(root.has_value()) << c.name;
      EXPECT_EQ(root->string(), *c.expected) << c.name;
    } else {
      // The streamed text is evaluated only when the check fails, which is when root holds a path,
      // so the dereference does not touch an empty optional.
      EXPECT_FALSE(root.has_value()) << c.name << ": " << root->string();
    }
  }
}

TEST(DataFolderTest, FollowsThePlatformRule) {
  // Rows that give both HOME and a database home show which one wins: "mac home" expects
  // /Users/ana, not /Users/db. "linux xdg without any home" holds only if the variable is read
  // before the home is required.
  const std::vector<FolderCase> cases = {
      {"mac home", OsFamily::MacOs, {{"HOME", "/Users/ana"}}, "/Users/db",
       "/Users/ana/Library/Application Support"},
      {"mac ignores xdg", OsFamily::MacOs, {{"HOME", "/Users/ana"}, {"XDG_DATA_HOME", "/x"}},
       std::nullopt, "/Users/ana/Library/Application Support"},
      {"mac empty home uses user database", OsFamily::MacOs, {{"HOME", ""}}, "/Users/db",
       "/Users/db/Library/Application Support"},
      {"mac no home at all", OsFamily::MacOs, {}, std::nullopt, std::nullopt},
      {"linux xdg", OsFamily::Linux, {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/data/ana"}},
       std::nullopt, "/data/ana"},
      {"linux xdg without any home", OsFamily::Linux, {{"XDG_DATA_HOME", "/data/ana"}},
       std::nullopt, "/data/ana"},
      {"linux empty xdg", OsFamily::Linux, {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", ""}},
       std::nullopt, "/home/ana/.local/share"},
      {"linux relative xdg", OsFamily::Linux,
       {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "data/ana"}}, std::nullopt,
       "/home/ana/.local/share"},
      {"linux unset xdg", OsFamily::Linux, {{"HOME", "/home/ana"}}, "/home/db",
       "/home/ana/.local/share"},
      {"linux unset home uses user database", OsFamily::Linux, {}, "/home/db",
       "/home/db/.local/share"},
      {"linux empty home and empty database entry", OsFamily::Linux, {{"HOME", ""}}, "",
       std::nullopt},
      {"linux no home at all", OsFamily::Linux, {{"XDG_DATA_HOME", "rel"}}, std::nullopt,
       std::nullopt},
  };
  expect_roots(cases, data_folder_root);
}

TEST(DataFolderTest, ConfigFolderFollowsThePlatformRule) {
  // The data variable is set in one row to catch a mix-up of the two names: with
  // XDG_DATA_HOME=/data/ana and no XDG_CONFIG_HOME, the result must still be /home/ana/.config.
  const std::vector<FolderCase> cases = {
      {"mac home", OsFamily::MacOs, {{"HOME", "/Users/ana"}, {"XDG_CONFIG_HOME", "/x"}}, std::nullopt,
       "/Users/ana/Library/Application Support"},
      {"mac no home at all", OsFamily::MacOs, {}, std::nullopt, std::nullopt},
      {"linux xdg", OsFamily::Linux, {{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", "/conf/ana"}},
       std::nullopt, "/conf/ana"},
      {"linux data variable is not the config one", OsFamily::Linux,
       {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/data/ana"}}, std::nullopt, "/home/ana/.config"},
      {"linux relative xdg", OsFamily::Linux, {{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", "conf"}},
       std::nullopt, "/home/ana/.config"},
      {"linux empty xdg and home uses user database", OsFamily::Linux,
       {{"HOME", ""}, {"XDG_CONFIG_HOME", ""}}, "/home/db", "/home/db/.config"},
      {"linux no home at all", OsFamily::Linux, {}, std::nullopt, std::nullopt},
  };
  expect_roots(cases, config_folder_root);
}

TEST(DataFolderTest, ProcessRootIsAbsoluteWhenHomeIsSet) {
  // The null check comes first, because reading the first character of an unset variable would be
  // undefined behaviour.
  if (std::getenv("HOME") == nullptr || *std::getenv("HOME") == '\0') {
    GTEST_SKIP() << "HOME is not set";
  }
  // The path depends on the machine and user running the test, so only its presence and its being
  // absolute are checked.
  const std::optional<std::filesystem::path> root = data_folder_root();
  ASSERT_TRUE(root.has_value());
  EXPECT_TRUE(root->is_absolute()) << root->string();
}

}  // namespace
}  // namespace platform
