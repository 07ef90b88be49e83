/*
 * Decides how a tab is saved without writing anything itself. save_target first tests whether the
 * tab can be written over its own file, and otherwise builds a proposal for the save panel from
 * save_folder, name_stem and the extension of the tab's format. Once a path is settled,
 * written_format turns its extension into the format to encode, which matters for single audio
 * files and not for sessions. The functions only read the tab, so the caller has to record a
 * confirmed overwrite or a new path.
 */
#include "editor/documents/save_target.h"

#include <cstdlib>
#include <variant>

#include <pwd.h>
#include <unistd.h>

#include <fmt/format.h>

#include "audio/file_extension.h"
#include "base/utf8_lossy.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

std::filesystem::path home_documents_or_temporary() {
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / "Documents";
  // Reached when HOME is unset or empty. The record belongs to the C library and a later call may
  // overwrite it, so the folder is copied into a path at once.
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) {
    return std::filesystem::path(user->pw_dir) / "Documents";
  }
  std::error_code error;
  // With an error code a failure gives an empty path instead of an exception.
  return std::filesystem::temp_directory_path(error);
}

std::optional<std::string_view> lossy_name(const audio::ExportFormat& format) {
  if (std::holds_alternative<audio::ExportFormat::Opus>(format.value)) return "OPUS";
  if (std::holds_alternative<audio::ExportFormat::Mp3>(format.value)) return "MP3";
  if (std::holds_alternative<audio::ExportFormat::Aac>(format.value)) return "M4A";
  return std::nullopt;
}

std::string_view extension_of(const audio::ExportFormat& format) {
  // Indexed by the position of the format's variant alternative, so the order here must match the
  // variant's, and a new alternative needs an entry.
  static constexpr std::string_view kExtensions[] = {"wav", "aiff", "flac", "opus", "mp3", "m4a"};
  return kExtensions[format.value.index()];
}

}  // namespace

std::filesystem::path save_folder(const document::DocumentTab& tab) {
  return tab.path && tab.path->has_parent_path() ? tab.path->parent_path() : home_documents_or_temporary();
}

std::optional<std::string> name_stem(const std::string& name) {
  const std::filesystem::path last = std::filesystem::path(name).filename();
  const std::string component = base::utf8_lossy(last.native());
  // A name ending in a slash has an empty last component and gives none.
  if (component.empty() || component == "." || component == "..") return std::nullopt;
  const std::size_t dot = component.rfind('.');
  // "take.1.wav" gives "take.1", and ".wav" stays whole because its only dot is at 0.
  return dot == std::string::npos || dot == 0 ? component : component.substr(0, dot);
}

SaveTarget save_target(const document::DocumentTab& tab, bool force_new_name) {
  const auto* format = std::get_if<audio::ExportFormat>(&tab.save_format.value);
  // A session fits only the session format, and a sound file fits any audio format; format is null
  // when the tab's save format is not audio.
  const bool fits = tab.is_session() ? tab.save_format == document::SaveFormat::session() : format != nullptr;
  if (fits && tab.path && !force_new_name) {
    if (const auto lossy = format ? lossy_name(*format) : std::nullopt; lossy && !tab.lossy_overwrite_confirmed) {
      return {SaveTarget::Kind::AskLossy, std::string(*lossy), {}, {}};
    }
    return {SaveTarget::Kind::InPlace, {}, {}, {}};
  }
  SaveTarget target;
  target.folder = save_folder(tab);
  const std::string_view extension = tab.is_session() ? "zsound" : format ? extension_of(*format) : "wav";
  const std::string stem = name_stem(tab.name).value_or(std::string(l10n::texts<l10n::EditorTexts>().untitled));
  target.suggested_name = fmt::format("{}.{}", stem, extension);
  return target;
}

std::optional<audio::ExportFormat> written_format(const document::DocumentTab& tab, const std::filesystem::path& path) {
  const std::optional<std::string> extension = audio::lower_case_extension(path);
  if (!extension) return std::nullopt;
  const auto by_extension = audio::ExportFormat::from_extension(*extension, true, 24, false);
  if (!by_extension) return std::nullopt;
  const auto* kept = std::get_if<audio::ExportFormat>(&tab.save_format.value);
  // Comparing the variant index compares only the kind: a FLAC tab saved as .flac keeps its own
  // settings, but saved as .wav it gets the defaults above.
  return kept && kept->value.index() == by_extension->value.index() ? *kept : *by_extension;
}

}  // namespace sound_app::editor
