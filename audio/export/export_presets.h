#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/export_format.h"
#include "texts/language.h"

namespace sound_app::audio {

// The file extension a format writes: wav, aiff, flac, opus, mp3 or m4a.
std::string_view export_extension(const ExportFormat& format);

// The display label, such as "WAV 24 bit" or "Opus 96 kbps", with the word for
// "bit" of the language.
std::string export_label(const ExportFormat& format, l10n::Language language);
// The label in the current language.
std::string export_label(const ExportFormat& format);

// One named export format that the dialogs and tools offer.
struct ExportPreset {
  std::string_view id;
  ExportFormat format;

  friend bool operator==(const ExportPreset&, const ExportPreset&) = default;
};

// The presets in their fixed order, built afresh on every call: the three MP3
// rows only while find_lame_library finds the LAME library.
std::vector<ExportPreset> export_preset_table();
// The same with the MP3 decision given.
std::vector<ExportPreset> export_preset_table(bool mp3_offered);

// The row whose identifier equals `id` byte for byte.
std::optional<ExportPreset> find_export_preset(std::string_view id);
std::optional<ExportPreset> find_export_preset(std::string_view id, bool mp3_offered);

}  // namespace sound_app::audio
