/*
 * Turns a list of audio files into exported files, one after another. The rack is made into a
 * single function once, and each file then goes through loading, that function, optional loudness
 * matching, naming and export. An error at any of these steps becomes a message in the report
 * instead of ending the batch. Since a file is written before the next one's name is chosen, two
 * inputs with the stem "song" end up as "song" and "song 2".
 */
#include "audio/batch/batch_job.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "audio/export/export_presets.h"
#include "audio/export/export_to_file.h"
#include "audio/export/text_filter.h"
#include "audio/loaded_audio.h"
#include "base/fill_placeholders.h"
#include "base/utf8_chars.h"
#include "base/utf8_lossy.h"
#include "dsp/offline/effect_offline.h"
#include "dsp/offline/loudness_match.h"
#include "dsp/offline/offline_operation.h"
#include "dsp/rack/rack_conversions.h"

namespace sound_app::audio {

namespace {

// Limits the name alone; free_output_path adds the counter and extension afterwards.
constexpr std::size_t kMaxNameChars = 200;

// Digits for the zero-padded position, at least two: 5 files give width 2 ("03"), 120 files give
// width 3 ("003"). A count of 0 is treated as 1.
std::size_t number_width(std::size_t count) {
  return std::max<std::size_t>(2, fmt::formatted_size("{}", std::max<std::size_t>(count, 1)));
}

bool blank(std::string_view text) { return base::trim_white_space(text).empty(); }

std::string replace_path_separators(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '/' || c == ':' || c == '\\'; }, '_');
  return text;
}

// Drops the value that apply_loudness_match returns on success, so that it fits the signature of
// BatchSteps::match_loudness.
std::expected<void, base::AudioError> default_match_loudness(dsp::AudioBuffer& buffer, double target,
                                                             double ceiling) {
  auto matched = dsp::apply_loudness_match(buffer, target, ceiling);
  if (!matched) {
    return std::unexpected(std::move(matched).error());
  }
  return {};
}

// Loads, processes and exports one file; the failure's message otherwise.
std::expected<std::filesystem::path, std::string> process_one(
    const BatchJob& job, const std::filesystem::path& input, std::size_t position,
    const BatchSteps::Apply& apply_steps, const BatchSteps& steps, const OpenErrorText& open_error_text) {
  auto loaded = load_audio_file(input);
  if (!loaded) {
    return std::unexpected(open_error_text(loaded.error()));
  }
  dsp::AudioBuffer& buffer = loaded->samples;
  // An empty function, which a scripted steps_from_rack may return, means no rack processing.
  if (apply_steps) {
    if (auto applied = apply_steps(buffer); !applied) {
      return std::unexpected(applied.error().message());
    }
  }
  // Matching follows the rack, so the target applies to the processed sound and not to the input.
  if (job.match_loudness) {
    // The two branches differ in type, so the result is a temporary std::function; the const
    // reference keeps it alive to the end of this block.
    const auto& match = steps.match_loudness ? steps.match_loudness : default_match_loudness;
    if (auto matched = match(buffer, job.target, job.ceiling); !matched) {
      return std::unexpected(matched.error().message());
    }
  }
  const std::string name = batch_output_name(input, job.name_template, position, job.files.size());
  const std::filesystem::path output = free_output_path(job.folder, name, export_extension(job.format));
  ExportMetadata metadata;
  metadata.markers = std::move(loaded->markers);
  metadata.dither = true;
  metadata.chapters = false;
  if (auto exported = export_to_file(buffer, job.format, metadata, {}, output); !exported) {
    return std::unexpected(exported.error().message());
  }
  return output;
}

}  // namespace

std::string english_open_error_text(const OpenError& error) {
  constexpr std::string_view kNotOpened = "The file could not be opened.";
  switch (error.kind) {
    case OpenError::Kind::Damaged:
      return std::string(kNotOpened);
    case OpenError::Kind::Newer:
      return "This file was made by a newer version. Update the app to open it.";
    case OpenError::Kind::OtherApp:
      return "This file belongs to another app of the suite.";
    case OpenError::Kind::Unsupported:
      return "This kind of file cannot be opened here.";
    case OpenError::Kind::TooLarge:
      return "The file is too large to open.";
    case OpenError::Kind::Unreadable:
      return fmt::format("{} ({})", kNotOpened, error.text);
  }
  // Reached only by a value outside the listed kinds.
  return std::string(kNotOpened);
}

