#include "base/json/json.h"
#include "session/chars.h"
#include "session/json_support.h"
#include "session/media_ref.h"

namespace sound_app::session {
namespace {

namespace json = base::json;
using json::into;
using json_support::append;
using json_support::fail;
using json_support::finish;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

json::Result<std::array<std::uint8_t, 32>> read_hash(const Json& value) {
  using Hash = std::array<std::uint8_t, 32>;
  auto text = json::read_string(value);
  if (!text) return fail<Hash>(std::move(text.error()));
  const bool ascii = std::all_of(text->begin(), text->end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (text->size() != 64 || !ascii) return fail<Hash>(json::Error{"hash must be 64 hex digits"});
  Hash hash{};
  for (std::size_t i = 0; i < hash.size(); ++i) {
    const int high = hex_digit((*text)[2 * i]);
    const int low = hex_digit((*text)[2 * i + 1]);
    if (high < 0 || low < 0) return fail<Hash>(json::Error{"invalid digit found in string"});
    hash[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return hash;
}

std::string hash_text(const std::array<std::uint8_t, 32>& hash) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(64);
  for (std::uint8_t byte : hash) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text;
}

json::Result<std::filesystem::path> read_path(const Json& value) {
  auto text = json::read_string(value);
  if (!text) return fail<std::filesystem::path>(std::move(text.error()));
  return std::filesystem::path(std::move(*text));
}

json::Result<Json> path_value(const std::filesystem::path& path) {
  if (!is_valid_utf8(path.native())) {
    return fail<Json>(json::Error{"path contains invalid UTF-8 characters"});
  }
  return Json(path.native());
}

}  // namespace

json::Result<Fingerprint> Fingerprint::deserialize(const Json& value) {
  Fingerprint fingerprint;
  return finish(json::RecordReader("Fingerprint")
                    .required("size", into(fingerprint.size))
                    .required("modified_ns", into(fingerprint.modified_ns))
                    .required("hash", into(fingerprint.hash, read_hash))
                    .read(value),
                fingerprint);
}

Json Fingerprint::serialize() const {
  Json object = Json::object();
  append(object, "size", Json(size));
  append(object, "modified_ns", Json(modified_ns));
  append(object, "hash", Json(hash_text(hash)));
  return object;
}

json::Result<MediaRef> MediaRef::deserialize(const Json& value) {
  MediaRef ref;
  return finish(json::RecordReader("MediaRef")
                    .required("id", into(ref.id))
                    .required("path", into(ref.path, read_path))
                    .optional("relative", json_support::into_optional(ref.relative, read_path))
                    .required("fingerprint", into(ref.fingerprint, Fingerprint::deserialize))
                    .optional("sample_rate", into(ref.sample_rate))
                    .optional("channels", into(ref.channels))
                    .optional("frames", into(ref.frames))
                    .read(value),
                ref);
}

json::Result<Json> MediaRef::serialize() const {
  auto stored_path = path_value(path);
  if (!stored_path) return stored_path;
  Json stored_relative(nullptr);
  if (relative) {
    auto value = path_value(*relative);
    if (!value) return value;
    stored_relative = std::move(*value);
  }
  Json object = Json::object();
  append(object, "id", Json(id));
  append(object, "path", std::move(*stored_path));
  append(object, "relative", std::move(stored_relative));
  append(object, "fingerprint", fingerprint.serialize());
  append(object, "sample_rate", Json(static_cast<std::uint64_t>(sample_rate)));
  append(object, "channels", Json(channels));
  append(object, "frames", Json(frames));
  return object;
}

}  // namespace sound_app::session
