#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/error.h"
#include "base/json/value.h"
#include "document/container_data.h"
#include "document/session_file/project_file_error.h"

namespace sound_app::document {

inline constexpr std::string_view kContainerKind = "sound";
inline constexpr std::uint32_t kContainerVersion = 2;
// The highest "min_reader" that this release reads.
inline constexpr std::uint32_t kReaderVersion = 2;

struct PartInfo {
  std::uint64_t size = 0;  // bytes of the part's compact JSON text
  base::json::Value extra = base::json::Value::object();
  bool operator==(const PartInfo&) const = default;
};

struct ChunkInfo {
  std::string kind;
  std::uint64_t size = 0;
  base::json::Value extra = base::json::Value::object();
  bool operator==(const ChunkInfo&) const = default;
};

// The content of "manifest.json".
struct ContainerManifest {
  std::string format;
  std::string app_version;
  base::json::Value extra = base::json::Value::object();  // unknown keys, in the order read
  std::optional<std::string> thumbnail;
  std::int64_t created = 0;
  std::int64_t modified = 0;
  std::map<std::string, PartInfo> parts;   // by part name
  std::map<std::string, ChunkInfo> chunks;  // by chunk id text
  std::uint32_t version = 0;
  std::uint32_t min_reader = 0;
  bool operator==(const ContainerManifest&) const = default;
};

// The manifest as a JSON object: format, version, min_reader, app_version,
// created, modified, parts, chunks, thumbnail (only when there is one), then the
// unknown keys.
base::json::Value manifest_value(const ContainerManifest& manifest);

// Appends the manifest's compact text; fails only on a string that is not UTF-8.
[[nodiscard]] std::expected<void, std::string> manifest_to_json(const ContainerManifest& manifest,
                                                                std::string& out);

// Reads a manifest object: "missing field `{}`" for format, version, min_reader,
// app_version, created and modified in that order (and a part's "size", a chunk's
// "kind" and "size"); unknown keys kept; a null "thumbnail" is none.
[[nodiscard]] base::json::Result<ContainerManifest> manifest_from_value(const base::json::Value& value);

// Parses manifest text: one object, white space around it and nothing else;
// duplicate keys and nesting deeper than 128 levels are refused.
[[nodiscard]] base::json::Result<ContainerManifest> parse_manifest(std::string_view text);

// An object of parts: part name to value, ordered by name.
[[nodiscard]] base::json::Result<std::map<std::string, base::json::Value>> read_parts_map(
    const base::json::Value& value);

// The manifest of a save at `now` (seconds since 1970): the carried version when
// it is 3 or more, else 2 (min_reader likewise); "created" kept when carried;
// parts sized by their compact text. Refuses a bad part name ("bad part name {}")
// and a value that cannot be written as JSON.
[[nodiscard]] std::expected<ContainerManifest, ProjectFileError> build_part_table(const ContainerData& data,
                                                                                  std::int64_t now);

// Whole seconds since 1970-01-01 UTC; 0 for a time before it.
std::int64_t unix_seconds(std::chrono::system_clock::time_point time);

}  // namespace sound_app::document