// For "song.wav" at position 3 of 12, "{n}-{name}" gives "03-song", while "_master", which lacks
// {name}, is appended to give "song_master".
std::string batch_output_name(const std::filesystem::path& input, std::string_view name_template,
                              std::size_t position, std::size_t count) {
  const std::string stem = input.has_filename() ? base::utf8_lossy(input.stem().string()) : std::string();
  const std::string number = fmt::format("{:0{}}", position, number_width(count));
  // {n} is filled before {name}, so a stem that itself contains "{n}" keeps it as written.
  std::string name = ui::fill_placeholders(name_template, {{"n", number}});
  if (name.find("{name}") != std::string::npos) {
    name = ui::fill_placeholders(name, {{"name", stem}});
  } else if (blank(name)) {
    // A template of white space alone adds nothing, as an empty one.
    name = stem;
  } else {
    name = stem + name;
  }
  // Replacing the separators keeps the name a single path component, so a template such as "a/b"
  // cannot lead into a subfolder.
  name = filter_control_chars(replace_path_separators(std::move(name)), '_', kMaxNameChars);
  return blank(name) ? stem : name;
}

std::filesystem::path free_output_path(const std::filesystem::path& folder, std::string_view name,
                                       std::string_view extension) {
  // Looks at the link itself and not its target, so a dangling symbolic link also counts as taken.
  // A path whose status cannot be read counts as free, which ends the search.
  const auto taken = [](const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error)) && !error;
  };
  std::filesystem::path path = folder / fmt::format("{}.{}", name, extension);
  for (std::uint64_t k = 2; taken(path); ++k) {
    path = folder / fmt::format("{} {}.{}", name, k, extension);
  }
  return path;
}

BatchSteps::Apply rack_steps(std::span<const dsp::RackItem> items) {
  // The steps are converted once and owned by the returned function, which then serves every file
  // of the batch.
  return [steps = dsp::effects_from_rack(items)](dsp::AudioBuffer& buffer)
             -> std::expected<void, base::AudioError> {
    for (const dsp::RackStep& step : steps) {
      if (const auto* op = std::get_if<dsp::OfflineOp>(&step)) {
        // Steps before a failing one have already changed the buffer; process_one then gives up on
        // the file without exporting it.
        if (auto applied = dsp::apply_offline_operation(buffer, *op, nullptr); !applied) {
          return applied;
        }
      } else {
        dsp::apply_effect_offline(buffer, std::get<session::Effect>(step), 0, buffer.frames(),
                                  std::nullopt);
      }
    }
    return {};
  };
}

// Takes the job by value because the rack items are rewritten below; the caller's job stays as it
// was.
BatchReport batch_process_file(BatchJob job, const BatchSteps& steps,
                               const OpenErrorText& open_error_text) {
  // A batch has no learnt noise print: the profile-based noise reduction
  // becomes the adaptive one with the same values.
  for (dsp::RackItem& item : job.items) {
    if (item.fx == dsp::RackEffectId::NoiseReduction) {
      item.fx = dsp::RackEffectId::AdaptiveNoise;
    }
  }
  const BatchSteps::Apply apply_steps =
      steps.steps_from_rack ? steps.steps_from_rack(job.items) : rack_steps(job.items);

  BatchReport report;
  for (std::size_t i = 0; i < job.files.size(); ++i) {
    const std::filesystem::path& input = job.files[i];
    // Positions count from 1 and include failed files, so a failure leaves a gap in the numbers
    // and the later names do not shift.
    auto output = process_one(job, input, i + 1, apply_steps, steps, open_error_text);
    if (output) {
      report.written.push_back(std::move(*output));
    } else {
      report.failures.emplace_back(input, std::move(output).error());
    }
  }
  return report;
}

}  // namespace sound_app::audio
