#pragma once

// The file name an export proposes for a document: the stem of the document's
// name, a point and the format's extension.

#include <string>
#include <string_view>

#include "audio/export_format.h"
#include "texts/language.h"

namespace sound_app::audio {

// The stem is the name's last path component up to its last point (a leading
// point does not count as one); a name without such a component takes the
// language's "Untitled".
std::string export_file_name(std::string_view document_name, const ExportFormat& format, l10n::Language language);
// In the current language.
std::string export_file_name(std::string_view document_name, const ExportFormat& format);

}  // namespace sound_app::audio
