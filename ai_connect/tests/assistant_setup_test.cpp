/*
 * Runs setting up, removing and querying the assistants' settings files against real files in a
 * test folder. The fixture points both assistants' folders into that folder and writes a small
 * program file for the entry to name. A test puts a settings file in place, makes one call, then
 * compares the text, the mode, the error and the names left in the folder, which would show a
 * stray temporary or backup. Steps that rarely fail on a real disk are made to fail through the
 * fault hook in UpdateOptions. Finding the folders from the environment and merging states touch
 * no files and are tested as plain functions.
 */
#include "ai_connect/assistant_setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai_connect/assistant_setup_update.h"
#include "base/testing/file_test_folder.h"

namespace sound_app::ai_connect {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kServer = "zorvik-sound";

// Follows links, as stat does. The mask 07777 drops the file type bits and leaves permissions with
// the set-id and sticky bits. If stat fails the test is marked failed and 0 comes back, since the
// struct starts zeroed.
mode_t mode_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// Null when the error is of the other kind, so the tests check the pointer before they read
// through it.
const SetupError::Message* message_of(const SetupError& error) { return std::get_if<SetupError::Message>(&error.value); }
const SetupError::Io* io_of(const SetupError& error) { return std::get_if<SetupError::Io>(&error.value); }

class AssistantSetupTest : public base::testing::FileTestFolder {
 protected:
  AssistantConfigDirs dirs() const { return {path("support"), path("codex")}; }
  SetupRequest request() const { return {std::string(kServer), program_}; }
  fs::path codex_file() const { return path("codex/config.toml"); }
  fs::path claude_file() const { return path("support/Claude/claude_desktop_config.json"); }

