/*
 * Exercises the AI setup page against real config files in a per-test folder: which places count
 * as temporary, which rows and buttons are shown, what a setup or removal run leaves behind and
 * what goes to the clipboard. The fixture builds an environment of callbacks that read its own
 * fields, so a test changes a field, a file or a folder's mode and calls the page again. What the
 * page remembers, the assistants' states and the last notice, lives in page_ and carries over
 * between calls. Before expecting fresh states, a test must therefore move the clock, run a setup
 * or reset page_.assistant_states.
 */
#include "ai_connect/setup_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/testing/captured_log.h"
#include "base/testing/file_test_folder.h"
#include "ai_connect/tests/scripted_clipboard.h"
#include "base/testing/manual_clock.h"
#include "texts/language.h"
#include "texts/tests/language_guard.h"

namespace shell::ai::page {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sound_app::ai_connect::AssistantConfigDirs;

// Holds the fake world of one test: two config folders, a program file, a clock that moves only
// when told, and the page's own fields. By default the home folder and the program's path are both
// known and neither assistant has any files.
class SetupPageTest : public base::testing::FileTestFolder {
 protected:
  void SetUp() override {
    // The expected headings, labels and notices are English, so the language must be set before
    // the first model is built.
    l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::en));
    // The mode is set outright because a program folder that others can write to counts as a
    // temporary place. With a loose umask the folder could be created that way, and the setup runs
    // would be refused.
    write_text(program_, "#!/bin/sh\n");
    ::chmod(program_.parent_path().c_str(), 0755);
  }

  // The callbacks capture this rather than copies, so an environment built earlier sees later
  // changes to home_ and program_known_; it must not outlive the fixture. The temporary folder is
  // a path outside the test folder, so the test folder never counts as temporary by its location,
  // only by its mode.
  SetupPageEnvironment environment() {
    return {[this]() -> std::optional<AssistantConfigDirs> {
              if (!home_) {
                return std::nullopt;
              }
              // The first folder is the one that holds Claude/claude_desktop_config.json, the
              // second the one that holds config.toml.
              return AssistantConfigDirs{path("support"), path("codex")};
            },
            [this]() -> std::optional<SetupRequest> {
              // An unknown program path gives no request at all, which the page must tell apart
              // from a program in a bad place.
              if (!program_known_) {
                return std::nullopt;
              }
              return SetupRequest{"zorvik-sound", program_};
            },
            [] { return fs::path("/nonexistent-temporary-folder"); }, &clock_, "Orvandel"};
  }
  fs::path codex_file() const { return path("codex/config.toml"); }
  fs::path claude_file() const { return path("support/Claude/claude_desktop_config.json"); }

  l10n::testing::UiLanguageGuard language_;
  base::testing::ManualClock clock_;
  // path() belongs to the base class, which is fully constructed before this initialiser runs.
  fs::path program_ = path("apps/orvandel");
  bool home_ = true;
  bool program_known_ = true;
  // Kept for the whole test, so cached states and the last notice pass from one call to the next.
  SetupPageFields page_;
};

// Covers both ways a program can be in a temporary place: by its path, and by the mode of the
// folder it is in.
TEST_F(SetupPageTest, TemporaryPlaces) {
  write_text(path("real-temp/mount/orvandel"), "");
  // Gives the same file two spellings. Comparing the paths as text would miss a match when just
  // one side goes through the link, so the cases try the link on either side.
  fs::create_symlink(path("real-temp"), path("temp-link"));
  fs::create_directories(path("shared"));
  // chmod is used because the umask would clip a mode given at creation.
  ASSERT_EQ(::chmod(path("shared").c_str(), 0777), 0);
  fs::create_directories(path("private"));
  ASSERT_EQ(::chmod(path("private").c_str(), 0755), 0);
  struct Case {
    const char* name;
    std::optional<fs::path> program;
    fs::path temp_folder;
    bool expected;
  };
  // "/VolumesX" begins with the letters of "/Volumes" but is another folder, so matching must go
  // by whole path parts. The TMPDIR case ends in a separator, which must not spoil the match.
  // Cases with "/var/empty-temp" keep the temporary folder out of the question, so the rest of the
  // path or the folder's mode decides.
  const std::vector<Case> cases = {
      {"no program", std::nullopt, "/tmp", false},
      {"under TMPDIR", path("real-temp/mount/orvandel"), path("real-temp") / "", true},
      {"TMPDIR through its link", path("real-temp/mount/orvandel"), path("temp-link"), true},
      {"program through the link", path("temp-link/mount/orvandel"), path("real-temp"), true},
      {"an AppImage mount", "/tmp/.mount_x/usr/bin/orvandel", "/tmp", true},
      {"a disk image", "/Volumes/Orvandel/Orvandel.app/Contents/MacOS/orvandel", "/tmp", true},
      {"a name that only starts alike", "/VolumesX/orvandel", "/var/empty-temp", false},
      {"translocated", "/private/var/folders/x/T/AppTranslocation/ABC/d/Orvandel.app/Contents/MacOS/orvandel", "/tmp",
       true},
      {"a folder writable by others", path("shared/orvandel"), "/var/empty-temp", true},
      {"a private folder", path("private/orvandel"), "/var/empty-temp", false},
  };
  for (const Case& c : cases) {
    const std::optional<SetupRequest> request =
        c.program ? std::optional<SetupRequest>(SetupRequest{"zorvik-sound", *c.program}) : std::nullopt;
    EXPECT_EQ(runs_from_temporary_place(request, c.temp_folder), c.expected) << c.name;
  }
}

