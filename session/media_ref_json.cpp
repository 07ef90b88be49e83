/*
 * Converts fingerprints and media references to and from JSON through two constexpr field tables,
 * which the public methods at the end run in either direction. Two codecs serve the fields that
 * need a check of their own: a path must be UTF-8 to be written, and a hash must be well-formed
 * hex to be read. Only values are handled; no file is opened or looked for.
 */
#include "base/json/json.h"
#include "base/utf8_lossy.h"
#include "session/json_fields.h"
#include "session/media_ref.h"

namespace sound_app::session {
namespace {

namespace json = base::json;
using json_support::fail;

// Gives -1 outside the three ranges, since 0 is itself a digit's value; 'b' gives 1 + 10 = 11.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A path as its text, which must be valid UTF-8 to be written.
struct PathCodec {
  using Value = std::filesystem::path;

  json::Result<Value> read(const Json& value) const {
    auto text = json::read_string(value);
    if (!text) return fail<Value>(std::move(text.error()));
    return Value(std::move(*text));
  }

  // A POSIX path may hold bytes that are not UTF-8, so this write can fail where the hash's
  // cannot. That is why `MediaRef::serialize` returns a Result and `Fingerprint::serialize` a
  // plain Json.
  json::Result<Json> write(const Value& path) const {
    if (!base::is_valid_utf8(path.native())) {
      return fail<Json>(json::Error{"path contains invalid UTF-8 characters"});
    }
    return Json(path.native());
  }
};

// A hash as 64 hex digits.
struct HashCodec {
  using Value = std::array<std::uint8_t, 32>;

  json::Result<Value> read(const Json& value) const {
    auto text = json::read_string(value);
    if (!text) return fail<Value>(std::move(text.error()));
    const bool ascii = std::all_of(text->begin(), text->end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // The size counts bytes, so 64 bytes of multi-byte characters would pass it alone; the ASCII
    // test gives them this message too. The size test also keeps the index 2 * i + 1 below within
    // the text, at most 63.
    if (text->size() != 64 || !ascii) {
      return fail<Value>(json::Error{"hash must be 64 hex digits"});
    }
    Value hash{};
    for (std::size_t i = 0; i < hash.size(); ++i) {
      const int high = hex_digit((*text)[2 * i]);
      const int low = hex_digit((*text)[2 * i + 1]);
      if (high < 0 || low < 0) return fail<Value>(json::Error{"invalid digit found in string"});
      // The first digit of a pair is the high half: "a7" gives 10 * 16 + 7 = 167.
      hash[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return hash;
  }

  // Writes lowercase only, while `read` takes both cases, so a hash read in uppercase is written
  // back in lowercase.
  Json write(const Value& hash) const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (std::uint8_t byte : hash) {
      text.push_back(kDigits[byte >> 4]);
      text.push_back(kDigits[byte & 0x0F]);
    }
    return Json(std::move(text));
  }
};

// The strings are the stored keys: changing one changes the format, renaming a member does not.
constexpr auto kFingerprint = json_fields::Record<Fingerprint>("Fingerprint")
                                  .required("size", &Fingerprint::size)
                                  .required("modified_ns", &Fingerprint::modified_ns)
                                  .required("hash", &Fingerprint::hash, HashCodec{});

constexpr auto kMediaRef =
    json_fields::Record<MediaRef>("MediaRef")
        .required("id", &MediaRef::id)
        .required("path", &MediaRef::path, PathCodec{})
        .optional("relative", &MediaRef::relative, json_fields::OptionalOf<PathCodec>{})
        .required("fingerprint", &MediaRef::fingerprint)
        .optional("sample_rate", &MediaRef::sample_rate)
        .optional("channels", &MediaRef::channels)
        .optional("frames", &MediaRef::frames);

}  // namespace

json::Result<Fingerprint> Fingerprint::deserialize(const Json& value) {
  return kFingerprint.read(value);
}

Json Fingerprint::serialize() const { return kFingerprint.write(*this); }

json::Result<MediaRef> MediaRef::deserialize(const Json& value) { return kMediaRef.read(value); }

json::Result<Json> MediaRef::serialize() const { return kMediaRef.write(*this); }

}  // namespace sound_app::session