  // Lists every name, not just the expected ones, so that comparing with a whole set also catches
  // files that should not be there. The folder must exist, or the iterator throws.
  std::set<std::string> names_in(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  fs::path program_ = path("app/orvandel");

  // The program has to be a real file: the test of states makes a link to it and expects the link
  // to count as the same program.
  void SetUp() override { write_text(program_, "#!/bin/sh\n"); }
};

// The limit itself is still allowed: a file of exactly kSettingsFileLimit bytes is read whole, and
// one byte more is refused.
TEST_F(AssistantSetupTest, ReadsUpToTheLimit) {
  const fs::path exact = path("exact.json");
  write_text(exact, std::string(kSettingsFileLimit, ' '));
  const auto read = read_assistant_config(exact);
  ASSERT_TRUE(read.has_value());
  ASSERT_TRUE(read->has_value());
  EXPECT_EQ((*read)->size(), kSettingsFileLimit);

  const fs::path over = path("over.json");
  write_text(over, std::string(kSettingsFileLimit + 1, ' '));
  const auto too_large = read_assistant_config(over);
  ASSERT_FALSE(too_large.has_value());
  // Being too large is reported as a Message with the path, not as an Io error, because no system
  // call failed.
  EXPECT_EQ(too_large.error(), (SetupError{SetupError::Message{over, "the file is too large"}}));
  EXPECT_EQ(too_large.error().to_string(), over.string() + ": the file is too large");
}

// There are three outcomes: a missing file is a success that holds nothing, while a folder in the
// file's place and bytes that are not UTF-8 are both Io errors. Callers can therefore start a new
// file only when there really is none.
TEST_F(AssistantSetupTest, ReadTellsAbsentFromUnreadable) {
  const auto absent = read_assistant_config(path("missing.json"));
  ASSERT_TRUE(absent.has_value());
  EXPECT_FALSE(absent->has_value());

  fs::create_directories(path("folder.json"));
  const auto folder = read_assistant_config(path("folder.json"));
  ASSERT_FALSE(folder.has_value());
  EXPECT_NE(io_of(folder.error()), nullptr);

  write_text(path("latin1.json"), "{\"name\": \"caf\xE9\"}");
  const auto latin1 = read_assistant_config(path("latin1.json"));
  ASSERT_FALSE(latin1.has_value());
  ASSERT_NE(io_of(latin1.error()), nullptr);
  EXPECT_EQ(io_of(latin1.error())->path, path("latin1.json"));
}

TEST(AssistantConfigDirsTest, FollowHomeAndCodexHome) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::optional<AssistantConfigDirs> expected;
  };
  // CODEX_HOME counts only when it is an absolute path; "codex" and the empty string both fall
  // back to .codex under the home. XDG_CONFIG_HOME moves only the first folder. Without a home the
  // result is nothing, even when both other variables name usable folders.
  const std::vector<Case> cases = {
      {"defaults", {{"HOME", "/home/ana"}}, AssistantConfigDirs{"/home/ana/.config", "/home/ana/.codex"}},
      {"absolute codex home", {{"HOME", "/home/ana"}, {"CODEX_HOME", "/srv/codex"}},
       AssistantConfigDirs{"/home/ana/.config", "/srv/codex"}},
      {"relative codex home", {{"HOME", "/home/ana"}, {"CODEX_HOME", "codex"}},
       AssistantConfigDirs{"/home/ana/.config", "/home/ana/.codex"}},
      {"empty codex home", {{"HOME", "/home/ana"}, {"CODEX_HOME", ""}},
       AssistantConfigDirs{"/home/ana/.config", "/home/ana/.codex"}},
      {"xdg config", {{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", "/conf"}},
       AssistantConfigDirs{"/conf", "/home/ana/.codex"}},
      {"no home", {{"XDG_CONFIG_HOME", "/conf"}, {"CODEX_HOME", "/srv/codex"}}, std::nullopt},
  };
  for (const Case& c : cases) {
    // An unset variable is nullopt and an empty one is an empty string, so the two can be told
    // apart. The last argument of the call below yields nothing, which leaves HOME as the only
    // source of a home.
    const auto environment = [&c](std::string_view name) -> std::optional<std::string> {
      const auto found = c.environment.find(std::string(name));
      return found == c.environment.end() ? std::nullopt : std::optional(found->second);
    };
    EXPECT_EQ(assistant_config_dirs(platform::OsFamily::Linux, environment, [] { return std::nullopt; }), c.expected)
        << c.name;
  }
  // The Mac differs in the first folder only, which is Library/Application Support and not
  // .config.
  const auto mac = assistant_config_dirs(
      platform::OsFamily::MacOs, [](std::string_view name) -> std::optional<std::string> {
        return name == "HOME" ? std::optional<std::string>("/Users/ana") : std::nullopt;
      },
      [] { return std::nullopt; });
  EXPECT_EQ(mac, (AssistantConfigDirs{"/Users/ana/Library/Application Support", "/Users/ana/.codex"}));
}

// Neither the codex folder nor the file exists beforehand, so this covers creating both.
TEST_F(AssistantSetupTest, SetUpCreatesTheFolderAndAPrivateFile) {
  const auto written = apply_assistant_setup(Assistant::Codex, dirs(), request());
  ASSERT_TRUE(written.has_value()) << written.error().to_string();
  // The second field is the backup's path, which is nothing here because there was no earlier file
  // to keep.
  EXPECT_EQ(*written, (std::vector<SettingsWritten>{{codex_file(), std::nullopt}}));
  EXPECT_EQ(read_text(codex_file()), "[mcp_servers.zorvik-sound]\ncommand = \"" + program_.string() +
                                         "\"\nargs = [\"--mcp\"]\ntool_timeout_sec = 900\n");
  // A new file is readable and writable by its owner alone, as settings can hold the keys of other
  // servers.
  EXPECT_EQ(mode_of(codex_file()), 0600u);
  EXPECT_EQ(names_in(path("codex")), std::set<std::string>{"config.toml"});
}

TEST_F(AssistantSetupTest, RewriteKeepsTheModeAndReplacesTheBackup) {
  const std::string first = "{\"theme\": \"dark\"}\n";
  write_text(claude_file(), first);
  // The mode 0640 differs from the 0600 of a newly created file, so finding it afterwards on the
  // file and the backup shows that it was copied.
  ASSERT_EQ(::chmod(claude_file().c_str(), 0640), 0);
  const fs::path backup = path("support/Claude/claude_desktop_config.json.zorvik-sound.bak");

  const auto once = apply_assistant_setup(Assistant::ClaudeDesktop, dirs(), request());
  ASSERT_TRUE(once.has_value()) << once.error().to_string();
  EXPECT_EQ(*once, (std::vector<SettingsWritten>{{claude_file(), backup}}));
  EXPECT_EQ(mode_of(claude_file()), 0640u);
  EXPECT_EQ(read_text(backup), first);
  EXPECT_EQ(mode_of(backup), 0640u);
  const std::string after_once = read_text(claude_file());

  // A second set up gives the same text but is still written. The one backup therefore now holds
  // the text from after the first run, and the user's first version is no longer kept.
  ASSERT_TRUE(apply_assistant_setup(Assistant::ClaudeDesktop, dirs(), request()).has_value());
  EXPECT_EQ(read_text(claude_file()), after_once);
  EXPECT_EQ(read_text(backup), after_once);
  EXPECT_EQ(names_in(path("support/Claude")),
            (std::set<std::string>{"claude_desktop_config.json", "claude_desktop_config.json.zorvik-sound.bak"}));
}

// The update must go to the file the link points to. Renaming a new file over the link itself
// would replace the link and leave the file in dotfiles stale.
TEST_F(AssistantSetupTest, ALinkedFileKeepsItsLink) {
  const fs::path target = path("dotfiles/config.toml");
  write_text(target, "model = \"o3\"\n");
  fs::create_directories(path("codex"));
  fs::create_symlink(target, codex_file());

  const auto written = apply_assistant_setup(Assistant::Codex, dirs(), request());
  ASSERT_TRUE(written.has_value()) << written.error().to_string();
  EXPECT_TRUE(fs::is_symlink(codex_file()));
  EXPECT_NE(read_text(target).find("[mcp_servers.zorvik-sound]"), std::string::npos);
  // The backup lies beside the target, not beside the link, so the codex folder still holds just
  // the link.
  EXPECT_EQ(read_text(path("dotfiles/config.toml.zorvik-sound.bak")), "model = \"o3\"\n");
  EXPECT_EQ(names_in(path("codex")), std::set<std::string>{"config.toml"});
}

// Whichever step fails, the settings file must keep its old text and no temporary may stay behind.
// Only the backup may have changed, since it is made before the other steps.
TEST_F(AssistantSetupTest, AFailedStepLeavesTheFileAndNoTemporary) {
  const std::string old_text = "model = \"o3\"\n";
  const std::string older_backup = "model = \"o1\"\n";
  for (const UpdateStep step : {UpdateStep::Backup, UpdateStep::CreateTemporary, UpdateStep::CopyMode,
                                UpdateStep::Write, UpdateStep::Sync, UpdateStep::Rename}) {
    // Each round starts from the same two files, because a round that fails after the backup step
    // has already replaced the older backup.
    fs::remove_all(path("codex"));
    write_text(codex_file(), old_text);
    write_text(path("codex/config.toml.zorvik-sound.bak"), older_backup);
    UpdateOptions options;
    // The hook is asked at each step and answers with an errno to fail there, or with nothing to
    // let the real step run. EIO stands for a disk error.
    options.fault = [step](UpdateStep at) -> std::optional<int> {
      return at == step ? std::optional<int>(EIO) : std::nullopt;
    };
    const auto written = apply_assistant_setup(Assistant::Codex, dirs(), request(), options);
    const auto name = static_cast<int>(step);
    ASSERT_FALSE(written.has_value()) << name;
    ASSERT_NE(io_of(written.error()), nullptr) << name;
    // The error names the settings file in every case, even when it was the backup or the
    // temporary that failed.
    EXPECT_EQ(io_of(written.error())->path, codex_file()) << name;
    EXPECT_EQ(io_of(written.error())->error, base::IoError::from_errno(EIO)) << name;
    EXPECT_EQ(read_text(codex_file()), old_text) << name;
    EXPECT_EQ(names_in(path("codex")), (std::set<std::string>{"config.toml", "config.toml.zorvik-sound.bak"}))
        << name;
    // The backup is replaced whole or not at all.
    EXPECT_EQ(read_text(path("codex/config.toml.zorvik-sound.bak")),
              step == UpdateStep::Backup ? older_backup : old_text)
        << name;
  }
}

// When the edit has nothing to change, the update must stop before its first step, so not even a
// backup appears.
TEST_F(AssistantSetupTest, NoChangeWritesNothing) {
  write_text(codex_file(), "[mcp_servers.other]\ncommand = \"y\"\n");
  ASSERT_TRUE(remove_assistant_setup(Assistant::Codex, dirs(), request()).has_value());
  EXPECT_EQ(names_in(path("codex")), std::set<std::string>{"config.toml"});

  // Missing files and what is no regular file are left alone.
  fs::create_directories(path("support/Claude/claude_desktop_config.json"));
  // The settings path is a folder here. Removal counts that as nothing to do, although reading the
  // same path as a settings file is an error.
  ASSERT_TRUE(remove_assistant_setup(Assistant::ClaudeDesktop, dirs(), request()).has_value());
  fs::remove_all(path("codex"));
  ASSERT_TRUE(remove_assistant_setup(Assistant::Codex, dirs(), request()).has_value());
  // Removing must not create the settings folder, as setting up does.
  EXPECT_FALSE(fs::exists(path("codex")));
}

// The entry is found by its server name, so it goes even though it names a program in another
// place. The other server's value keeps its text, and the comma that parted the two goes as well.
TEST_F(AssistantSetupTest, RemoveLeavesOtherServers) {
  write_text(claude_file(), "{\"mcpServers\": {\"other\": {\"command\": \"y\"}, \"zorvik-sound\": "
                            "{\"command\": \"/elsewhere/orvandel\"}}}");
  ASSERT_TRUE(remove_assistant_setup(Assistant::ClaudeDesktop, dirs(), request()).has_value());
  EXPECT_EQ(read_text(claude_file()), "{\n  \"mcpServers\": {\n    \"other\": {\"command\": \"y\"}\n  }\n}\n");
}

TEST_F(AssistantSetupTest, FailuresNameTheFileAndChangeNothing) {
  struct Case {
    Assistant assistant;
    std::string text;
    std::string message;
  };
  // Only the start of each message is compared, because the syntax errors go on with the place of
  // the fault. The second and fourth texts are valid in their format but hold the wrong type under
  // the servers' key.
  const std::vector<Case> cases = {
      {Assistant::Codex, "[broken\n", "not valid TOML settings ("},
      {Assistant::Codex, "mcp_servers = 5\n", "\"mcp_servers\" is not a table"},
      {Assistant::ClaudeDesktop, "[]", "not valid JSON settings ("},
      {Assistant::ClaudeDesktop, "{\"mcpServers\": 1}", "\"mcpServers\" is not an object"},
  };
  for (const Case& c : cases) {
    const fs::path file = c.assistant == Assistant::Codex ? codex_file() : claude_file();
    write_text(file, c.text);
    const auto written = apply_assistant_setup(c.assistant, dirs(), request());
    ASSERT_FALSE(written.has_value()) << c.text;
    const SetupError::Message* message = message_of(written.error());
    ASSERT_NE(message, nullptr) << c.text;
    EXPECT_EQ(message->path, file);
    EXPECT_TRUE(message->text.starts_with(c.message)) << message->text;
    EXPECT_EQ(read_text(file), c.text);
    // No backup either: the edit is worked out before anything is written, so its failure leaves
    // the folder as it was.
    EXPECT_EQ(names_in(file.parent_path()), std::set<std::string>{file.filename().string()});
  }

  // A bare file name has no parent folder. It is refused rather than taken as relative to the
  // working directory, although the edit given here would succeed.
  const auto no_folder = update_settings_file(
      "config.toml", kServer, [](std::optional<std::string_view>) { return std::optional<std::string>("x"); }, {});
  ASSERT_FALSE(no_folder.has_value());
  EXPECT_EQ(no_folder.error(), (SetupError{SetupError::Message{"config.toml", "no folder"}}));
}

TEST_F(AssistantSetupTest, RefusesAFolderOfAnotherUser) {
  fs::path folder = path("codex");
  fs::create_directories(folder);
  // As root the test can hand its own folder to user 65534. Any other user cannot give folders
  // away, so the root folder, which belongs to someone else already, is used instead.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  } else {
    folder = "/";  // the system's, never this user's
  }
  const AssistantConfigDirs others{path("support"), folder};
  const auto written = apply_assistant_setup(Assistant::Codex, others, request());
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error(),
            (SetupError{SetupError::Message{folder / "config.toml", "the folder belongs to another user"}}));
  // The owner is checked before anything is written, so no file may have appeared.
  EXPECT_FALSE(fs::exists(folder / "config.toml"));
}