// Checks the cache from both sides of its limit, then the two things that get past it: a setup run
// and an explicit reset.
TEST_F(SetupPageTest, StatesAreKeptForThreeSeconds) {
  const SetupPageEnvironment env = environment();
  const AssistantStates first = refresh_assistant_states(page_, env);
  // Neither config folder exists yet. The list is in a fixed order, Claude Desktop first and Codex
  // last, which front() and back() below rely on.
  EXPECT_EQ(first, (AssistantStates{{Assistant::ClaudeDesktop, AssistantSetupState::NotFound},
                                    {Assistant::Codex, AssistantSetupState::NotFound}}));
  // The file now says Codex is set up, but the page has not been told, so only a fresh read can
  // show it.
  write_text(codex_file(), "[mcp_servers.zorvik-sound]\ncommand = \"" + program_.string() + "\"\n");
  // 2900 ms is still inside the three seconds, so the old answer must come back although the file
  // has changed.
  clock_.advance(2900ms);
  EXPECT_EQ(refresh_assistant_states(page_, env), first);
  // 2900 + 100 makes exactly 3000 ms, so the limit itself already counts as expired.
  clock_.advance(100ms);
  EXPECT_EQ(refresh_assistant_states(page_, env).back(),
            (std::pair{Assistant::Codex, AssistantSetupState::SetUp}));

  // A setup run reads again at once.
  run_assistant_setup(page_, env, Assistant::ClaudeDesktop, true);
  // The clock has not moved since the last read, so this new state can't come from the cache
  // running out.
  EXPECT_EQ(refresh_assistant_states(page_, env).front(),
            (std::pair{Assistant::ClaudeDesktop, AssistantSetupState::SetUp}));

  home_ = false;
  // Without the reset the cached states would still be returned. With no home folder the list is
  // empty, rather than two entries marked NotFound.
  page_.assistant_states.reset();
  EXPECT_TRUE(refresh_assistant_states(page_, env).empty());
}

