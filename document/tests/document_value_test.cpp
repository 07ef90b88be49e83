/*
 * Checks how a document turns into container data and back. saved() writes a document as a JSON
 * object plus a table of chunks, and a test then looks at that data, or changes a copy of it and
 * reads it back. Samples and pictures live in chunks that the JSON names by id, while a session is
 * held in the JSON alone. Damaged audio or markers make the read fail with an error text, but a
 * damaged picture is only left out. The last tests cover tags, the wrapping of bare session values
 * and chunk ids.
 */
#include "document/document_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "base/json/json.h"

namespace sound_app::document {
namespace {

using session::Marker;

// Reports bad JSON as a test failure and returns null, since a gtest ASSERT cannot be used in a
// function that returns a value.
Json parse(std::string_view text) {
  auto parsed = base::json::parse(text);
  EXPECT_TRUE(parsed.has_value()) << text;
  return parsed ? *parsed : Json();
}

Document file_document(dsp::ChannelList channels, std::uint32_t rate = 48000,
                       std::vector<Marker> markers = {}) {
  auto audio = dsp::AudioBuffer::create(std::move(channels), rate);
  EXPECT_TRUE(audio.has_value());
  return Document{Json::object(), std::nullopt,
                  SoundFile{std::make_shared<dsp::AudioBuffer>(std::move(*audio)),
                            std::make_shared<const std::vector<Marker>>(std::move(markers))}};
}

// Saves with nothing carried over from an earlier container. A failed save is reported and gives
// empty data, so the caller still gets a value to work with.
ContainerData saved(const Document& document) {
  auto data = document_to_value(document, CarriedContainer{});
  EXPECT_TRUE(data.has_value());
  return data ? std::move(*data) : ContainerData{};
}

const SoundFile& file_of(const Document& document) { return std::get<SoundFile>(document.body); }

// The outcome of reading a value: "ok" or the error's display text.
std::string outcome(const ContainerData& data) {
  auto read = document_from_value(data);
  return read ? "ok" : read.error().message();
}

// The size must be at least 3, because the first three bytes are set without a check. They let the
// data be taken as a picture; the rest is filler.
Bytes picture_bytes(std::size_t size) {
  Bytes bytes(size, 0x11);
  bytes[0] = 0xFF;
  bytes[1] = 0xD8;
  bytes[2] = 0xFF;
  return bytes;
}

TEST(DocumentValue, BlocksOfAFile) {
  struct Case {
    std::size_t frames;
    std::size_t channels;
    std::size_t block_count;
    std::size_t chunk_count;
  };
  // A block holds 262144 frames, whatever the channel count. 262145 frames need a second block for
  // the one left over, and 600000 need three: two full ones and one of 75712 frames.
  const Case cases[] = {{0, 2, 0, 0}, {262144, 1, 1, 1}, {262145, 1, 2, 2}, {600000, 2, 3, 2}};
  for (const Case& c : cases) {
    // All samples are zero, so blocks of equal length have equal bytes and share one chunk. This
    // is why 600000 frames give three blocks but two chunks.
    Document document = file_document(dsp::ChannelList(c.channels, std::vector<float>(c.frames)));
    const ContainerData data = saved(document);
    const Json& file = data.document["file"];
    EXPECT_EQ(file["frames"], c.frames);
    EXPECT_EQ(file["channels"], c.channels);
    ASSERT_EQ(file["blocks"].size(), c.block_count) << c.frames;
    EXPECT_EQ(data.chunks.size(), c.chunk_count) << c.frames;
    for (const auto& [id, chunk] : data.chunks) EXPECT_EQ(chunk.kind, "f32");
    if (c.frames == 600000) {
      EXPECT_EQ(file["blocks"][0], file["blocks"][1]);
    }
    if (c.frames == 262145) {
      // The last block is not padded: one mono frame is 4 bytes.
      const auto last = parse_chunk_id(file["blocks"][1]);
      EXPECT_EQ(data.chunks.at(*last).bytes->size(), 4u);
    }
    auto read = document_from_value(data);
    ASSERT_TRUE(read.has_value()) << read.error().message();
    EXPECT_EQ(file_of(*read).audio->channels, file_of(document).audio->channels);
  }
}

TEST(DocumentValue, SamplesAreInterleavedLittleEndianAndNonFiniteReadsAsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Document document = file_document({{1.0f, nan, 3.0f}, {-1.0f, inf, 0.5f}}, 44100);
  const ContainerData data = saved(document);
  const auto id = parse_chunk_id(data.document["file"]["blocks"][0]);
  const Bytes& bytes = *data.chunks.at(*id).bytes;
  // 3 frames of 2 channels at 4 bytes a sample make 24 bytes.
  ASSERT_EQ(bytes.size(), 24u);
  const Bytes first_frame(bytes.begin(), bytes.begin() + 8);
  // 1.0f is 0x3F800000 and -1.0f is 0xBF800000, each stored low byte first, with channel 0 before
  // channel 1.
  EXPECT_EQ(first_frame, (Bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0xBF}));
  float stored;
  // Byte 8 starts the second frame, whose channel 0 is the NaN. memcpy is used because the bytes
  // need not be aligned for a float.
  std::memcpy(&stored, bytes.data() + 8, 4);
  EXPECT_TRUE(std::isnan(stored));  // written as it is

