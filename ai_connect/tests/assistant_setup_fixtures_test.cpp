// The settings files of both assistants, as their apps and users write them, set up and
// cleaned: each result against its golden file, the bytes outside the entry unchanged, and the
// written text read back by Python's and Node's own readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ai_connect/json_entries.h"
#include "ai_connect/toml_entry.h"
#include "base/testing/peer_tool.h"
#include "base/testing/temp_folder.h"

namespace sound_app::ai_connect {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kServer = "zorvik-sound";
// Quotes, a backslash, a space and a dollar sign, which both writers must escape or keep.
const std::string kProgram = "/opt/My \"Sound\" $App\\x/bin/orvandel";

fs::path fixtures() { return fs::path(std::getenv("ORV_SOURCE_DIR")) / "ai_connect/tests/fixtures/assistants"; }

std::vector<fs::path> fixture_files(std::string_view folder, std::string_view extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fixtures() / folder)) {
    if (entry.path().extension() == extension) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

using Edit = std::expected<std::optional<std::string>, std::string> (*)(std::optional<std::string_view>,
                                                                        std::string_view,
                                                                        const std::optional<std::string>&);

// The golden form of an edit's outcome.
std::string outcome_text(const std::expected<std::optional<std::string>, std::string>& outcome) {
  if (!outcome) {
    return "= error: " + outcome.error() + "\n";
  }
  if (!*outcome) {
    return "= no change\n";
  }
  return "= result\n" + **outcome;
}

// Compares with the golden file beside the fixture; ORV_UPDATE_GOLDENS=1 writes it instead.
void expect_golden(const fs::path& fixture, std::string_view operation, const std::string& actual) {
  const fs::path golden = fs::path(fixture).replace_extension(fixture.extension().string() + "." + std::string(operation));
  if (std::getenv("ORV_UPDATE_GOLDENS") != nullptr) {
    base::testing::write_file(golden, actual);
  }
  EXPECT_EQ(actual, base::testing::read_file_text(golden)) << golden;
}

// One written result for the independent readers.
struct Written {
  std::string operation;
  fs::path original;
  fs::path written;
};

class Results {
 public:
  void add(std::string_view operation, const fs::path& original, const std::string& text) {
    const fs::path written = folder_ / (std::to_string(results_.size()) + "-" + original.filename().string());
    base::testing::write_file(written, text);
    results_.push_back({std::string(operation), original, written});
  }

  // Runs `command` with the list of results; it fails on any result it does not read as wanted.
  void check_with(const std::string& command) const {
    const fs::path listing = folder_ / "listing.tsv";
    std::ofstream out(listing, std::ios::binary);
    for (const Written& result : results_) {
      out << result.operation << '\t' << result.original.string() << '\t' << result.written.string() << '\t'
          << kServer << '\t' << kProgram << '\n';
    }
    out.close();
    ASSERT_FALSE(results_.empty());
    EXPECT_EQ(std::system((command + " '" + listing.string() + "'").c_str()), 0) << command;
  }

 private:
  base::testing::TempFolder temporary_;
  fs::path folder_ = temporary_.path();
  std::vector<Written> results_;
};

const std::optional<std::string> kSetUp = kProgram;
const std::optional<std::string> kRemove = std::nullopt;

struct Outcomes {
  std::string text;
  std::expected<std::optional<std::string>, std::string> set_up;
  std::expected<std::optional<std::string>, std::string> removed;
};

// Sets up and removes on the fixture, checks both against their goldens and that a second set
// up changes nothing more.
Outcomes edit_fixture(const fs::path& fixture, Edit edit) {
  Outcomes outcomes{base::testing::read_file_text(fixture), {}, {}};
  outcomes.set_up = edit(outcomes.text, kServer, kSetUp);
  outcomes.removed = edit(outcomes.text, kServer, kRemove);
  expect_golden(fixture, "set-up", outcome_text(outcomes.set_up));
  expect_golden(fixture, "remove", outcome_text(outcomes.removed));
  if (outcomes.set_up && *outcomes.set_up) {
    EXPECT_EQ(edit(**outcomes.set_up, kServer, kSetUp), outcomes.set_up) << fixture << ": set up twice";
  }
  return outcomes;
}

TEST(AssistantSetupFixturesTest, ClaudeDesktopFilesMatchTheirGoldens) {
  Results results;
  for (const fs::path& fixture : fixture_files("claude", ".json")) {
    const auto [text, set_up, removed] = edit_fixture(fixture, edit_claude_config);
    if (set_up && *set_up) {
      results.add("set-up", fixture, **set_up);
      // Every other member keeps its exact text.
      const auto members = parse_json_entries(text);
      for (const JsonEntry& member : *members) {
        if (member.key != "mcpServers") {
          EXPECT_NE((*set_up)->find(member.raw), std::string::npos) << fixture << ": " << member.key;
        }
      }
    }
    if (removed && *removed) {
      results.add("remove", fixture, **removed);
    }
  }
  ORV_REQUIRE_PEER_TOOL("node");
  results.check_with("node '" + (fixtures() / "check_json.js").string() + "'");
}

// The bytes of `original` outside `spans`, in order, must make up `edited` with only the
// splices' own texts between them.
void expect_only_spans_changed(const std::string& original, const CodexEdit& edit,
                               const std::vector<TextSpan>& spans, const fs::path& fixture) {
  const std::size_t mark = original.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  std::string rebuilt;
  std::size_t at = mark;
  for (const TextSplice& splice : edit.splices) {
    const bool inserts = splice.begin == splice.end;
    const bool within_entry = std::any_of(spans.begin(), spans.end(), [&](const TextSpan& span) {
      return span.begin <= splice.begin && splice.end <= span.end;
    });
    EXPECT_TRUE(inserts || within_entry) << fixture << ": a splice at " << splice.begin << " outside the entry";
    rebuilt += original.substr(at, splice.begin - at);
    rebuilt += splice.text;
    at = splice.end;
  }
  rebuilt += original.substr(at);
  EXPECT_EQ(rebuilt, edit.text) << fixture;
}

TEST(AssistantSetupFixturesTest, CodexFilesMatchTheirGoldens) {
  Results results;
  for (const fs::path& fixture : fixture_files("codex", ".toml")) {
    const std::string text = edit_fixture(fixture, edit_codex_config).text;
    const auto spans = codex_entry_spans(text, kServer);
    for (const auto& program : {kSetUp, kRemove}) {
      const auto edit = edit_codex_config_spliced(text, kServer, program);
      if (edit && *edit) {
        ASSERT_TRUE(spans.has_value()) << fixture;
        expect_only_spans_changed(text, **edit, *spans, fixture);
        results.add(program ? "set-up" : "remove", fixture, (*edit)->text);
      }
    }
  }
  ORV_REQUIRE_PEER_TOOL("python3");
  results.check_with("python3 '" + (fixtures() / "check_toml.py").string() + "'");
}

}  // namespace
}  // namespace sound_app::ai_connect
