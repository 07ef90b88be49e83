#pragma once

// The built-in catalogue of local models: every model the application knows, with the two
// folder names of its files, its licences and its files' exact sizes and SHA-256 digests.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/error.h"

namespace ml {

enum class ModelKind : std::uint8_t { speech, subject, people, language, translate, runtime };

struct ModelFile {
  std::string name;
  std::optional<std::string> platform;  // none: every platform
  std::uint64_t size = 0;
  std::string sha256;
  std::optional<std::string> upstream;
  std::optional<std::string> archive;
  std::optional<std::string> archive_sha256;
  std::optional<std::string> member;

  bool operator==(const ModelFile&) const = default;
};

struct Model {
  std::string id;
  std::string name;
  std::string version;
  ModelKind kind = ModelKind::speech;
  std::uint8_t quality = 0;
  std::optional<std::string> needs;
  std::string licence;
  std::string weights_licence;
  std::string project;
  std::string source;
  std::vector<ModelFile> file;

  bool operator==(const Model&) const = default;
};

inline constexpr std::size_t kManifestLimit = 262'144;

struct ModelCatalog {
  std::uint32_t format = 1;
  std::string base_url;
  std::vector<Model> model;

  // The process-wide built-in catalogue, parsed on the first call from any thread. A catalogue
  // that does not parse ends the process: a test keeps the built-in one valid.
  static const ModelCatalog& get();
};

// Reads and checks a catalogue text; every fault is a Manifest error naming the first one.
[[nodiscard]] std::expected<ModelCatalog, Error> parse_model_manifest(std::string_view text);

// The built-in catalogue text, speech/models/manifest.toml.
std::string_view built_in_manifest();

}  // namespace ml
