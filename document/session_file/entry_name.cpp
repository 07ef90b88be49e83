/*
 * Turns the text of an entry name into a typed description of the entry, or refuses it.
 * classify_entry_name compares the four fixed names first, then applies the byte and path rules,
 * and only then looks at the "parts/" and "chunks/" prefixes, handing the remaining text to the
 * part-name, chunk-id and chunk-kind checks. A name that passes the general rules and has neither
 * prefix is kept whole as an OtherEntry. No state is held between calls, so repeated names are for
 * the caller to detect.
 */
#include "document/session_file/entry_name.h"

#include <algorithm>

#include <fmt/format.h>

namespace sound_app::document {

namespace {

constexpr std::string_view kPartsPrefix = "parts/";
constexpr std::string_view kChunksPrefix = "chunks/";
constexpr std::string_view kPartSuffix = ".json";

bool is_lower_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// Printable ASCII without the space, and neither ':' nor '\', so the name can't be a drive path or
// use a second kind of separator. The 200-byte cap includes a folder's final '/'.
bool has_valid_bytes(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/') {
    return false;
  }
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x21 && byte <= 0x7E && c != ':' && c != '\\';
  });
}

bool has_valid_components(std::string_view path) {
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = path.find('/', start);
    // On the last component `slash` is npos, and the huge count this gives is clamped by substr to
    // the end of the path.
    const std::string_view component = path.substr(start, slash - start);
    if (component.empty() || component == "." || component == "..") {
      return false;
    }
    if (slash == std::string_view::npos) {
      return true;
    }
    start = slash + 1;
  }
}

}  // namespace

// Upper-case digits are refused, so an id has a single spelling. Each pair makes one byte: "a7"
// gives 10 << 4 | 7 = 167.
std::optional<base::ChunkId> chunk_id_from_hex(std::string_view text) {
  base::ChunkId id;
  if (text.size() != id.bytes.size() * 2) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < id.bytes.size(); ++i) {
    const int high = hex_digit(text[2 * i]);
    const int low = hex_digit(text[2 * i + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    id.bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return id;
}

bool is_valid_part_name(std::string_view name) {
  return !name.empty() && name.size() <= 64 &&
         std::all_of(name.begin(), name.end(), [](char c) { return is_lower_alnum(c) || c == '_' || c == '-'; });
}

std::expected<std::string, ProjectFileError> check_chunk_kind(std::string_view kind) {
  if (kind.empty() || kind.size() > 16 || !std::all_of(kind.begin(), kind.end(), is_lower_alnum)) {
    return std::unexpected(container_error(fmt::format("bad chunk kind {}", kind)));
  }
  return std::string(kind);
}

std::expected<ContainerEntry, ProjectFileError> classify_entry_name(std::string_view name) {
  if (name == kManifestName) {
    return ManifestEntry{};
  }
  if (name == kDocumentName) {
    return DocumentEntry{};
  }
  if (name == kThumbnailName) {
    return ThumbnailEntry{};
  }
  if (name == kMimetypeName) {
    return MimetypeEntry{};
  }
  const bool folder = name.ends_with('/');
  // One final '/' is dropped before the component check, as it would read as an empty component;
  // "a//" still fails because "a/" remains.
  if (!has_valid_bytes(name) || !has_valid_components(folder ? name.substr(0, name.size() - 1) : name)) {
    return std::unexpected(container_error(fmt::format("entry name {}", name)));
  }
  if (folder) {
    return FolderEntry{};
  }
  if (name.starts_with(kPartsPrefix)) {
    // 6 + 1 + 5 = 12 characters: a part name of at least one character between prefix and suffix.
    const std::size_t least = kPartsPrefix.size() + 1 + kPartSuffix.size();
    if (name.size() >= least && name.ends_with(kPartSuffix)) {
      const std::string_view part =
          name.substr(kPartsPrefix.size(), name.size() - kPartsPrefix.size() - kPartSuffix.size());
      if (is_valid_part_name(part)) {
        return PartEntry{std::string(part)};
      }
    }
    return std::unexpected(container_error(fmt::format("part name {}", name)));
  }
  if (name.starts_with(kChunksPrefix)) {
    const std::string_view rest = name.substr(kChunksPrefix.size());
    const std::size_t dot = rest.find('.');
    const std::optional<base::ChunkId> id =
        dot == std::string_view::npos ? std::nullopt : chunk_id_from_hex(rest.substr(0, dot));
    if (!id) {
      return std::unexpected(container_error(fmt::format("chunk name {}", name)));
    }
    // The split is at the first dot, so a kind with a dot of its own fails here.
    auto kind = check_chunk_kind(rest.substr(dot + 1));
    if (!kind) {
      return std::unexpected(kind.error());
    }
    return ChunkEntry{std::move(*kind), *id};
  }
  return OtherEntry{std::string(name)};
}

}  // namespace sound_app::document
