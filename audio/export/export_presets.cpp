/*
 * Describes export formats to the rest of the program: their extensions, their display labels and
 * the table of presets on offer. Extensions and labels are chosen by the alternative held in the
 * format's variant. Preset lookups rebuild the table and search it, so a lookup and a listing
 * agree as long as both use the same MP3 decision. The overloads without that decision ask for the
 * LAME library on each call.
 */
#include "audio/export/export_presets.h"

#include <fmt/format.h>

#include <algorithm>
#include <type_traits>
#include <variant>

#include "audio/lame_library.h"
#include "texts/lookup.h"

namespace sound_app::audio {

namespace {

using Format = ExportFormat;

std::string pcm_label(std::string_view container, PcmDepth depth, std::string_view bit) {
  // Float32 needs its own text because the number of bits alone does not tell it from integer
  // samples: it reads "WAV 32 bit float", where an integer depth reads like "WAV 24 bit".
  if (depth == PcmDepth::Float32) {
    return fmt::format("{} 32 {} float", container, bit);
  }
  return fmt::format("{} {} {}", container, bits_of(depth), bit);
}

}  // namespace

std::string_view export_extension(const ExportFormat& format) {
  // Indexed by the variant's alternative number, so the entries must stay in the order of the
  // alternatives in ExportFormat, and a new alternative needs an entry here to keep the index
  // within the array.
  static constexpr std::string_view kExtensions[] = {"wav", "aiff", "flac", "opus", "mp3", "m4a"};
  return kExtensions[format.value.index()];
}

std::string export_label(const ExportFormat& format, l10n::Language language) {
  const std::string_view bit = l10n::texts<l10n::EditorTexts>(language).bit;
  return std::visit(
      [&](const auto& kind) -> std::string {
        using Kind = std::decay_t<decltype(kind)>;
        if constexpr (std::is_same_v<Kind, Format::Wav>) {
          return pcm_label("WAV", kind.depth, bit);
        } else if constexpr (std::is_same_v<Kind, Format::Aiff>) {
          return pcm_label("AIFF", kind.depth, bit);
        } else if constexpr (std::is_same_v<Kind, Format::Flac>) {
          return fmt::format("FLAC {} {}", kind.bits, bit);
        } else if constexpr (std::is_same_v<Kind, Format::Opus>) {
          return fmt::format("Opus {} kbps", kind.kbps);
        } else if constexpr (std::is_same_v<Kind, Format::Mp3>) {
          return fmt::format("MP3 {} kbps", kind.kbps);
        } else {
          // This branch takes whatever alternative is not named above, so a new format without its
          // own branch would be labelled as AAC.
          return fmt::format("AAC (M4A) {} kbps", kind.kbps);
        }
      },
      format.value);
}

std::string export_label(const ExportFormat& format) {
  return export_label(format, l10n::current_language());
}

std::vector<ExportPreset> export_preset_table(bool mp3_offered) {
  std::vector<ExportPreset> table{
      {"wav16", Format{Format::Wav{PcmDepth::Int16}}},
      {"wav24", Format{Format::Wav{PcmDepth::Int24}}},
      {"wav32f", Format{Format::Wav{PcmDepth::Float32}}},
      {"flac16", Format{Format::Flac{16}}},
      {"flac24", Format{Format::Flac{24}}},
      {"aiff16", Format{Format::Aiff{PcmDepth::Int16}}},
      {"aiff24", Format{Format::Aiff{PcmDepth::Int24}}},
      {"opus96", Format{Format::Opus{96}}},
      {"opus160", Format{Format::Opus{160}}},
  };
  // The MP3 rows go in between Opus and AAC, which keeps aac256 last: the table has 10 rows
  // without them and 13 with them.
  if (mp3_offered) {
    table.push_back({"mp3128", Format{Format::Mp3{128}}});
    table.push_back({"mp3192", Format{Format::Mp3{192}}});
    table.push_back({"mp3320", Format{Format::Mp3{320}}});
  }
  table.push_back({"aac256", Format{Format::Aac{256}}});
  return table;
}

std::vector<ExportPreset> export_preset_table() {
  return export_preset_table(find_lame_library().has_value());
}

std::optional<ExportPreset> find_export_preset(std::string_view id, bool mp3_offered) {
  const auto table = export_preset_table(mp3_offered);
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const ExportPreset& preset) { return preset.id == id; });
  // The row is copied out because the table dies with this call; its id stays valid since it views
  // a string literal. An MP3 id gives no result when mp3_offered is false.
  return found != table.end() ? std::optional(*found) : std::nullopt;
}

std::optional<ExportPreset> find_export_preset(std::string_view id) {
  return find_export_preset(id, find_lame_library().has_value());
}

}  // namespace sound_app::audio
