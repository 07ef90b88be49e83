#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "audio/export_format.h"
#include "audio/open_error.h"
#include "base/audio_error.h"
#include "dsp/audio_buffer.h"
#include "dsp/rack/rack_item.h"

namespace sound_app::audio {

// How the batch reaches the rack's processing and loudness matching. The
// defaults are the real ones; tests script them.
struct BatchSteps {
  using Apply = std::function<std::expected<void, base::AudioError>(dsp::AudioBuffer&)>;

  // Turns the rack items into the function that runs their steps in order on
  // a whole buffer and stops at the first error. Defaults to rack_steps.
  std::function<Apply(std::span<const dsp::RackItem>)> steps_from_rack;
  // Defaults to dsp::apply_loudness_match.
  std::function<std::expected<void, base::AudioError>(dsp::AudioBuffer&, double target_lufs,
                                                       double ceiling_db)>
      match_loudness;
};

// The rack items' steps (effects_from_rack) as one function: each offline
// operation through apply_offline_operation without a noise print, each effect
// through apply_effect_offline over the whole buffer.
BatchSteps::Apply rack_steps(std::span<const dsp::RackItem> items);

// The text of an open error for the report; the editor passes its localised
// open_error_message.
using OpenErrorText = std::function<std::string(const OpenError&)>;

struct BatchJob {
  std::vector<std::filesystem::path> files;
  std::vector<dsp::RackItem> items;
  std::filesystem::path folder;
  // "{name}" is the input's stem, "{n}" its position.
  std::string name_template;
  ExportFormat format;
  bool match_loudness = false;
  double target = 0.0;
  double ceiling = 0.0;
};

struct BatchReport {
  std::vector<std::filesystem::path> written;
  std::vector<std::pair<std::filesystem::path, std::string>> failures;
};

// The English texts of open errors ("The file could not be opened." ...).
std::string english_open_error_text(const OpenError& error);

// The output name of the file at `position` (from 1) of `count` files.
std::string batch_output_name(const std::filesystem::path& input, std::string_view name_template,
                              std::size_t position, std::size_t count);

// A free path in `folder` for the name and extension: "name.ext", else
// "name 2.ext", "name 3.ext", ...
std::filesystem::path free_output_path(const std::filesystem::path& folder, std::string_view name,
                                       std::string_view extension);

// Loads, processes and exports each file in turn; a failing file is reported
// and the batch goes on. Every input ends in exactly one of the two lists.
BatchReport batch_process_file(BatchJob job, const BatchSteps& steps,
                               const OpenErrorText& open_error_text = english_open_error_text);

}  // namespace sound_app::audio
