// orv_text_tables OUTPUT_FOLDER EN.json DE.json FR.json ES.json HU.json SK.json RO.json
//
// Turns the seven text data files (in Language order) into constant C++ tables. A bad data
// file, a missing message among them, stops it with one line naming the file, the group and
// the message, and nothing is written.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "texts/tools/data_file_reader.h"
#include "texts/tools/language_tables.h"
#include "texts/tools/table_writer.h"

namespace {

constexpr std::array<const char*, 7> language_codes{"en", "de", "fr", "es", "hu", "sk", "ro"};

std::string current_contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the file only when its contents change, so that unchanged tables are not rebuilt;
// the new contents go to a temporary file first and are moved over the old one.
bool write_if_changed(const std::filesystem::path& path, const std::string& contents) {
  std::error_code error;
  if (std::filesystem::exists(path, error) && current_contents(path) == contents) {
    return true;
  }
  std::filesystem::create_directories(path.parent_path(), error);
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << contents;
    if (!out.flush()) {
      return false;
    }
  }
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 + static_cast<int>(language_codes.size())) {
    std::fprintf(stderr,
                 "usage: orv_text_tables OUTPUT_FOLDER en.json de.json fr.json es.json hu.json "
                 "sk.json ro.json\n");
    return 2;
  }
  std::vector<text_tables::DataFile> files;
  std::vector<std::string> codes;
  for (std::size_t i = 0; i < language_codes.size(); ++i) {
    auto file = text_tables::read_data_file(argv[2 + i]);
    if (!file) {
      std::fprintf(stderr, "%s\n", file.error().message.c_str());
      return 1;
    }
    files.push_back(std::move(*file));
    codes.emplace_back(language_codes[i]);
  }
  const auto languages = text_tables::build_language_tables(files, codes);
  if (!languages) {
    std::fprintf(stderr, "%s\n", languages.error().message.c_str());
    return 1;
  }
  const std::filesystem::path output = argv[1];
  for (const text_tables::GeneratedFile& generated : text_tables::generate_sources(*languages)) {
    if (!write_if_changed(output / generated.path, generated.contents)) {
      std::fprintf(stderr, "%s: cannot be written\n", (output / generated.path).c_str());
      return 1;
    }
  }
  return 0;
}
