// Compiles the icon folder into C++: a header with the sorted icon names, checked at compile
// time by `IconId`, and a source with each icon's SVG text.
//
//   orv_icon_table <output folder> <icon.svg>...

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct IconFile {
  std::string name;
  std::string svg;
};

constexpr std::string_view kDelimiter = "icon";

bool read_icon(const std::filesystem::path& path, IconFile& icon) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  icon.name = path.stem().string();
  icon.svg = bytes.str();
  return true;
}

// Writes `text` to `path` only when it differs, so that an unchanged table rebuilds nothing.
bool write_if_changed(const std::filesystem::path& path, const std::string& text) {
  std::ifstream old(path, std::ios::binary);
  if (old) {
    std::ostringstream bytes;
    bytes << old.rdbuf();
    if (bytes.str() == text) return true;
  }
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::string names_header(const std::vector<IconFile>& icons) {
  std::string out =
      "#pragma once\n\n// Generated from widgets/resources/icons/ by orv_icon_table: do not edit.\n\n"
      "#include <array>\n#include <string_view>\n\nnamespace ui::icons {\n\n"
      "// Every icon of the set, sorted.\n";
  out += "inline constexpr std::array<std::string_view, " + std::to_string(icons.size()) + "> kNames{\n";
  for (const IconFile& icon : icons) out += "    \"" + icon.name + "\",\n";
  out += "};\n\n}  // namespace ui::icons\n";
  return out;
}

std::string table_source(const std::vector<IconFile>& icons) {
  std::string out =
      "// Generated from widgets/resources/icons/ by orv_icon_table: do not edit.\n\n"
      "#include \"widgets/icon_table.h\"\n\nnamespace ui::icons {\n\n";
  out += "const std::array<std::string_view, " + std::to_string(icons.size()) + "> kFiles{\n";
  for (const IconFile& icon : icons) {
    out += "    R\"" + std::string(kDelimiter) + "(" + icon.svg + ")" + std::string(kDelimiter) + "\",\n";
  }
  out += "};\n\n}  // namespace ui::icons\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: orv_icon_table <output folder> <icon.svg>...\n");
    return 2;
  }
  const std::filesystem::path output = argv[1];
  std::vector<IconFile> icons;
  for (int i = 2; i < argc; ++i) {
    IconFile icon;
    if (!read_icon(argv[i], icon)) {
      std::fprintf(stderr, "orv_icon_table: cannot read %s\n", argv[i]);
      return 1;
    }
    if (icon.svg.find(")" + std::string(kDelimiter) + "\"") != std::string::npos) {
      std::fprintf(stderr, "orv_icon_table: %s holds the table's string delimiter\n", argv[i]);
      return 1;
    }
    icons.push_back(std::move(icon));
  }
  std::ranges::sort(icons, {}, &IconFile::name);
  const bool written = write_if_changed(output / "include/widgets/icon_names.h", names_header(icons)) &&
                       write_if_changed(output / "icon_table.cpp", table_source(icons));
  if (!written) {
    std::fprintf(stderr, "orv_icon_table: cannot write into %s\n", output.string().c_str());
    return 1;
  }
  return 0;
}
