/*
 * Converts a container's manifest between its struct, a JSON value and text, and builds a new one
 * from the data about to be saved. Reading puts members it does not know into `extra` fields at
 * three levels (manifest, part entry and chunk entry), and manifest_value writes them out again,
 * so they survive a read and a write. parse_manifest adds a check for repeated keys to
 * manifest_from_value, which the journal reader calls directly. build_part_table takes over
 * extras, versions and the creation time from the container the data came from.
 */
#include "document/session_file/container_manifest.h"

#include <fmt/format.h>

#include <span>

#include "base/json/read.h"
#include "base/json/record.h"
#include "base/json/write.h"
#include "base/version.h"
#include "document/session_file/entry_name.h"
#include "document/session_file/json_repeats.h"
#include "document/session_file/json_text.h"

namespace sound_app::document {

namespace json = base::json;
using json::Value;

namespace {

// Finishes an object by adding the kept unknown members after the known ones. An `extra` that is
// not an object adds nothing.
Value with_extra(json::ObjectBuilder& object, const Value& extra) {
  if (extra.is_object()) {
    for (const auto& [key, value] : json::members_of(extra)) {
      object.set(key, value);
    }
  }
  return object.take();
}

// Only "size" is required; the other members land in `extra` instead of failing the read.
json::Result<PartInfo> read_part_info(const Value& value) {
  PartInfo info;
  auto read = json::RecordReader("PartInfo").required("size", json::into(info.size)).keep_unknown(info.extra).read(value);
  if (!read) {
    return std::unexpected(std::move(read.error()));
  }
  return info;
}

json::Result<std::string> read_chunk_kind(const Value& value) {
  auto text = json::read_string(value);
  if (!text) {
    return std::unexpected(std::move(text.error()));
  }
  auto kind = check_chunk_kind(*text);
  if (!kind) {
    // The kind check reports a project error, but record readers pass on JSON errors, so only its
    // display text is carried over.
    return std::unexpected(json::Error{kind.error().display()});
  }
  return std::move(*kind);
}

json::Result<ChunkInfo> read_chunk_info(const Value& value) {
  ChunkInfo info;
  auto read = json::RecordReader("ChunkInfo")
                  .required("kind", json::into(info.kind, read_chunk_kind))
                  .required("size", json::into(info.size))
                  .keep_unknown(info.extra)
                  .read(value);
  if (!read) {
    return std::unexpected(std::move(read.error()));
  }
  return info;
}

}  // namespace

Value manifest_value(const ContainerManifest& manifest) {
  json::ObjectBuilder parts;
  for (const auto& [name, info] : manifest.parts) {
    json::ObjectBuilder member;
    member.set("size", Value(info.size));
    parts.set(name, with_extra(member, info.extra));
  }
  json::ObjectBuilder chunks;
  for (const auto& [id, info] : manifest.chunks) {
    json::ObjectBuilder member;
    member.set("kind", Value(info.kind)).set("size", Value(info.size));
    chunks.set(id, with_extra(member, info.extra));
  }
  json::ObjectBuilder object;
  object.set("format", Value(manifest.format))
      .set("version", Value(manifest.version))
      .set("min_reader", Value(manifest.min_reader))
      .set("app_version", Value(manifest.app_version))
      .set("created", Value(manifest.created))
      .set("modified", Value(manifest.modified))
      .set("parts", parts.take())
      .set("chunks", chunks.take());
  // Without a thumbnail the key is left out altogether rather than written as null.
  if (manifest.thumbnail) {
    object.set("thumbnail", Value(*manifest.thumbnail));
  }
  return with_extra(object, manifest.extra);
}

std::expected<void, std::string> manifest_to_json(const ContainerManifest& manifest, std::string& out) {
  return append_json(manifest_value(manifest), out, /*indented=*/false);
}

// The six required keys must be present; missing "parts", "chunks" or "thumbnail" leave the field
// at its initial value. The version numbers are only read here, not compared with what this code
// supports.
json::Result<ContainerManifest> manifest_from_value(const Value& value) {
  ContainerManifest manifest;
  auto read = json::RecordReader("Manifest")
                  .required("format", json::into(manifest.format))
                  .required("version", json::into(manifest.version))
                  .required("min_reader", json::into(manifest.min_reader))
                  .required("app_version", json::into(manifest.app_version))
                  .required("created", json::into(manifest.created))
                  .required("modified", json::into(manifest.modified))
                  .optional("parts", json::into(manifest.parts,
                                                [](const Value& v) { return json::read_map<PartInfo>(v, read_part_info); }))
                  .optional("chunks", json::into(manifest.chunks,
                                                 [](const Value& v) { return json::read_map<ChunkInfo>(v, read_chunk_info); }))
                  .optional("thumbnail", json::into(manifest.thumbnail, json::read_optional_string))
                  .keep_unknown(manifest.extra)
                  .read(value);
  if (!read) {
    return std::unexpected(std::move(read.error()));
  }
  return manifest;
}

namespace {

// A known key of the manifest, of a part's entry or of a chunk's entry may not
// repeat; part names, chunk ids and the keys of unknown values may.
std::span<const std::string_view> manifest_keys_that_may_not_repeat(std::span<const std::string> path) {
  static constexpr std::string_view kManifestKeys[] = {"format",   "version", "min_reader", "app_version", "created",
                                                       "modified", "parts",   "chunks",     "thumbnail"};
  static constexpr std::string_view kPartKeys[] = {"size"};
  static constexpr std::string_view kChunkKeys[] = {"kind", "size"};
  // The path holds the keys leading to the object being parsed, and is empty for the manifest
  // itself. The path "parts", "x" is the entry of part x, where "size" may not repeat; the path
  // "parts" alone falls through to the empty list, so part names may.
  if (path.empty()) {
    return kManifestKeys;
  }
  if (path.size() == 2 && path[0] == "parts") {
    return kPartKeys;
  }
  if (path.size() == 2 && path[0] == "chunks") {
    return kChunkKeys;
  }
  return {};
}

}  // namespace

// The repeat rule is applied while the text is being parsed; manifest_from_value receives a
// finished value and makes no such check.
json::Result<ContainerManifest> parse_manifest(std::string_view text) {
  auto value = parse_allowing_repeats(text, manifest_keys_that_may_not_repeat);
  if (!value) {
    return std::unexpected(std::move(value.error()));
  }
  return manifest_from_value(*value);
}

// Takes each member as it stands, so a part may be of any JSON type; only the map around them is
// read here.
json::Result<std::map<std::string, Value>> read_parts_map(const Value& value) {
  return json::read_map<Value>(value, [](const Value& member) -> json::Result<Value> { return member; });
}

// Describes `data` as it will be stored, with `now` as the time of the change. A bad part name or
// a part that cannot be serialised fails the whole table.
std::expected<ContainerManifest, ProjectFileError> build_part_table(const ContainerData& data, std::int64_t now) {
  ContainerManifest manifest;
  manifest.version = kContainerVersion;
  manifest.min_reader = kReaderVersion;
  // Keeps the higher numbers of a container written in a later format. A carried pair of 5 and 4
  // replaces both values, 5 and 2 replaces only the version, and 2 and 4 replaces neither, because
  // the second number is looked at only when the first is at least 3.
  if (data.carried.carried_version && data.carried.carried_version->first >= 3) {
    manifest.version = data.carried.carried_version->first;
    if (data.carried.carried_version->second >= 3) {
      manifest.min_reader = data.carried.carried_version->second;
    }
  }
  for (const auto& [name, value] : data.parts) {
    if (!is_valid_part_name(name)) {
      return std::unexpected(container_error(fmt::format("bad part name {}", name)));
    }
    auto text = json_to_string(value);
    if (!text) {
      return std::unexpected(std::move(text.error()));
    }
    // The size is the byte length of the text from json_to_string, so the entry itself has to be
    // written from that same form or the two will disagree.
    PartInfo info{text->size(), Value::object()};
    if (const auto extra = data.carried.part_extras.find(name); extra != data.carried.part_extras.end()) {
      info.extra = extra->second;
    }
    manifest.parts.emplace(name, std::move(info));
  }
  for (const auto& [id, chunk] : data.chunks) {
    // A chunk without bytes is still listed, with size 0.
    ChunkInfo info{chunk.kind, chunk.bytes ? chunk.bytes->size() : 0, Value::object()};
    if (const auto extra = data.carried.chunk_extras.find(id); extra != data.carried.chunk_extras.end()) {
      info.extra = extra->second;
    }
    manifest.chunks.emplace(chunk_id_to_hex(id), std::move(info));
  }
  manifest.format = kContainerKind;
  manifest.app_version = base::kVersion;
  // Normalised to an object, so a carried value of another type becomes an empty one.
  manifest.extra = data.carried.extra.is_object() ? data.carried.extra : Value::object();
  if (data.thumbnail) {
    manifest.thumbnail = std::string(kThumbnailName);
  }
  // The first creation time is kept across saves; only a container without one starts at `now`.
  manifest.created = data.carried.created.value_or(now);
  manifest.modified = now;
  return manifest;
}

// Drops the fraction of a second, and gives 0 for a time before 1970.
std::int64_t unix_seconds(std::chrono::system_clock::time_point time) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
  return seconds < 0 ? 0 : seconds;
}

}  // namespace sound_app::document
