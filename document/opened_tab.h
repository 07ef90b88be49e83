#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "audio/decoded_audio.h"
#include "audio/wav_metadata.h"
#include "document/container_data.h"
#include "document/history/history.h"
#include "document/save_format.h"

namespace sound_app::document {

// The starting state of a tab for a document read from a file: the fields that
// opening decides, every other field of the tab taking its initial value. The
// history holds the document as its one step, labelled with the localised
// "Opened"; its `saved_at` is 0 when the document starts clean (as saved) and
// none when it starts dirty.
struct OpenedTab {
  History history;
  CarriedContainer kept_container;
  std::string name;
  std::filesystem::path path;
  SaveFormat save_format;
  audio::Tags source_tags;
  std::vector<audio::CarriedChunk> carried_chunks;
};

}  // namespace sound_app::document
