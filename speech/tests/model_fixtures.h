/*
 * Builds catalogue records that match a given content and writes contents to the place where a
 * model's file is looked for. A test that gives file_of and put_file the same content has an
 * intact file; a different content of the same length makes a damaged one, and one of another
 * length a file that counts as missing.
 */
#pragma once

// Catalogue records and model folders for the tests.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/testing/temp_folder.h"
#include "net/hex_digest.h"
#include "net/sha256.h"
#include "speech/models/catalog.h"

namespace ml::testing {

inline std::string sha256_of(std::string_view content) {
  sound_app::net::Sha256 hash;
  hash.update({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
  return sound_app::net::hex_digest(hash.finish());
}

// A file whose catalogue size and digest are those of `content`.
inline ModelFile file_of(std::string name, std::string_view content,
                         std::optional<std::string> platform = std::nullopt) {
  ModelFile file;
  file.name = std::move(name);
  file.platform = std::move(platform);
  file.size = content.size();
  file.sha256 = sha256_of(content);
  return file;
}

inline Model model_of(std::string id, std::vector<ModelFile> files, std::optional<std::string> needs = std::nullopt) {
  Model model;
  // The folder name must be built before the id is moved from on the next line.
  model.name = "folder-" + id;
  model.id = std::move(id);
  model.version = "1";
  model.licence = "MIT";
  model.weights_licence = "MIT";
  model.project = "https://example.invalid";
  model.source = "test";
  model.needs = std::move(needs);
  model.file = std::move(files);
  return model;
}

// The content is not compared with the record, so that tests can install wrong files on purpose.
inline void put_file(const std::filesystem::path& models_dir, const Model& model, const ModelFile& file,
                     std::string_view content) {
  base::testing::write_file(models_dir / model.name / model.version / file.name, content);
}

}  // namespace ml::testing
