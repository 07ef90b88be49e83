#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Files under `folder` that include a Qt header.
std::vector<std::string> files_including_qt(const fs::path& folder) {
  static const std::regex qt_include(R"(^\s*#\s*include\s*[<"](Qt[A-Za-z]*/|Q[A-Z][A-Za-z]*[>"]|qt[a-z]*\.h))");
  std::vector<std::string> found;
  if (!fs::exists(folder)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".cc")) continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      if (std::regex_search(line, qt_include)) {
        found.push_back(entry.path().string() + ": " + line);
        break;
      }
    }
  }
  return found;
}

TEST(QtBoundary, TheCoreFoldersIncludeNoQt) {
  const char* source = std::getenv("ORV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  for (const char* folder : {"base", "session", "dsp", "audio", "document", "engine", "speech",
                             "ai_connect", "platform"}) {
    EXPECT_EQ(files_including_qt(fs::path(source) / folder), std::vector<std::string>{}) << folder;
  }
}

TEST(QtBoundary, TheScanFindsAQtInclude) {
  const char* source = std::getenv("ORV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(files_including_qt(fs::path(source) / "ui" / "qt").empty());
}

}  // namespace
