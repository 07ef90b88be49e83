#pragma once

// What a save of a tab does before anything is written: where it goes and in which format.

#include <filesystem>
#include <optional>
#include <string>

#include "audio/export_format.h"
#include "document/history/document_tab.h"

namespace sound_app::editor {

struct SaveTarget {
  enum class Kind { InPlace, AskLossy, NewName };
  Kind kind = Kind::NewName;
  std::string lossy_format;  // AskLossy: "OPUS", "MP3" or "M4A"
  std::filesystem::path folder;  // NewName: where the save panel opens
  std::string suggested_name;    // NewName: "{stem}.{extension}"
};

// In place when the tab's save format fits its document and it has a path (unless a new name
// is forced), after the lossy question for an unconfirmed Opus, MP3 or AAC file; else a new
// name in the path's folder, or Documents in the home folder, or the temporary folder.
SaveTarget save_target(const document::DocumentTab& tab, bool force_new_name);

// Where a save panel for the tab opens: its file's folder, else Documents in the home folder,
// else the temporary folder.
std::filesystem::path save_folder(const document::DocumentTab& tab);

// The last component of a tab's name up to its last dot (a leading dot is part of the name),
// with bytes that are not UTF-8 replaced; none when the name ends in no plain component.
std::optional<std::string> name_stem(const std::string& name);

// The format a single file is written in at `path`: the extension's own (integer, 24 bits),
// or the tab's format when it is of the same kind; none for an extension that cannot be
// written.
std::optional<audio::ExportFormat> written_format(const document::DocumentTab& tab, const std::filesystem::path& path);

}  // namespace sound_app::editor
