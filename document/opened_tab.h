#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio/decoded_audio.h"
#include "audio/wav_metadata.h"
#include "document/container_data.h"
#include "document/document.h"
#include "document/save_format.h"

namespace sound_app::document {

// The starting state of a tab for a document read from a file: the fields that
// opening decides. The tab's history holds `document` as its one step, labelled
// `step_label`, with `saved_at` and a memory budget of kHistoryBudget; every
// other field of the tab takes its initial value.
struct OpenedTab {
  static constexpr std::uint64_t kHistoryBudget = std::uint64_t{2} * 1024 * 1024 * 1024;

  Document document;
  std::string step_label;  // the localised "Opened"
  // 0 when the document starts clean (as saved), none when it starts dirty.
  std::optional<std::size_t> saved_at;
  CarriedContainer kept_container;
  std::string name;
  std::filesystem::path path;
  SaveFormat save_format;
  audio::Tags source_tags;
  std::vector<audio::CarriedChunk> carried_chunks;
};

}  // namespace sound_app::document
