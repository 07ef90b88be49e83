/*
 * Turns a Document into the JSON value and chunk table of a ContainerData, and back. Audio goes
 * out as interleaved float blocks of at most kBlockFrames frames, which the JSON names by chunk
 * id. On the way in, the counts are checked first, then the block list against them, and sample
 * memory is claimed after both, so wrong counts fail before a large allocation. A session body
 * goes through its own serialize and from_value instead. In a file body, malformed content is
 * reported as damaged and content beyond a limit as a limit error.
 */
#include "document/document_value.h"

#include <fmt/format.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "audio/sample_memory.h"
#include "base/json/json.h"
#include "base/out_of_memory.h"
#include "base/utf8_chars.h"
#include "session/limits.h"

namespace sound_app::document {
namespace {

namespace json = base::json;

constexpr session::AudioLimits kAudioLimits;
constexpr session::SoundFileLimits kFileLimits;

static_assert(std::endian::native == std::endian::little,
              "sample blocks are stored as little-endian floats, copied as they are in memory");

std::unexpected<DocumentError> damaged(std::string text) {
  return std::unexpected(DocumentError::damaged(std::move(text)));
}

std::unexpected<DocumentError> over_limit(std::string text) {
  return std::unexpected(DocumentError::limit(std::move(text)));
}

// Writes one sample per channel, frame after frame: stereo runs left 0, right 0, left 1, right 1,
// at 8 bytes a frame. The index is not checked, so first + count must lie within every channel.
Bytes interleaved_block(const dsp::ChannelList& channels, std::uint64_t first,
                        std::uint64_t count) {
  const std::size_t width = channels.size();
  Bytes bytes(count * width * sizeof(float));
  std::uint8_t* out = bytes.data();
  for (std::uint64_t frame = first; frame < first + count; ++frame) {
    for (const auto& channel : channels) {
      std::memcpy(out, &channel[frame], sizeof(float));
      out += sizeof(float);
    }
  }
  return bytes;
}

Json file_value(const SoundFile& file, ChunkTable& chunks) {
  static const dsp::ChannelList kNoChannels;
  const dsp::ChannelList& channels = file.audio ? file.audio->channels : kNoChannels;
  // The first channel's length stands for the others too, which relies on the channels of a buffer
  // being equally long.
  const std::uint64_t frames = channels.empty() ? 0 : channels.front().size();
  // Interleaving and hashing the blocks is most of a save's work; they are independent, so
  // they are made on all cores and stored in order afterwards.
  const std::size_t block_count = (frames + kBlockFrames - 1) / kBlockFrames;
  // The count is rounded up: 0 frames give no block, and kBlockFrames + 1 frames give two, the
  // second holding one frame. The slots exist before the tasks start, so each task writes to its
  // own and needs no lock.
  std::vector<std::pair<base::ChunkId, Bytes>> made(block_count);
  tbb::parallel_for(std::size_t{0}, block_count, [&](std::size_t index) {
    const std::uint64_t first = index * kBlockFrames;
    Bytes bytes = interleaved_block(channels, first, std::min(kBlockFrames, frames - first));
    // Braced initialisers are evaluated left to right, so the id is computed before the bytes are
    // moved away.
    made[index] = {base::ChunkId::of(bytes), std::move(bytes)};
  });
  Json blocks = Json::array();
  for (auto& [id, bytes] : made) {
    store_chunk(chunks, id, "f32", std::move(bytes));
    blocks.push_back(base::chunk_id_text(id));
  }
  Json markers = Json::array();
  if (file.markers) {
    for (const session::Marker& marker : *file.markers) markers.push_back(marker.serialize());
  }
  json::ObjectBuilder object;
  object.set("sample_rate", Json(file.audio ? file.audio->sample_rate : std::uint32_t{0}))
      .set("channels", Json(static_cast<std::uint64_t>(channels.size())))
      .set("frames", Json(frames))
      .set("blocks", std::move(blocks))
      .set("markers", std::move(markers));
  return object.take();
}

// A chunk id from the picture's "data", the chunk being a picture small enough.
std::optional<audio::Picture> read_picture(const Json* picture, const ChunkTable& chunks) {
  // A picture that fails a check here is left out and the document still opens, whereas a missing
  // audio block makes the read fail.
  if (picture == nullptr || !picture->is_object()) return std::nullopt;
  const auto data = picture->find("data");
  if (data == picture->end()) return std::nullopt;
  const auto id = parse_chunk_id(*data);
  if (!id) return std::nullopt;
  const auto chunk = chunks.find(*id);
  if (chunk == chunks.end() || chunk->second.kind != "picture" ||
      chunk->second.bytes->size() > kMaxPictureBytes) {
    return std::nullopt;
  }
  return audio::Picture::from_bytes(*chunk->second.bytes);
}

// A present, non-negative JSON integer of the file object.
std::expected<std::uint64_t, DocumentError> count_of(const Json& file, std::string_view key) {
  if (file.is_object()) {
    const auto found = file.find(key);
    // is_number_unsigned is false for negative numbers and for 48000.0, so a wrong type gets the
    // same error as an absent key.
    if (found != file.end() && found->is_number_unsigned()) return found->get<std::uint64_t>();
  }
  return damaged(fmt::format("{} is missing", key));
}

// Counts that passed read_shape; later steps divide by channels and multiply the counts without
// checking them again.
struct FileShape {
  std::uint32_t sample_rate;
  std::uint64_t channels;
  std::uint64_t frames;
};

std::expected<FileShape, DocumentError> read_shape(const Json& file) {
  auto rate = count_of(file, "sample_rate");
  if (!rate) return std::unexpected(rate.error());
  if (*rate > std::numeric_limits<std::uint32_t>::max()) return damaged("sample rate");
  auto channels = count_of(file, "channels");
  if (!channels) return std::unexpected(channels.error());
  auto frames = count_of(file, "frames");
  if (!frames) return std::unexpected(frames.error());

  if (*rate < kAudioLimits.min_sample_rate || *rate > kAudioLimits.max_sample_rate) {
    return over_limit(fmt::format("sample rate {}", *rate));
  }
  if (*channels < 1 || *channels > kFileLimits.max_channels)
    return over_limit(fmt::format("{} channels", *channels));
  // Dividing instead of multiplying keeps a huge frame count from wrapping, and the test above has
  // ruled out zero channels. If max_samples were 1000, three channels could hold 333 frames each.
  if (*frames > kAudioLimits.max_samples / *channels) return over_limit("too much audio");
  return FileShape{static_cast<std::uint32_t>(*rate), *channels, *frames};
}

// Every block checked before any is read; the blocks in order.
std::expected<std::vector<const StoredChunk*>, DocumentError> check_blocks(
    const Json& file, const FileShape& shape, const ChunkTable& chunks) {
  const auto blocks = file.find("blocks");
  if (blocks == file.end() || !blocks->is_array()) return damaged("no blocks");
  const std::uint64_t expected = (shape.frames + kBlockFrames - 1) / kBlockFrames;
  // The number of blocks must match the rounding used in file_value, but their lengths may differ
  // as long as the sum below is right.
  if (blocks->size() != expected) return damaged("the blocks do not cover the audio");

  // For 10 stereo frames, frame_bytes is 8 and audio_bytes 80: a chunk of 84 bytes is refused
  // because 4 bytes are left over, and chunks adding up to 88 leave total at 81, which still
  // differs from 80.
  const std::uint64_t frame_bytes = shape.channels * sizeof(float);
  const std::uint64_t audio_bytes = shape.frames * frame_bytes;
  // These pointers lead into the chunk table, which must stay alive and unchanged until
  // read_samples is done.
  std::vector<const StoredChunk*> listed;
  listed.reserve(blocks->size());
  std::uint64_t total = 0;
  for (const Json& element : *blocks) {
    const auto id = parse_chunk_id(element);
    if (!id) return damaged("a block id");
    const auto chunk = chunks.find(*id);
    if (chunk == chunks.end()) return damaged("a block is missing");
    const std::uint64_t size = chunk->second.bytes->size();
    if (chunk->second.kind != "f32" || size % frame_bytes != 0) {
      return damaged("a block has the wrong size");
    }
    // Capped just past the goal; a chunk is in memory, so the sum cannot wrap first.
    total = std::min(total + size, audio_bytes + 1);
    listed.push_back(&chunk->second);
  }
  if (total != audio_bytes) return damaged("the blocks do not hold the audio");
  return listed;
}

// Copies one block's interleaved frames into the channels from `first_frame` on; a sample
// that is not finite reads as silence.
void deinterleave_block(std::span<const std::uint8_t> bytes, std::size_t first_frame, dsp::ChannelList& channels) {
  const std::size_t count = channels.size();
  const std::size_t frames = bytes.size() / (count * sizeof(float));
  for (std::size_t channel = 0; channel < count; ++channel) {
    float* out = channels[channel].data() + first_frame;
    // In stereo, frame 3 of channel 1 sits at byte 4 + 3 * 2 * 4 = 28. Reading through memcpy asks
    // for no float alignment in the byte buffer.
    const std::uint8_t* in = bytes.data() + channel * sizeof(float);
    for (std::size_t frame = 0; frame < frames; ++frame) {
      float sample;
      std::memcpy(&sample, in + frame * count * sizeof(float), sizeof(float));
      // A NaN kept here would make two separately loaded copies of the same sound unequal in
      // Document::eq.
      out[frame] = std::isfinite(sample) ? sample : 0.0f;
    }
  }
}

// A chunk may stand for many blocks (silence does), so the samples can far
// outgrow the file: their memory is claimed through one check before any is
// filled. Channels and blocks are filled on all cores.
std::expected<dsp::ChannelList, DocumentError> read_samples(const std::vector<const StoredChunk*>& blocks,
                                                            const FileShape& shape) {
  dsp::ChannelList channels(shape.channels);
  std::atomic<bool> fits = true;
  tbb::parallel_for(std::size_t{0}, channels.size(), [&](std::size_t channel) {
    // A failed allocation is caught inside the task and passed on through the flag, so it ends as
    // a limit error and not as an exception leaving the loop.
    try {
      audio::reserve_samples(channels[channel], shape.frames);
      channels[channel].resize(shape.frames);
    } catch (const std::bad_alloc&) {
      fits = false;
    } catch (const std::length_error&) {
      fits = false;
    }
  });
  if (!fits) return over_limit(std::string(base::kDoesNotFitInMemory));
  std::vector<std::size_t> first_frames;
  first_frames.reserve(blocks.size());
  std::size_t frame = 0;
  // A running sum is needed because blocks need not be equally long: blocks of 4, 4 and 2 frames
  // start at 0, 4 and 8.
  for (const StoredChunk* block : blocks) {
    first_frames.push_back(frame);
    frame += block->bytes->size() / (shape.channels * sizeof(float));
  }
  // The blocks cover separate frame ranges, and check_blocks made their sum equal shape.frames, so
  // the parallel writes neither overlap nor run past the end.
  tbb::parallel_for(std::size_t{0}, blocks.size(), [&](std::size_t index) {
    deinterleave_block(*blocks[index]->bytes, first_frames[index], channels);
  });
  return channels;
}

// The order matters: check_blocks looks up keys in the file and divides by the frame size, relying
// on read_shape having found an object with at least one channel.
std::expected<SoundFile, DocumentError> read_file(const Json& file, const ChunkTable& chunks) {
  auto shape = read_shape(file);
  if (!shape) return std::unexpected(shape.error());
  auto blocks = check_blocks(file, *shape, chunks);
  if (!blocks) return std::unexpected(blocks.error());
  auto samples = read_samples(*blocks, *shape);
  if (!samples) return std::unexpected(std::move(samples.error()));
  auto audio = dsp::AudioBuffer::create(std::move(*samples), shape->sample_rate);
  if (!audio) return damaged(audio.error().message());
  const auto markers_value = file.find("markers");
  auto markers =
      read_file_markers(markers_value == file.end() ? nullptr : &*markers_value, shape->frames);
  if (!markers) return std::unexpected(markers.error());
  return SoundFile{std::make_shared<dsp::AudioBuffer>(std::move(*audio)),
                   std::make_shared<const std::vector<session::Marker>>(std::move(*markers))};
}

}  // namespace

// The carried state is copied in as it is, while thumbnail and parts stay at their defaults here.
// A session that cannot be serialized makes the call fail; a file body has no such error.
std::expected<ContainerData, json::Error> document_to_value(const Document& document,
                                                            const CarriedContainer& carried) {
  ContainerData data;
  data.carried = carried;
  json::ObjectBuilder value;
  if (document.metadata.is_object()) {
    for (const auto& [key, entry] : json::members_of(document.metadata)) value.set(key, entry);
  }
  if (document.picture) {
    const auto bytes = document.picture->view();
    const base::ChunkId id = store_chunk(data.chunks, "picture", Bytes(bytes.begin(), bytes.end()));
    json::ObjectBuilder picture;
    picture.set("data", Json(base::chunk_id_text(id)));
    value.set("picture", picture.take());
  }
  if (const auto* file = std::get_if<SoundFile>(&document.body)) {
    value.set("kind", Json("file"));
    value.set("file", file_value(*file, data.chunks));
  } else {
    auto session = std::get<session::Session>(document.body).serialize();
    if (!session) return std::unexpected(std::move(session.error()));
    value.set("kind", Json("session"));
    value.set("session", std::move(*session));
  }
  data.document = value.take();
  return data;
}

namespace {

std::expected<Document, DocumentError> read_document(const ContainerData& data) {
  const Json& value = data.document;
  if (!value.is_object()) return damaged("the document is not an object");
  const auto member = [&](std::string_view key) -> const Json* {
    const auto found = value.find(key);
    return found == value.end() ? nullptr : &*found;
  };
  const Json* kind = member("kind");
  std::optional<audio::Picture> picture = read_picture(member("picture"), data.chunks);
  const bool is_session = kind && *kind == "session";
  const bool is_file = kind && *kind == "file";
  if (!is_session && !is_file) return damaged("unknown kind");
  const std::string_view body_key = is_session ? "session" : "file";
  const Json* body = member(body_key);
  if (!body) return damaged(is_session ? "no session" : "no file");

  // Every other top-level key is metadata, in its order; the body is read where
  // it stands, without a copy.
  Json metadata = Json::object();
  for (const auto& [key, entry] : json::members_of(value)) {
    if (key != "kind" && key != "picture" && key != body_key) {
      json::members_of(metadata).emplace_back(key, entry);
    }
  }
  if (is_session) {
    auto session = session::Session::from_value(*body);
    if (!session) return std::unexpected(std::move(session.error()));
    return Document{std::move(metadata), std::move(picture), std::move(*session)};
  }
  auto file = read_file(*body, data.chunks);
  if (!file) return std::unexpected(std::move(file.error()));
  return Document{std::move(metadata), std::move(picture), std::move(*file)};
}

}  // namespace

// Reading allocates in more places than the samples; running out of memory there becomes the same
// limit error that read_samples gives. The carried state, thumbnail and parts of data are not
// looked at.
std::expected<Document, DocumentError> document_from_value(const ContainerData& data) {
  return base::unless_out_of_memory([&] { return read_document(data); },
                                    [] { return DocumentError::limit(std::string(base::kDoesNotFitInMemory)); });
}

// Puts a bare session object into the form read_document expects, with "kind" set to "session" and
// the object under "session". Any other value is replaced by null and reported, so the caller's
// input is gone after a failure.
std::expected<void, std::string> wrap_session_value(Json& value) {
  if (!value.is_object()) {
    value = nullptr;
    return std::unexpected(std::string("the document is not an object"));
  }
  json::ObjectBuilder wrapped;
  wrapped.set("kind", Json("session"));
  wrapped.set("session", std::move(value));
  value = wrapped.take();
  return {};
}

// Too many markers fail the read, while long names and notes are cut and positions are pulled into
// the audio.
std::expected<std::vector<session::Marker>, DocumentError> read_file_markers(const Json* markers,
                                                                             std::uint64_t frames) {
  if (markers == nullptr) return std::vector<session::Marker>{};
  if (!markers->is_array()) return damaged("markers is not a list");
  if (markers->size() > kFileLimits.max_markers) return over_limit("too many markers");
  std::vector<session::Marker> list;
  list.reserve(markers->size());
  for (const Json& element : *markers) {
    auto marker = session::Marker::deserialize(element);
    if (!marker) return damaged(fmt::format("a marker: {}", marker.error().text()));
    // The limit counts characters but resize needs bytes, so the size of the prefix from
    // first_chars is used.
    marker->name.resize(base::first_chars(marker->name, kFileLimits.max_marker_name_chars).size());
    marker->note.resize(base::first_chars(marker->note, kFileLimits.max_marker_note_chars).size());
    // The start is clamped first, or the subtraction for the length could wrap below zero. With
    // 1000 frames, a marker at 900 of length 300 is cut to 100, and one at 1200 moves to 1000 with
    // length 0.
    marker->start = std::min(marker->start, frames);
    marker->length = std::min(marker->length, frames - marker->start);
    list.push_back(std::move(*marker));
  }
  // The sort is stable, so markers sharing a start, such as several pulled back to the end, keep
  // their stored order.
  std::stable_sort(
      list.begin(), list.end(),
      [](const session::Marker& a, const session::Marker& b) { return a.start < b.start; });
  return list;
}

}  // namespace sound_app::document