  auto read = document_from_value(data);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(file_of(*read).audio->channels,
            (dsp::ChannelList{{1.0f, 0.0f, 3.0f}, {-1.0f, 0.0f, 0.5f}}));
  EXPECT_EQ(file_of(*read).audio->sample_rate, 44100u);
}

TEST(DocumentValue, FileChecksInTheirOrder) {
  const ContainerData good = saved(file_document({{0.25f, 0.5f}, {0.75f, 1.0f}}));
  const std::string block = good.document["file"]["blocks"][0];
  // Each change works on a fresh copy of the good data, so cases do not affect one another. The
  // change gets the file object for its fields and the whole data for its chunks.
  auto with = [&](auto change) {
    ContainerData data = good;
    change(data.document["file"], data);
    return outcome(data);
  };
  // The returned function keeps only a view of the text. Temporaries such as block.substr(1) are
  // still alive when with() runs it, because both happen in the same full expression.
  const auto id_text = [&](std::string_view text) {
    return [text](Json& file, ContainerData&) { file["blocks"][0] = text; };
  };
  std::string upper = block;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The outcomes are worked out while this table is built, and the loop at the end only compares
  // texts. A sample rate that is not a non-negative integer, such as -1 or 48000.0, counts as
  // missing, while 4294967296 is an integer that does not fit 32 bits and gets its own text.
  const std::pair<std::string, std::string> cases[] = {
      {with([](Json&, ContainerData&) {}), "ok"},
      {with([](Json& f, ContainerData&) { f.erase("sample_rate"); }),
       "damaged: sample_rate is missing"},
      {with([](Json& f, ContainerData&) { f["sample_rate"] = -1; }),
       "damaged: sample_rate is missing"},
      {with([](Json& f, ContainerData&) { f["sample_rate"] = 48000.0; }),
       "damaged: sample_rate is missing"},
      {with([](Json& f, ContainerData&) { f["sample_rate"] = 4294967296u; }),
       "damaged: sample rate"},
      {with([](Json& f, ContainerData&) { f["channels"] = "2"; }), "damaged: channels is missing"},
      {with([](Json& f, ContainerData&) { f.erase("frames"); }), "damaged: frames is missing"},
      {with([](Json& f, ContainerData&) { f = Json::array(); }), "damaged: sample_rate is missing"},
      {with([](Json& f, ContainerData&) { f["sample_rate"] = 999u; }),
       "over a limit: sample rate 999"},
      {with([](Json& f, ContainerData&) { f["sample_rate"] = 768001u; }),
       "over a limit: sample rate 768001"},
      {with([](Json& f, ContainerData&) { f["channels"] = 0u; }), "over a limit: 0 channels"},
      {with([](Json& f, ContainerData&) { f["channels"] = 9u; }), "over a limit: 9 channels"},
      {with([](Json& f, ContainerData&) {
         // 1500000000 samples is the most that is allowed, so this gets past the limit and fails
         // on the block count instead: 5723 blocks are needed and one is listed. The next case has
         // one sample more.
         f["channels"] = 1u;
         f["frames"] = 1500000000u;
       }),
       "damaged: the blocks do not cover the audio"},
      {with([](Json& f, ContainerData&) {
         f["channels"] = 1u;
         f["frames"] = 1500000001u;
       }),
       "over a limit: too much audio"},
      {with([](Json& f, ContainerData&) {
         // 8 times the largest 64-bit number does not fit 64 bits; the answer must still be the
         // limit error.
         f["channels"] = 8u;
         f["frames"] = 18446744073709551615u;
       }),
       "over a limit: too much audio"},
      {with([](Json& f, ContainerData&) { f["blocks"] = nullptr; }), "damaged: no blocks"},
      {with([](Json& f, ContainerData&) { f.erase("blocks"); }), "damaged: no blocks"},
      {with([](Json& f, ContainerData&) { f["blocks"].push_back(f["blocks"][0]); }),
       "damaged: the blocks do not cover the audio"},
      {with(id_text(upper)), "damaged: a block id"},
      {with(id_text(block.substr(1))), "damaged: a block id"},
      {with([](Json& f, ContainerData&) { f["blocks"][0] = 7; }), "damaged: a block id"},
      {with(id_text(std::string(64, '0'))), "damaged: a block is missing"},
      {with([](Json&, ContainerData& d) { d.chunks.begin()->second.kind = "picture"; }),
       "damaged: a block has the wrong size"},
      {with([&](Json& f, ContainerData& d) {
         // A stereo frame takes 8 bytes, so 12 bytes are one and a half frames.
         f["blocks"][0] = base::chunk_id_text(store_chunk(d.chunks, "f32", Bytes(12)));
       }),
       "damaged: a block has the wrong size"},
      {with([&](Json& f, ContainerData& d) {
         // 8 bytes are one whole frame, so the block's own size is accepted, but the file needs
         // two frames.
         f["blocks"][0] = base::chunk_id_text(store_chunk(d.chunks, "f32", Bytes(8)));
       }),
       "damaged: the blocks do not hold the audio"},
      {with([](Json& f, ContainerData&) { f["markers"] = Json::object(); }),
       "damaged: markers is not a list"},
      {with([](Json& f, ContainerData&) { f["markers"] = parse(R"([{"start": 1}])"); }),
       "damaged: a marker: missing field `name`"},
      {with([](Json& f, ContainerData&) { f["markers"] = parse(R"([["a"]])"); }),
       "damaged: a marker: invalid length 1, expected struct Marker with 4 elements"},
      {with([](Json& f, ContainerData&) { f.erase("markers"); }), "ok"},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

TEST(DocumentValue, UnevenBlocksOfWholeFramesAreAccepted) {
  ContainerData data = saved(file_document({{1, 2, 3}, {4, 5, 6}}));
  Json& file = data.document["file"];
  file["frames"] = 262147u;  // two blocks: 262144 frames and 3
  Bytes small = *data.chunks.begin()->second.bytes;
  // One frame in the first block and 262146 in the second still add up.
  Bytes first(small.begin(), small.begin() + 8);
  // A block longer than 262144 frames passes too: the number of blocks must match and the frames
  // must add up, here 1 + 262146 = 262147.
  Bytes second(262146 * 8, 0);
  file["blocks"] = Json::array({base::chunk_id_text(store_chunk(data.chunks, "f32", first)),
                                base::chunk_id_text(store_chunk(data.chunks, "f32", second))});
  auto read = document_from_value(data);
  ASSERT_TRUE(read.has_value()) << read.error().message();
  EXPECT_EQ(file_of(*read).audio->frames(), 262147u);
  EXPECT_EQ(file_of(*read).audio->channels[1][0], 4.0f);
}

TEST(DocumentValue, RatesAtTheEdgesRead) {
  // 999 and 768001 are refused in the case table above, so both limits are inclusive.
  for (std::uint32_t rate : {1000u, 768000u}) {
    EXPECT_EQ(outcome(saved(file_document({{0.0f}}, rate))), "ok") << rate;
  }
}

TEST(DocumentValue, KindsAndTheDocumentObject) {
  ContainerData data = saved(file_document({{0.0f}}));
  auto with_document = [&](Json document) {
    // Only the document object is replaced; the chunks stay, so a failure comes from the object
    // alone.
    ContainerData changed = data;
    changed.document = std::move(document);
    return outcome(changed);
  };
  Json file_kind = data.document;
  file_kind["kind"] = "File";
  Json no_file = data.document;
  no_file.erase("file");
  Json no_kind = data.document;
  no_kind.erase("kind");
  Json number_kind = data.document;
  number_kind["kind"] = 1;
  EXPECT_EQ(with_document(Json::array()), "damaged: the document is not an object");
  EXPECT_EQ(with_document(file_kind), "damaged: unknown kind");
  EXPECT_EQ(with_document(no_kind), "damaged: unknown kind");
  EXPECT_EQ(with_document(number_kind), "damaged: unknown kind");
  EXPECT_EQ(with_document(no_file), "damaged: no file");
  EXPECT_EQ(with_document(parse(R"({"kind": "session"})")), "damaged: no session");
  EXPECT_EQ(with_document(parse(R"({"kind": "Session", "session": {"sample_rate": 48000}})")),
            "damaged: unknown kind");
  EXPECT_EQ(with_document(parse(R"({"kind": "session", "session": {"sample_rate": 48000}})")),
            "ok");
  EXPECT_EQ(with_document(parse(R"({"kind": "session", "session": {"sample_rate": 1}})")),
            "over a limit: sample rate 1 Hz");
  EXPECT_EQ(with_document(parse(R"({"kind": "session", "session": []})")),
            "damaged: damaged audio data: invalid type: sequence, expected struct Session");
}

TEST(DocumentValue, MarkersAreCutClampedAndStablySorted) {
  const std::string long_name(1001, 'n');
  std::string wide_name;
  // Each round adds one character of two bytes, so the name has 1000 characters in 2000 bytes. It
  // must come back whole, which shows that names are cut by characters and not by bytes.
  for (int i = 0; i < 1000; ++i) wide_name += "\xC3\xA9";
  const std::string long_note(4001, 'x');
  Json markers = Json::array();
  markers.push_back(Marker{long_name, 50, 10, long_note}.serialize());
  markers.push_back(Marker{"late", 500, 3, ""}.serialize());
  markers.push_back(Marker{"first at 50", 50, 0, ""}.serialize());  // same start: stored order kept
  markers.push_back(Marker{wide_name, 90, 99, ""}.serialize());
  // A marker may be stored as a list in field order; length and note are left out here and read as
  // 0 and empty.
  markers.push_back(parse(R"(["two", 7])"));
  // With 100 frames, 90 plus 99 runs past the end and is cut to length 10, and a start of 500
  // moves to 100 with nothing left of its length.
  auto read = read_file_markers(&markers, 100);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->size(), 5u);
  EXPECT_EQ((*read)[0], (Marker{"two", 7, 0, ""}));
  EXPECT_EQ((*read)[1].name, std::string(1000, 'n'));
  EXPECT_EQ((*read)[1].note, std::string(4000, 'x'));
  EXPECT_EQ((*read)[2].name, "first at 50");
  EXPECT_EQ((*read)[3], (Marker{wide_name, 90, 10, ""}));
  EXPECT_EQ((*read)[4], (Marker{"late", 100, 0, ""}));

  EXPECT_EQ(read_file_markers(nullptr, 10)->size(), 0u);
  Json many = Json::array();
  for (int i = 0; i < 20000; ++i) many.push_back(parse(R"(["m", 1])"));
  EXPECT_EQ(read_file_markers(&many, 10)->size(), 20000u);
  // One more than the 20000 allowed: the whole list is refused rather than cut.
  many.push_back(parse(R"(["m", 1])"));
  EXPECT_EQ(read_file_markers(&many, 10).error(), DocumentError::limit("too many markers"));
}

TEST(DocumentValue, MetadataPicturesAndUnknownKeys) {
  Document document = file_document({{0.5f}}, 48000, {Marker{"a", 0, 0, ""}});
  document.metadata = parse(R"({"zz": 1, "tags": {"title": "T"}, "aa": [true]})");
  document.picture = audio::Picture::from_bytes(picture_bytes(100));
  ContainerData data = saved(document);
  const auto& members = base::json::members_of(data.document);
  ASSERT_EQ(members.size(), 6u);
  // Metadata keys come first in their own order, then the keys that saving adds.
  const char* order[] = {"zz", "tags", "aa", "picture", "kind", "file"};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(members[i].first, order[i]);

  // Unknown keys inside "file" and "picture" do not survive; those at the top do.
  data.document["file"]["colour"] = "red";
  data.document["picture"]["caption"] = "cover";
  auto read = document_from_value(data);
  ASSERT_TRUE(read.has_value());
  // The picture, kind and file keys are taken out again on reading and do not end up in the
  // metadata.
  EXPECT_EQ(read->metadata, document.metadata);
  ASSERT_TRUE(read->picture.has_value());
  EXPECT_EQ(*read->picture, *document.picture);
  const ContainerData again = saved(*read);
  EXPECT_EQ(again.document.dump(), saved(document).document.dump());

  // The read itself must succeed in each of these cases, since a picture that cannot be used is
  // dropped without an error.
  auto picture_outcome = [&](auto change) {
    ContainerData changed = data;
    change(changed);
    return document_from_value(changed)->picture.has_value();
  };
  EXPECT_FALSE(picture_outcome([](ContainerData& d) {
    std::string id = d.document["picture"]["data"];
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    d.document["picture"]["data"] = id;
  }));
  EXPECT_FALSE(picture_outcome([](ContainerData& d) { d.document["picture"] = "x"; }));
  EXPECT_FALSE(picture_outcome([](ContainerData& d) { d.document["picture"].erase("data"); }));
  // The bytes would do for a picture here; the wrong chunk kind alone rules them out.
  EXPECT_FALSE(picture_outcome([](ContainerData& d) {
    d.document["picture"]["data"] =
        base::chunk_id_text(store_chunk(d.chunks, "f32", picture_bytes(50)));
  }));
  EXPECT_FALSE(picture_outcome([](ContainerData& d) {
    d.document["picture"]["data"] =
        base::chunk_id_text(store_chunk(d.chunks, "picture", Bytes(50, 1)));
  }));
  // 8388608 bytes, which is 8 MiB, is the largest picture kept; one byte more and it is dropped.
  EXPECT_TRUE(picture_outcome([](ContainerData& d) {
    d.document["picture"]["data"] =
        base::chunk_id_text(store_chunk(d.chunks, "picture", picture_bytes(8388608)));
  }));
  EXPECT_FALSE(picture_outcome([](ContainerData& d) {
    d.document["picture"]["data"] =
        base::chunk_id_text(store_chunk(d.chunks, "picture", picture_bytes(8388609)));
  }));
}

TEST(DocumentValue, SessionsRoundTripAndAPathJsonCannotHoldIsRefused) {
  session::Session session = session::Session::create(48000);
  session::Track track;
  track.id = 1;
  track.name = "Voice";
  session.tracks.push_back(track);
  Document document{parse(R"({"tags": {"title": "x"}})"), std::nullopt, session};
  const ContainerData data = saved(document);
  EXPECT_EQ(data.document["kind"], "session");
  EXPECT_TRUE(data.chunks.empty());
  auto read = document_from_value(data);
  ASSERT_TRUE(read.has_value());
  const auto& read_session = std::get<session::Session>(read->body);
  EXPECT_EQ(read_session.tracks[0].name, "Voice");
  // The track uses id 1, so the next free id is 2.
  EXPECT_EQ(read_session.next_id, 2u);

  session::MediaRef bad;
  bad.id = 1;
  // In UTF-8, 0xE9 has to be followed by two continuation bytes, and here a full stop follows.
  bad.path = "/tmp/caf\xE9.wav";
  std::get<session::Session>(document.body).media.push_back(bad);
  auto refused = document_to_value(document, CarriedContainer{});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().text(), "path contains invalid UTF-8 characters");
}

TEST(DocumentValue, CarriedStateIsCopiedThrough) {
  CarriedContainer carried;
  carried.created = 1234;
  carried.extra = parse(R"({"x": 1})");
  carried.other_entries["notes.txt"] = Bytes{1, 2};
  auto data = document_to_value(file_document({{0.0f}}), carried);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->carried.created, 1234);
  EXPECT_EQ(data->carried.extra, carried.extra);
  EXPECT_EQ(data->carried.other_entries, carried.other_entries);
  EXPECT_FALSE(data->thumbnail.has_value());
  EXPECT_TRUE(data->parts.empty());
}

