/*
 * Reads and replaces a document's info texts, kept under "tags" in its metadata, and replaces its
 * cover picture.
 */
#include "document/document_value.h"
#include "base/utf8_chars.h"

namespace sound_app::document {

// Missing or wrongly typed entries read as empty text, the same as an empty tag.
std::string tag_text(const Json& metadata, std::string_view key) {
  if (!metadata.is_object()) return {};
  const auto tags = metadata.find("tags");
  if (tags == metadata.end() || !tags->is_object()) return {};
  const auto text = tags->find(key);
  if (text == tags->end() || !text->is_string()) return {};
  return std::string(base::first_chars(text->get_ref<const std::string&>(), kMaxTagChars));
}

// Replaces picture and texts together: a missing or oversized picture removes the old one, and
// four empty texts remove the "tags" entry. With one text filled in, empty ones are written as
// empty strings.
void set_document_tags(Document& document, const TagSet& tags) {
  if (tags.picture && tags.picture->view().size() <= kMaxPictureBytes) {
    document.picture = tags.picture;
  } else {
    document.picture.reset();
  }
  if (!document.metadata.is_object()) document.metadata = Json::object();
  if (tags.title.empty() && tags.artist.empty() && tags.album.empty() && tags.comment.empty()) {
    document.metadata.erase("tags");
    return;
  }
  Json object = Json::object();
  object["title"] = std::string(base::first_chars(tags.title, kMaxTagChars));
  object["artist"] = std::string(base::first_chars(tags.artist, kMaxTagChars));
  object["album"] = std::string(base::first_chars(tags.album, kMaxTagChars));
  object["comment"] = std::string(base::first_chars(tags.comment, kMaxTagChars));
  document.metadata["tags"] = std::move(object);  // an existing entry keeps its place
}

}  // namespace sound_app::document
