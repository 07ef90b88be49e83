/*
 * Builds the proposed file name by taking the last path component's stem, falling back to the
 * untitled text, and adding the format's extension. Both public overloads feed one helper and
 * differ only in which language supplies that fallback.
 */
#include "audio/export/export_file_name.h"

#include <filesystem>

#include "audio/export/export_presets.h"
#include "texts/lookup.h"

namespace sound_app::audio {

namespace {

std::string file_name(std::string_view document_name, const ExportFormat& format, std::string_view untitled) {
  // A name ending in a separator, such as "takes/", has an empty last component and so takes the
  // fallback.
  const std::filesystem::path component = std::filesystem::path(document_name).filename();
  const bool has_name = !component.empty() && component != "." && component != "..";
  // Only the last extension goes: "takes/song.final.wav" exported as FLAC becomes
  // "song.final.flac".
  const std::string stem = has_name ? component.stem().string() : std::string(untitled);
  return stem + "." + std::string(export_extension(format));
}

}  // namespace

std::string export_file_name(std::string_view document_name, const ExportFormat& format, l10n::Language language) {
  return file_name(document_name, format, l10n::texts<l10n::EditorTexts>(language).untitled);
}

std::string export_file_name(std::string_view document_name, const ExportFormat& format) {
  return file_name(document_name, format, l10n::texts<l10n::EditorTexts>().untitled);
}

}  // namespace sound_app::audio