TEST(DocumentValue, TagsAreCutByCharacters) {
  std::string long_title;
  for (int i = 0; i < 16383; ++i) long_title += 'a';
  long_title += "\xE2\x82\xAC\xE2\x82\xAC";  // 16385 characters, the last two of three bytes
  Document document = file_document({{0.0f}});
  document.metadata = parse(R"({"first": 1, "tags": null, "last": 2})");
  set_document_tags(document,
                    TagSet{long_title, "", "", "", audio::Picture::from_bytes(picture_bytes(9))});
  // The limit is 16384 characters, so only the last one goes, and it takes three bytes with it.
  EXPECT_EQ(tag_text(document.metadata, "title"), long_title.substr(0, long_title.size() - 3));
  // The tags replace the null where it stood, between first and last.
  EXPECT_EQ(base::json::members_of(document.metadata)[1].first, "tags");
  EXPECT_EQ(document.metadata["tags"]["artist"], "");
  EXPECT_EQ(base::json::members_of(document.metadata["tags"]).size(), 4u);
  EXPECT_TRUE(document.picture.has_value());
  EXPECT_EQ(tag_text(document.metadata, "comment"), "");
  EXPECT_EQ(tag_text(document.metadata, "genre"), "");

  // A stored text longer than the limit is cut on reading too.
  Json stored = Json::object();
  stored["tags"] = Json::object({{"title", long_title}});
  EXPECT_EQ(tag_text(stored, "title"), long_title.substr(0, long_title.size() - 3));
  stored["tags"] = Json::object({{"title", 5}});
  EXPECT_EQ(tag_text(stored, "title"), "");
  stored["tags"] = "x";
  EXPECT_EQ(tag_text(stored, "title"), "");

  // An empty tag set removes the tags key and the picture, and the other keys keep their order.
  set_document_tags(document, TagSet{});
  EXPECT_FALSE(document.metadata.contains("tags"));
  EXPECT_EQ(base::json::members_of(document.metadata)[1].first, "last");
  EXPECT_FALSE(document.picture.has_value());
}

