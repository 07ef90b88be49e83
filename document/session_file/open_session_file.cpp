/*
 * Builds a DocumentTab from a file, by one of two routes. open_session_file reads and verifies the
 * container, builds the document from its data and moves the carried content into the tab, while
 * from_decoded wraps audio that has already been decoded. Both then decide the save format and
 * whether the tab starts as saved by setting history.saved_at. Refusals on the first route are
 * narrowed to an audio::OpenError, with the detail going to the log where that error can't carry
 * it.
 */
#include "document/session_file/open_session_file.h"

#include <memory>

#include "base/log.h"
#include "document/display_file_name.h"
#include "document/document_value.h"
#include "document/session_file/read_container_file.h"

namespace sound_app::document {

namespace {

constexpr std::string_view kLogTarget = "sound_app::document";

}  // namespace

// NotAContainer, Damaged and Migration have no branch of their own and fall through to the log
// line, which is where their difference is kept. A new alternative would also end up as damaged
// unless it is tested above.
audio::OpenError from_project_error(const ProjectFileError& error) {
  const ProjectFileError::Variant& value = error.value();
  if (const auto* io = std::get_if<base::IoError>(&value)) {
    return audio::OpenError::unreadable(io->message());
  }
  if (std::holds_alternative<ProjectFileError::WrongFormat>(value)) {
    return audio::OpenError::other_app();
  }
  if (std::holds_alternative<ProjectFileError::TooNew>(value)) {
    return audio::OpenError::newer();
  }
  if (std::holds_alternative<ProjectFileError::Limit>(value)) {
    return audio::OpenError::too_large();
  }
  ORV_LOG_INFO(kLogTarget, "a sound file was refused: {}", error.display());
  return audio::OpenError::damaged();
}

std::expected<DocumentTab, audio::OpenError> open_session_file(const std::filesystem::path& path) {
  auto verified = read_container_file(path);
  if (!verified) {
    return std::unexpected(from_project_error(verified.error()));
  }
  auto document = document_from_value(verified->data);
  if (!document) {
    ORV_LOG_INFO(kLogTarget, "a session does not hold together: {}", document.error().message());
    return std::unexpected(document.error().kind() == DocumentError::Kind::Limit ? audio::OpenError::too_large()
                                                                                  : audio::OpenError::damaged());
  }
  // Must be read before the document is moved into the tab on the next statement.
  const bool session = std::holds_alternative<session::Session>(document->body);
  DocumentTab tab = DocumentTab::new_head(std::move(*document), path,
                                          session ? SaveFormat::session() : SaveFormat::unset(),
                                          display_file_name(path), std::move(verified->data.carried));
  // A document that isn't a session keeps the saved_at that new_head gave it, along with an unset
  // save format.
  if (session) tab.history.saved_at = 0;
  return tab;
}

DocumentTab from_decoded(audio::LoadedAudio loaded, const std::filesystem::path& path) {
  Document document;
  document.body = SoundFile{std::make_shared<dsp::AudioBuffer>(std::move(loaded.samples)),
                            std::make_shared<const std::vector<session::Marker>>(std::move(loaded.markers))};
  // The tags are copied here, not moved, because source_tags takes the originals further down.
  set_document_tags(document, TagSet{loaded.tags.title, loaded.tags.artist, loaded.tags.album, loaded.tags.comment,
                                     loaded.tags.picture});
  // After a reduction, writing back in the same format would replace the file with less than it
  // held. The format is then left unset and saved_at untouched. The optional is dereferenced only
  // when this is true.
  const bool keeps_format = loaded.export_format && !loaded.reduced;
  DocumentTab tab = DocumentTab::new_head(std::move(document), path,
                                          keeps_format ? SaveFormat::audio(*loaded.export_format) : SaveFormat::unset(),
                                          display_file_name(path), CarriedContainer{});
  if (!loaded.reduced) tab.history.saved_at = 0;
  tab.source_tags = std::move(loaded.tags);
  tab.carried_chunks = std::move(loaded.carried);
  return tab;
}

}  // namespace sound_app::document