TEST_F(SetupPageTest, RowsAndButtonsByState) {
  // The entry has the right name but the command of another copy, which gives the "another folder"
  // state. The Codex entry names program_ itself and so counts as set up.
  write_text(claude_file(), "{\"mcpServers\": {\"zorvik-sound\": {\"command\": \"/elsewhere/orvandel\"}}}");
  write_text(codex_file(), "[mcp_servers.zorvik-sound]\ncommand = \"" + program_.string() + "\"\n");
  const SetupButtonModel set_up_claude{Assistant::ClaudeDesktop, "Set Up", true, true};
  const SetupButtonModel update_claude{Assistant::ClaudeDesktop, "Update", true, true};
  const SetupButtonModel remove_claude{Assistant::ClaudeDesktop, "Remove", false, false};
  const SetupButtonModel remove_codex{Assistant::Codex, "Remove", false, false};

  SetupPageModel model = setup_page_model(page_, environment());
  EXPECT_EQ(model.heading, "Assistants on this computer");
  EXPECT_EQ(model.hint, "Set Up adds Orvandel to the assistant. Restart the assistant afterwards.");
  EXPECT_FALSE(model.temporary_place.has_value());
  // An entry for another copy can be removed or updated, with Remove first in the row; one that
  // already matches can only be removed.
  EXPECT_EQ(model.rows, (std::vector<AssistantRowModel>{
                            {Assistant::ClaudeDesktop, "Claude Desktop", "Set up for Orvandel in another folder",
                             {remove_claude, update_claude}},
                            {Assistant::Codex, "Codex", "Set up", {remove_codex}}}));
  EXPECT_EQ(model.others_title, "Other assistants");
  EXPECT_EQ(model.copy_label, "Copy Settings");
  EXPECT_FALSE(model.notice.has_value());

  // A lone brace is broken JSON, so the row gets no buttons and the file can't be overwritten from
  // here. An empty TOML file is valid and merely lacks the entry, so Codex offers Set Up.
  write_text(claude_file(), "{");
  write_text(codex_file(), "");
  // The clock stands still in this test, so each change of the files needs a reset to be seen.
  page_.assistant_states.reset();
  model = setup_page_model(page_, environment());
  EXPECT_EQ(model.rows, (std::vector<AssistantRowModel>{
                            {Assistant::ClaudeDesktop, "Claude Desktop", "Its settings file could not be read", {}},
                            {Assistant::Codex, "Codex", "Not set up yet", {{Assistant::Codex, "Set Up", true, true}}}}));

  // Removing the folder, not just the file, is what makes Codex "not found"; the empty file above
  // gave "not set up yet".
  fs::remove_all(path("codex"));
  write_text(claude_file(), "{\"mcpServers\": {\"zorvik-sound\": {\"command\": \"/elsewhere/orvandel\"}}}");
  ASSERT_EQ(::chmod(program_.parent_path().c_str(), 0777), 0);
  page_.assistant_states.reset();
  model = setup_page_model(page_, environment());
  EXPECT_EQ(model.temporary_place,
            "Orvandel is running from a temporary place, such as its disk image or a download folder. Move it to "
            "Applications (on Windows, install it) and open it from there, then set up assistants.");
  // From a temporary place Update disappears, since it would write a path that may not last, while
  // Remove stays because it writes no program path.
  EXPECT_EQ(model.rows, (std::vector<AssistantRowModel>{
                            {Assistant::ClaudeDesktop, "Claude Desktop", "Set up for Orvandel in another folder",
                             {remove_claude}},
                            {Assistant::Codex, "Codex", "Not found on this computer", {}}}));

  // The flag is part of the id, so the two buttons of one row get different ids.
  EXPECT_EQ(setup_button_id(Assistant::ClaudeDesktop, true), "ai-setup-claude-true");
  EXPECT_EQ(setup_button_id(Assistant::Codex, false), "ai-setup-codex-false");
}

TEST_F(SetupPageTest, SetupRunsEndWithTheirNotice) {
  // Must exist before the first run, since the whole list of warnings is compared further down.
  base::testing::CapturedLog log(base::log::Level::Warn);
  const SetupPageEnvironment env = environment();

  // The codex folder does not exist at this point, so the run has to create it along with the
  // file.
  run_assistant_setup(page_, env, Assistant::Codex, true);
  ASSERT_NE(page_.setup_notice, nullptr);
  EXPECT_EQ(*page_.setup_notice, "Done. Restart Codex to finish.");
  EXPECT_TRUE(fs::exists(codex_file()));

  // There is no Claude settings file yet; removing an entry that isn't there still ends as a
  // success.
  run_assistant_setup(page_, env, Assistant::ClaudeDesktop, false);
  EXPECT_EQ(*page_.setup_notice, "Removed. Restart Claude Desktop to finish.");

  // Valid JSON, but an array where an object is needed. The text inside stands for private content
  // that must reach neither the notice nor the log.
  write_text(claude_file(), "[\"sk-secret\"]");
  run_assistant_setup(page_, env, Assistant::ClaudeDesktop, true);
  EXPECT_EQ(*page_.setup_notice, "The settings of Claude Desktop could not be changed. They were left as they were.");
  EXPECT_EQ(read_text(claude_file()), "[\"sk-secret\"]");

  home_ = false;
  // The notice has the same wording as for the bad file; the cause is found only in the log.
  run_assistant_setup(page_, env, Assistant::Codex, false);
  EXPECT_EQ(*page_.setup_notice, "The settings of Codex could not be changed. They were left as they were.");
  // Comparing the full list also shows that the two successful runs logged no warning. The second
  // line has nothing before its colon because without a home folder there is no file to name.
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "[WARN shell::ai::page] AI Connect setup for Claude Desktop failed: " +
                               claude_file().string() +
                               ": not valid JSON settings (the top level is not an object at line 1, column 1)",
                           "[WARN shell::ai::page] AI Connect setup for Codex failed: : no home folder"}));

  // From a temporary place set up touches nothing.
  home_ = true;
  // The folder is cleared first so that anything the refused run wrote would show up in the check
  // at the end.
  fs::remove_all(path("codex"));
  ASSERT_EQ(::chmod(program_.parent_path().c_str(), 0777), 0);
  run_assistant_setup(page_, env, Assistant::Codex, true);
  EXPECT_TRUE(page_.setup_notice->starts_with("Orvandel is running from a temporary place"));
  EXPECT_FALSE(fs::exists(path("codex")));
}