TEST_F(AssistantSetupTest, StatesOfEachSettingsFile) {
  fs::create_directories(path("dotfiles"));
  fs::create_symlink(program_, path("dotfiles/orvandel-link"));
  struct Case {
    const char* name;
    Assistant assistant;
    std::optional<std::string> text;  // nothing: the settings folder does not exist
    AssistantSetupState expected;
  };
  const std::string here = program_.string();
  const std::string link = path("dotfiles/orvandel-link").string();
  // SetUp means that the command leads to this program, even through a link; any other path is
  // SetUpElsewhere. A command that is no string counts as no entry. The two formats differ on a
  // wrong type for the servers: the number in TOML gives NotSetUp, the null in JSON gives
  // Unreadable.
  const std::vector<Case> cases = {
      {"no folder", Assistant::Codex, std::nullopt, AssistantSetupState::NotFound},
      {"empty", Assistant::Codex, "", AssistantSetupState::NotSetUp},
      {"codex set up", Assistant::Codex, "[mcp_servers.zorvik-sound]\ncommand = \"" + here + "\"\n",
       AssistantSetupState::SetUp},
      {"codex through a link", Assistant::Codex, "[mcp_servers.zorvik-sound]\ncommand = \"" + link + "\"\n",
       AssistantSetupState::SetUp},
      {"codex elsewhere", Assistant::Codex, "[mcp_servers.zorvik-sound]\ncommand = \"/other/orvandel\"\n",
       AssistantSetupState::SetUpElsewhere},
      {"codex command no string", Assistant::Codex, "[mcp_servers.zorvik-sound]\ncommand = 5\n",
       AssistantSetupState::NotSetUp},
      {"codex servers a number", Assistant::Codex, "mcp_servers = 5\n", AssistantSetupState::NotSetUp},
      {"codex broken", Assistant::Codex, "[x\n", AssistantSetupState::Unreadable},
      {"claude set up", Assistant::ClaudeDesktop,
       "{\"mcpServers\": {\"zorvik-sound\": {\"command\": \"" + here + "\"}}}", AssistantSetupState::SetUp},
      {"claude elsewhere", Assistant::ClaudeDesktop,
       "{\"mcpServers\": {\"zorvik-sound\": {\"command\": \"/other/orvandel\"}}}",
       AssistantSetupState::SetUpElsewhere},
      {"claude command no string", Assistant::ClaudeDesktop,
       "{\"mcpServers\": {\"zorvik-sound\": {\"command\": [1]}}}", AssistantSetupState::NotSetUp},
      {"claude servers null", Assistant::ClaudeDesktop, "{\"mcpServers\": null}", AssistantSetupState::Unreadable},
      {"claude broken", Assistant::ClaudeDesktop, "{", AssistantSetupState::Unreadable},
      {"claude too large", Assistant::ClaudeDesktop, std::string(kSettingsFileLimit + 1, ' '),
       AssistantSetupState::Unreadable},
  };
  for (const Case& c : cases) {
    // Both folders go before each case, so a case without text really finds no folder and no case
    // sees the file of the one before.
    fs::remove_all(path("support"));
    fs::remove_all(path("codex"));
    const fs::path file = c.assistant == Assistant::Codex ? codex_file() : claude_file();
    if (c.text) {
      write_text(file, *c.text);
    }
    EXPECT_EQ(assistant_setup_state(c.assistant, dirs(), request()), c.expected) << c.name;
  }
  // The folder alone tells the two states apart: with it but no file the state is NotSetUp, and
  // without it NotFound.
  fs::create_directories(path("codex"));
  EXPECT_EQ(assistant_setup_state(Assistant::Codex, dirs(), request()), AssistantSetupState::NotSetUp)
      << "a folder without a file";
}

TEST(AssistantSetupStateTest, SetUpStaysOnceFound) {
  using enum AssistantSetupState;
  // Each row is the state so far, the new finding and the merged result. SetUp is kept whatever
  // comes later. In the other rows the new finding replaces the state, even when Unreadable
  // follows SetUpElsewhere, so the order of findings matters.
  const std::vector<std::tuple<AssistantSetupState, AssistantSetupState, AssistantSetupState>> cases = {
      {NotSetUp, SetUp, SetUp},         {SetUp, SetUpElsewhere, SetUp}, {SetUp, Unreadable, SetUp},
      {SetUpElsewhere, SetUp, SetUp},   {Unreadable, SetUpElsewhere, SetUpElsewhere},
      {SetUpElsewhere, Unreadable, Unreadable},
  };
  for (const auto& [state, finding, merged] : cases) {
    EXPECT_EQ(merge_setup_state(state, finding), merged);
  }
}

}  // namespace
}  // namespace sound_app::ai_connect
