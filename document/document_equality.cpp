// Document::eq: the content comparison that decides whether an edit changed
// anything. Floats compare numerically (NaN equals nothing, 0.0 equals -0.0),
// extra JSON keys with json_equal, media paths component by component.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "document/document.h"
#include "document/json_equality.h"

namespace sound_app::document {
namespace {

using session::Bus;
using session::Clip;
using session::Extra;
using session::MediaRef;
using session::SharedList;
using session::Track;

// Records without further keys hold null instead of an empty object.
bool extras_equal(const Extra& a, const Extra& b) {
  const bool a_empty = a.is_null() || (a.is_object() && a.empty());
  const bool b_empty = b.is_null() || (b.is_object() && b.empty());
  if (a_empty || b_empty) return a_empty == b_empty;
  return json_equal(a, b);
}

// Repeated and trailing separators make no difference: "a//b" and "a/b/" are
// "a/b". (std::filesystem::path's == counts the trailing separator as an
// empty last component.)
bool paths_equal(const std::filesystem::path& a, const std::filesystem::path& b) {
  auto components = [](const std::filesystem::path& path) {
    std::vector<std::filesystem::path> parts;
    for (const auto& part : path) {
      if (!part.empty()) parts.push_back(part);
    }
    return parts;
  };
  return components(a) == components(b);
}

bool optional_paths_equal(const std::optional<std::filesystem::path>& a,
                          const std::optional<std::filesystem::path>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || paths_equal(*a, *b);
}

bool media_equal(const MediaRef& a, const MediaRef& b) {
  return a.id == b.id && paths_equal(a.path, b.path) &&
         optional_paths_equal(a.relative, b.relative) && a.fingerprint == b.fingerprint &&
         a.sample_rate == b.sample_rate && a.channels == b.channels && a.frames == b.frames;
}

bool clips_equal(const Clip& a, const Clip& b) {
  return a.id == b.id && a.name == b.name && a.media == b.media && a.start == b.start &&
         a.offset == b.offset && a.length == b.length && a.gain_db == b.gain_db &&
         a.fade_in == b.fade_in && a.fade_out == b.fade_out && a.stretch == b.stretch &&
         a.pitch_semitones == b.pitch_semitones && a.muted == b.muted &&
         extras_equal(a.extra, b.extra);
}

// Lists of shared records: the same list, or element by element where each
// pair is the same record or equal records.
template <class T, class Equal>
bool lists_equal(const SharedList<T>& a, const SharedList<T>& b, Equal equal) {
  if (a.same_list(b)) return true;
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a.handle(i) != b.handle(i) && !equal(a[i], b[i])) return false;
  }
  return true;
}

// Strip, sends and inserts compare with their own == : every member is a
// number, flag, enumeration or a plain list of them.
bool tracks_equal(const Track& a, const Track& b) {
  return a.id == b.id && a.name == b.name && a.kind == b.kind && a.channels == b.channels &&
         lists_equal(a.clips, b.clips, clips_equal) && a.strip == b.strip &&
         a.output == b.output && a.sends == b.sends && a.inserts == b.inserts &&
         a.ducking == b.ducking && a.armed == b.armed && a.crossfade == b.crossfade &&
         extras_equal(a.extra, b.extra);
}

bool buses_equal(const Bus& a, const Bus& b) {
  return a.id == b.id && a.name == b.name && a.strip == b.strip && a.output == b.output &&
         a.sends == b.sends && a.inserts == b.inserts && extras_equal(a.extra, b.extra);
}

bool sessions_equal(const session::Session& a, const session::Session& b) {
  return a.sample_rate == b.sample_rate && lists_equal(a.tracks, b.tracks, tracks_equal) &&
         lists_equal(a.buses, b.buses, buses_equal) && a.master == b.master &&
         a.master_inserts == b.master_inserts && lists_equal(a.media, b.media, media_equal) &&
         lists_equal(a.markers, b.markers, std::equal_to<session::Marker>()) &&
         a.loop_span == b.loop_span && a.punch == b.punch &&
         a.loudness_target == b.loudness_target && a.next_id == b.next_id &&
         extras_equal(a.extra, b.extra);
}

bool audio_equal(const dsp::AudioBuffer& a, const dsp::AudioBuffer& b) {
  // Element-wise float ==, so a NaN makes separate buffers unequal.
  return a.sample_rate == b.sample_rate && a.channels == b.channels;
}

bool files_equal(const SoundFile& a, const SoundFile& b) {
  if (a.audio != b.audio && !audio_equal(*a.audio, *b.audio)) return false;
  return a.markers == b.markers || *a.markers == *b.markers;
}

bool bodies_equal(const DocumentBody& a, const DocumentBody& b) {
  if (a.index() != b.index()) return false;
  if (const auto* file = std::get_if<SoundFile>(&a)) {
    return files_equal(*file, std::get<SoundFile>(b));
  }
  return sessions_equal(std::get<session::Session>(a), std::get<session::Session>(b));
}

bool pictures_equal(const std::optional<audio::Picture>& a,
                    const std::optional<audio::Picture>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (a->png != b->png) return false;
  return a->bytes == b->bytes || std::ranges::equal(a->view(), b->view());
}

}  // namespace

bool Document::eq(const Document& a, const Document& b) {
  return bodies_equal(a.body, b.body) && json_equal(a.metadata, b.metadata) &&
         pictures_equal(a.picture, b.picture);
}

}  // namespace sound_app::document