TEST_F(SetupPageTest, CopySettingsNeedsTheProgramsPath) {
  testing::ScriptedClipboard clipboard;
  // With the path unknown, copying leaves the clipboard and the notice untouched, the place does
  // not count as temporary, and no rows are shown although the home folder is known.
  program_known_ = false;
  copy_assistant_settings(page_, environment(), clipboard);
  EXPECT_FALSE(clipboard.text.has_value());
  EXPECT_EQ(page_.setup_notice, nullptr);
  EXPECT_FALSE(runs_from_temporary_place(environment()));
  EXPECT_TRUE(setup_page_model(page_, environment()).rows.empty());

  program_known_ = true;
  copy_assistant_settings(page_, environment(), clipboard);
  EXPECT_EQ(clipboard.text, assistant_settings_text({"zorvik-sound", program_}));
  EXPECT_EQ(*page_.setup_notice, "Copied");
}

// One path is written in three syntaxes, a JSON string, a shell word and a TOML string, and each
// has its own quoting rules.
TEST(AssistantSettingsTextTest, QuotesEveryProgramPath) {
  struct Case {
    std::string program;
    std::string json_command;
    std::string shell_word;
    std::string toml_command;
  };
  // In single quotes the shell can't escape an apostrophe, so the word is closed, an escaped one
  // added and the word reopened: it's becomes 'it'\''s'. A backslash is doubled in JSON and TOML
  // but stays single in the shell word, and $HOME must not be expanded.
  const std::vector<Case> cases = {
      {"/opt/orvandel", "\"/opt/orvandel\"", "'/opt/orvandel'", "\"/opt/orvandel\""},
      {"/opt/it's/orvandel", "\"/opt/it's/orvandel\"", "'/opt/it'\\''s/orvandel'", "\"/opt/it's/orvandel\""},
      {"/opt/\"q\"/orvandel", "\"/opt/\\\"q\\\"/orvandel\"", "'/opt/\"q\"/orvandel'", "\"/opt/\\\"q\\\"/orvandel\""},
      {"/opt/a\\b/orvandel", "\"/opt/a\\\\b/orvandel\"", "'/opt/a\\b/orvandel'", "\"/opt/a\\\\b/orvandel\""},
      {"/My Apps/$HOME/orvandel", "\"/My Apps/$HOME/orvandel\"", "'/My Apps/$HOME/orvandel'",
       "\"/My Apps/$HOME/orvandel\""},
  };
  for (const Case& c : cases) {
    // Compared as a whole, so spacing and blank lines count too. In the shell line the bare --
    // ends the options of claude mcp add, so that --mcp goes to the program.
    const std::string expected = "{\n"
                                 "  \"mcpServers\": {\n"
                                 "    \"zorvik-sound\": {\n"
                                 "      \"command\": " + c.json_command + ",\n"
                                 "      \"args\": [\n"
                                 "        \"--mcp\"\n"
                                 "      ]\n"
                                 "    }\n"
                                 "  }\n"
                                 "}\n"
                                 "\n"
                                 "Claude Code:\n"
                                 "claude mcp add zorvik-sound -- " + c.shell_word + " --mcp\n"
                                 "\n"
                                 "Codex, in ~/.codex/config.toml:\n"
                                 "[mcp_servers.zorvik-sound]\n"
                                 "command = " + c.toml_command + "\n"
                                 "args = [\"--mcp\"]\n"
                                 "tool_timeout_sec = 900\n";
    EXPECT_EQ(assistant_settings_text({"zorvik-sound", c.program}), expected) << c.program;
  }
}

}  // namespace
}  // namespace shell::ai::page
