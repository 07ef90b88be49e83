/*
 * Reads the JSON records of the update feed and the version numbers in them. `read_envelope` and
 * `read_manifest` share `parse_and_read`, which parses the text and hands the value to a reader
 * for that record. Only the shape is checked here: whether the address, digest, size, format or
 * product is acceptable is for `judge_envelope` to decide. The version likewise stays text in the
 * manifest until `parse_version_triple` is called on it.
 */
#include "shell/update/update_info.h"

#include "base/json/json.h"

namespace shell::update {
namespace json = base::json;
namespace {

// `deny_unknown` makes an extra key an error, here and in the two records below. A field added to
// the feed would therefore make this reader refuse it entirely.
[[nodiscard]] json::Result<Asset> read_asset(const json::Value& value) {
  Asset asset;
  if (auto read = json::RecordReader("Asset")
                      .required("url", json::into(asset.url))
                      .required("sha256", json::into(asset.sha256))
                      .required("size", json::into(asset.size))
                      .deny_unknown()
                      .read(value);
      !read) {
    return std::unexpected(std::move(read.error()));
  }
  return asset;
}

// `Record` appears only in the result, so callers must name it; `Read` is deduced from the lambda.
template <class Record, class Read>
[[nodiscard]] json::Result<Record> parse_and_read(std::string_view text, Read read) {
  const auto value = json::parse(text);
  if (!value) {
    return std::unexpected(value.error());
  }
  return read(*value);
}

}  // namespace

json::Result<Envelope> read_envelope(std::string_view text) {
  return parse_and_read<Envelope>(text, [](const json::Value& value) -> json::Result<Envelope> {
    Envelope envelope;
    // The chain binds the fields of the local record and `read` at its end fills them, so the
    // record is returned only if that succeeded.
    if (auto read = json::RecordReader("Envelope")
                        .required("manifest", json::into(envelope.manifest))
                        .required("key", json::into(envelope.key))
                        .required("signature", json::into(envelope.signature))
                        .deny_unknown()
                        .read(value);
        !read) {
      return std::unexpected(std::move(read.error()));
    }
    return envelope;
  });
}

json::Result<Manifest> read_manifest(std::string_view text) {
  return parse_and_read<Manifest>(text, [](const json::Value& value) -> json::Result<Manifest> {
    Manifest manifest;
    // Only the notes may be missing. Each value in `files` goes through `read_asset`, so one bad
    // asset fails the whole manifest.
    if (auto read = json::RecordReader("Manifest")
                        .required("format", json::into(manifest.format))
                        .required("product", json::into(manifest.product))
                        .required("version", json::into(manifest.version))
                        .optional("notes", json::into(manifest.notes, json::read_optional_string))
                        .required("files", json::into(manifest.files, [](const json::Value& v) { return json::read_map<Asset>(v, read_asset); }))
                        .deny_unknown()
                        .read(value);
        !read) {
      return std::unexpected(std::move(read.error()));
    }
    return manifest;
  });
}

std::optional<std::uint32_t> parse_version_part(std::string_view text) {
  // Nine digits reach at most 999,999,999, which fits 32 bits, so the sum below cannot overflow.
  // "0" passes but "01" does not, which leaves each number one spelling.
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text.front() == '0')) {
    return std::nullopt;
  }
  std::uint32_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    // "42" gives 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42.
    number = number * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return number;
}

std::optional<VersionTriple> parse_version_triple(std::string_view text) {
  VersionTriple triple{};
  for (std::size_t index = 0; index < triple.size(); ++index) {
    const std::size_t dot = text.find('.');
    const bool last = index + 1 == triple.size();
    if (last != (dot == std::string_view::npos)) {
      return std::nullopt;
    }
    const auto part = parse_version_part(text.substr(0, dot));
    if (!part) {
      return std::nullopt;
    }
    triple[index] = *part;
    // Drops the part and its dot: "1.2.1" becomes "2.1", then "1", then nothing.
    text.remove_prefix(last ? text.size() : dot + 1);
  }
  return triple;
}

}  // namespace shell::update
