/*
 * Builds names for files that sit beside a given one. Both public functions split the name into
 * stem and extension, then join new parts to the same parent folder; nothing touches the disk.
 */
#include "base/sibling_paths.h"

#include <optional>
#include <string>

#include "base/utf8_lossy.h"

namespace base {

namespace {

struct NameParts {
  std::string stem;
  std::optional<std::string> extension;
};

NameParts split_name(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const std::size_t dot = name.rfind('.');
  // A dot at position 0 marks a hidden name, not an extension.
  if (dot == std::string::npos || dot == 0 || name == "..") {
    return {utf8_lossy(name), std::nullopt};
  }
  // "a.tar.gz" splits into "a.tar" and "gz". "Notes." has an empty extension, which still counts
  // as one, so its backup is "Notes.bak.".
  return {utf8_lossy(std::string_view(name).substr(0, dot)),
          utf8_lossy(std::string_view(name).substr(dot + 1))};
}

}  // namespace

std::filesystem::path backup_path(const std::filesystem::path& path) {
  const NameParts parts = split_name(path);
  std::string name = parts.stem + ".bak";
  if (parts.extension) {
    name += "." + *parts.extension;
  }
  return path.parent_path() / name;
}

std::filesystem::path path_with_suffix(const std::filesystem::path& path, std::string_view suffix,
                                       std::string_view extension) {
  std::string name = split_name(path).stem;
  name.append(suffix);
  name += '.';
  name.append(extension);
  return path.parent_path() / name;
}

}  // namespace base
