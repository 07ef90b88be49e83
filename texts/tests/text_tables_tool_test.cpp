// Runs the built table generator on small data files: each bad file must stop it with one
// line naming the file, the group and the message, and leave nothing generated.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Result of one run. It owns the temporary folder, so a test can still read the generated files as
// long as it keeps the ToolRun; output_folder is only a path into it.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
  std::unique_ptr<base::testing::TempFolder> folder;  // holds the output folder
  fs::path output_folder;
};

std::string fixture(const std::string& name) { return std::string(ORV_TEXT_FIXTURES) + "/" + name; }

// Runs the tool with `english` and `second` as the English and German files and `rest` for
// the other five languages.
ToolRun run_tool(const std::string& english, const std::string& second,
                 const std::string& rest = "en.json") {
  auto temporary = std::make_unique<base::testing::TempFolder>();
  const fs::path folder = temporary->path();
  // Each path goes in single quotes so that the shell keeps one with spaces as one argument. The
  // generated folder is only named here, not created, so its existence after the run tells that
  // the tool wrote something.
  std::string command =
      std::string("'") + ORV_TEXT_TABLES_TOOL + "' '" + (folder / "generated").string() + "'";
  // Position decides the language: English first, German second, then the five others, seven files
  // in all.
  for (const std::string& file : {fixture(english), fixture(second)}) {
    command += " '" + file + "'";
  }
  for (int i = 0; i < 5; ++i) {
    command += " '" + fixture(rest) + "'";
  }
  // Both streams go to files beside the generated folder, not into it, so the checks that it does
  // not exist still hold.
  command += " >'" + (folder / "out.txt").string() + "' 2>'" + (folder / "err.txt").string() + "'";
  const int raw = std::system(command.c_str());
  ToolRun run;
  // system returns a wait status, not the exit code, so the code has to be unpacked; -1 stands for
  // a shell that did not exit normally and matches neither 0 nor 1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = base::testing::read_file_text(folder / "out.txt");
  run.err = base::testing::read_file_text(folder / "err.txt");
  run.folder = std::move(temporary);
  run.output_folder = folder / "generated";
  return run;
}

struct Refusal {
  const char* file;
  const char* message;
  bool as_english = false;  // the file stands in for English rather than German
};

class RefusedDataFile : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedDataFile, StopsWithOneMessageAndGeneratesNothing) {
  const Refusal& refusal = GetParam();
  // empty.json would be refused too, so a bad English file also shows that English is reported
  // before the second file.
  const ToolRun run =
      refusal.as_english ? run_tool(refusal.file, "empty.json") : run_tool("en.json", refusal.file);
  EXPECT_EQ(run.status, 1);
  // Compares the whole error output, so a second line or a differing path fails: for
  // short_row.json it is the fixture's path, ": ", the message and one newline.
  EXPECT_EQ(run.err, fixture(refusal.file) + ": " + refusal.message + "\n");
  EXPECT_FALSE(fs::exists(run.output_folder));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RefusedDataFile,
    testing::Values(
        Refusal{"duplicate_message.json",
                "group EditorTexts, message unnamed_chapter: duplicate field `unnamed_chapter` at "
                "line 1 column 68"},
        Refusal{"duplicate_group.json",
                "group StartTexts: duplicate field `StartTexts` at line 1 column 46"},
        Refusal{"unknown_message.json",
                "group ShellTexts, message quit_everything: no such message in English"},
        Refusal{"unknown_group.json", "group MenuTexts: no such group"},
        Refusal{"short_row.json",
                "group EditorTexts, message effects: row 1 has 2 texts where row 0 has 3"},
        Refusal{"long_triple.json",
                "group StartTexts, message step_count: a list of 4 texts where English has a list "
                "of 3 texts"},
        Refusal{
            "text_for_list.json",
            "group EditorTexts, message effect_groups: a text where English has a list of 2 texts"},
        Refusal{"invalid_utf8.json",
                "group WidgetTexts, message close_tab: syntax error while parsing value - invalid "
                "string: "
                "ill-formed UTF-8 byte at line 1 column 43"},
        Refusal{"malformed_placeholder.json",
                "group EditorTexts, message unnamed_chapter: malformed placeholder \"{N}\" in "
                "\"Kapitel {N}\""},
        Refusal{"empty_text.json", "group UiTexts, message ok: a text is empty"},
        Refusal{"message_object.json",
                "group UiTexts, message ok: map where a text, a list of texts or rows of texts "
                "belong"},
        Refusal{"one_missing.json",
                "group StartTexts, message help: the message is missing (English: \"Help\")"},
        Refusal{"missing_group.json", "group WidgetTexts: the group is missing"},
        Refusal{"lost_placeholder.json",
                "group EditorTexts, message unnamed_chapter: placeholders none where English has "
                "{n}"},
        Refusal{"english_keyword_name.json",
                "group UiTexts, message delete: the name cannot be a field (lower-case snake "
                "case, no C++ keyword)",
                true},
        Refusal{"english_missing_group.json", "group WidgetTexts: the group is missing", true}),
    [](const testing::TestParamInfo<Refusal>& info) {
      // gtest allows only letters, digits and underscores in these names, which the dot of the
      // file name breaks: short_row.json becomes short_row. The names must also be unique, so a
      // file can be listed once.
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

TEST(TextTablesTool, RefusesALanguageWithoutTexts) {
  // The first two files are complete; the five others all lack their groups, yet a single line
  // about one group is expected.
  const ToolRun run = run_tool("en.json", "complete_de.json", "empty.json");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, fixture("empty.json") + ": group UiTexts: the group is missing\n");
  EXPECT_FALSE(fs::exists(run.output_folder));
}

// The generated source of one group's instance for one language.
std::string instance_source(const std::string& source, const std::string& group,
                            const std::string& code) {
  // An instance starts at a line such as "    EditorTexts{  // de" and ends before its closing "
  // },". A missing instance gives an empty string, in which the find of the calling test fails.
  const std::size_t begin = source.find("    " + group + "{  // " + code + "\n");
  if (begin == std::string::npos) return {};
  return source.substr(begin, source.find("\n    },\n", begin) - begin);
}

TEST(TextTablesTool, WritesEachLanguagesOwnTexts) {
  const ToolRun run = run_tool("en.json", "complete_de.json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
  const std::string source = base::testing::read_file_text(run.output_folder / "text_tables.cpp");
  // The number is the length in bytes: 7 for Kapitel, 1 for the blank and 3 for {n} make 11.
  EXPECT_NE(instance_source(source, "EditorTexts", "de")
                .find(".unnamed_chapter = std::string_view(\"Kapitel {n}\", 11)"),
            std::string::npos);
  EXPECT_NE(
      instance_source(source, "StartTexts", "de").find(".help = std::string_view(\"Hilfe\", 5)"),
      std::string::npos);
  // Bytes outside printable ASCII are written as octal escapes: "ß" is C3 9F.
  EXPECT_NE(instance_source(source, "WidgetTexts", "de")
                .find(".close_tab = std::string_view(\"Tab schlie\\303\\237en\", 14)"),
            std::string::npos);
  // French is one of the five languages given en.json, so its own instance carries the English
  // text.
  EXPECT_NE(instance_source(source, "WidgetTexts", "fr")
                .find(".close_tab = std::string_view(\"Close tab\", 9)"),
            std::string::npos);
}

}  // namespace