TEST(DocumentValue, FormatOneUpgrade) {
  Json bare = parse(R"({"sample_rate": 48000, "tracks": []})");
  ASSERT_TRUE(wrap_session_value(bare).has_value());
  EXPECT_EQ(bare.dump(), R"({"kind":"session","session":{"sample_rate":48000,"tracks":[]}})");
  Json array = Json::array();
  EXPECT_EQ(wrap_session_value(array).error(), "the document is not an object");
  // On failure the value is left null, so a caller that still needs the input must keep its own
  // copy.
  EXPECT_TRUE(array.is_null());
}

TEST(DocumentValue, ChunkIds) {
  ChunkTable chunks;
  const auto first = store_chunk(chunks, "f32", Bytes{1, 2, 3});
  // The id depends on the bytes alone. Storing the same bytes under another kind gives the same id
  // and leaves the first entry's kind as it was.
  const auto again = store_chunk(chunks, "picture", Bytes{1, 2, 3});
  EXPECT_EQ(first, again);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks.begin()->second.kind, "f32");
  EXPECT_EQ(parse_chunk_id(Json(base::chunk_id_text(first))), first);
  // An id text has exactly 64 characters and no capitals, so one that is too short and one in
  // upper case are both refused.
  EXPECT_EQ(parse_chunk_id(Json(std::string(63, 'a'))).error().text(), "not a chunk id");
  EXPECT_EQ(parse_chunk_id(Json(std::string(64, 'A'))).error().text(), "not a chunk id");
  EXPECT_EQ(parse_chunk_id(Json(3)).error().text(), "invalid type: integer `3`, expected a string");
}

}  // namespace
}  // namespace sound_app::document
