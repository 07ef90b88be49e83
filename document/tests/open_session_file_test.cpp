/*
 * Checks how sound files become tabs: project files through open_session_file, and audio that is
 * already decoded through from_decoded. The fixture either saves a document with the real writer
 * or packs zip entries by hand, for containers the writer would not produce, and then opens the
 * result. A tab is judged by its document, its single history step, its save format and saved_at,
 * which is empty when the tab opens dirty and 0 when it opens clean. Refusals are judged by the
 * OpenError and by the log lines they leave, which add up over a test. The last tests cover the
 * functions that take a file name from a path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include "base/json/parse.h"
#include "base/testing/captured_log.h"
#include "base/testing/file_test_folder.h"
#include "document/display_file_name.h"
#include "document/document_value.h"
#include "document/session_file/json_text.h"
#include "document/session_file/open_session_file.h"
#include "document/session_file/write_session_file.h"
#include "document/tests/container_equality.h"
#include "document/tests/raw_zip.h"
#include "document/zip/zip_reader.h"

namespace sound_app::document {
namespace {

using testing::bytes_of;
using testing::RawEntry;
using testing::RawZip;

// The channels repeat after 97 and 89 frames and have opposite signs, so swapped channels or
// blocks put back in the wrong order do not compare equal.
Document stereo_file(std::size_t frames) {
  dsp::ChannelList channels(2, std::vector<float>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    channels[0][i] = static_cast<float>(i % 97) / 97.0f;
    channels[1][i] = -static_cast<float>(i % 89) / 89.0f;
  }
  auto audio = dsp::AudioBuffer::create(std::move(channels), 48000);
  EXPECT_TRUE(audio.has_value());
  std::vector<session::Marker> markers(1);
  markers[0].name = "intro";
  markers[0].start = 10;
  return Document{Json::object(), std::nullopt,
                  SoundFile{std::make_shared<dsp::AudioBuffer>(std::move(*audio)),
                            std::make_shared<const std::vector<session::Marker>>(std::move(markers))}};
}

// Has a sample rate and an id counter but no content; it must come back equal after a save and an
// open.
Document empty_session() {
  session::Session session;
  session.sample_rate = 44100;
  session.next_id = 1;
  return Document{Json::object(), std::nullopt, std::move(session)};
}

class OpenSessionFileTest : public base::testing::FileTestFolder {
 protected:
  // Writes the document together with what an earlier container carried. The checks are EXPECT
  // because gtest's ASSERT macros return without a value, which a function returning a path cannot
  // do.
  std::filesystem::path save(const Document& document, const CarriedContainer& carried, const std::string& name) {
    auto data = document_to_value(document, carried);
    EXPECT_TRUE(data.has_value());
    const auto file = path(name);
    auto written = write_session_file(file, *data, false);
    EXPECT_TRUE(written.has_value()) << written.error().display();
    return file;
  }

  // The name is the same on each call, so a test has to open one file before it makes the next.
  // The text is built from a pair of iterators, which keeps zero bytes inside the zip.
  std::filesystem::path save_raw(std::vector<RawEntry> entries) {
    const auto bytes = RawZip(std::move(entries)).build();
    const auto file = path("raw.zsound");
    write_text(file, std::string(bytes.begin(), bytes.end()));
    return file;
  }

  base::testing::CapturedLog log_;
};

// The head of an opened tab: one step labelled "Opened" with empty views, the
// full memory budget, and the given saved step.
void expect_opened_head(const DocumentTab& tab, std::optional<std::size_t> saved_at) {
  // A failed ASSERT leaves only this helper, not the test that called it; it is here to keep
  // steps[0] below from reading an empty list.
  ASSERT_EQ(tab.history.steps.size(), 1u);
  EXPECT_EQ(tab.history.current, 0u);
  EXPECT_EQ(tab.history.saved_at, saved_at);
  EXPECT_EQ(tab.history.memory_budget, std::uint64_t{2147483648});
  const HistoryStep& step = tab.history.steps[0];
  EXPECT_EQ(step.label.text(), "Opened");
  EXPECT_EQ(step.view_before, ViewState{});
  EXPECT_EQ(step.view_after, ViewState{});
}

// The result refers into the tab, so the tab has to outlive it.
const Document& document_of(const DocumentTab& tab) { return tab.history.current_step().document; }

TEST_F(OpenSessionFileTest, ASingleFileRoundTripsAndOpensDirty) {
  // A block holds 262144 frames, so the second one is partly filled with the remaining 37856.
  Document original = stereo_file(300000);  // two blocks
  set_document_tags(original, TagSet{"Title", "Artist", "", "", std::nullopt});
  const auto file = save(original, CarriedContainer{}, "Talk.zsound");
  auto tab = open_session_file(file);
  ASSERT_TRUE(tab.has_value()) << tab.error().name();
  EXPECT_TRUE(Document::eq(document_of(*tab), original));
  // No step counts as saved and the format is unset, although the tab was just read from a file on
  // disk.
  expect_opened_head(*tab, std::nullopt);
  EXPECT_EQ(tab->save_format, SaveFormat::unset());
  EXPECT_EQ(tab->name, "Talk.zsound");
  EXPECT_EQ(tab->path, file);
  // The tags come back inside the document; source_tags is filled for decoded audio and stays
  // empty here.
  EXPECT_EQ(tab->source_tags, audio::Tags{});
  EXPECT_TRUE(tab->carried_chunks.empty());
  EXPECT_TRUE(log_.lines.empty());
}

// A block of digital silence packs far tighter than the readers' packing
// ratio allows, so the writer stores it as it is: the saved file opens again.
TEST_F(OpenSessionFileTest, ASilentFileSavesIntoOneThatOpens) {
  Document silence = stereo_file(300000);
  // The samples sit behind a shared pointer, so a copy is silenced and then put in place of the
  // original buffer.
  auto audio = std::make_shared<dsp::AudioBuffer>(*std::get<SoundFile>(silence.body).audio);
  for (auto& channel : audio->channels) std::fill(channel.begin(), channel.end(), 0.0f);
  std::get<SoundFile>(silence.body).audio = audio;
  auto tab = open_session_file(save(silence, CarriedContainer{}, "Quiet.zsound"));
  ASSERT_TRUE(tab.has_value()) << tab.error().name();
  EXPECT_TRUE(Document::eq(document_of(*tab), silence));
}

// Other zip writers may store a chunk as several Zstandard frames in a row.
TEST_F(OpenSessionFileTest, AChunkOfSeveralZstdFramesIsReadWhole) {
  // A thousand frames fit in one block, so there is a single chunk to split.
  const Document original = stereo_file(1000);
  const auto written = save(original, CarriedContainer{}, "Talk.zsound");
  auto opened = base::File::open_for_reading(written);
  ASSERT_TRUE(opened.has_value());
  auto reader = zip::ZipReader::open(std::move(*opened), 100);
  ASSERT_TRUE(reader.has_value());
  std::vector<RawEntry> entries;
  for (std::size_t i = 0; i < reader->entries().size(); ++i) {
    const zip::ZipEntry& entry = reader->entries()[i];
    auto data = reader->locate(i);
    ASSERT_TRUE(data.has_value());
    std::vector<std::uint8_t> bytes;
    // Yields the plain bytes, whatever way the writer packed the entry, so that each one can be
    // packed anew below.
    ASSERT_TRUE(reader->unpack(i, *data, entry.size, bytes).has_value());
    if (!entry.name.starts_with("chunks/")) {
      entries.push_back(RawEntry::stored(entry.name, bytes));
      continue;
    }
    // One block of 1000 frames in two channels of four-byte floats is 8000 bytes, so the cut falls
    // at 2666, in the middle of a sample. The reader has to join the frames before it reads
    // samples from them.
    const auto middle = bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 3);
    entries.push_back(RawEntry::zstd_frames(entry.name, {{bytes.begin(), middle}, {middle, bytes.end()}}));
  }
  // Without this count the test could pass with no chunk split at all.
  ASSERT_EQ(entries.size(), 4u);  // the mimetype, manifest, document and the one block

  auto tab = open_session_file(save_raw(std::move(entries)));
  ASSERT_TRUE(tab.has_value()) << tab.error().name();
  EXPECT_TRUE(Document::eq(document_of(*tab), original));
}

TEST_F(OpenSessionFileTest, ASessionOpensCleanAndKeepsItsContainer) {
  // Each field set here differs from its default, so one that is lost on the way shows up when
  // kept_container is compared below.
  CarriedContainer carried;
  carried.created = 12345;
  carried.extra = *base::json::parse(R"({"later":[1,2.5]})");
  carried.other_entries.emplace("notes/readme.txt", bytes_of("carried"));
  carried.carried_version = std::pair(6u, 2u);
  const auto file = save(empty_session(), carried, "Mix.zsound");
  auto tab = open_session_file(file);
  ASSERT_TRUE(tab.has_value()) << tab.error().name();
  EXPECT_TRUE(Document::eq(document_of(*tab), empty_session()));
  // Unlike a single file, a session opens with its first step already saved, and with the session
  // format set.
  expect_opened_head(*tab, 0);
  EXPECT_EQ(tab->save_format, SaveFormat::session());
  EXPECT_EQ(tab->kept_container, carried);
}

TEST_F(OpenSessionFileTest, RefusalsBecomeOpenErrorsWithTheirLogLines) {
  const std::string marker = "application/x-suite-sound+zip";
  const std::string manifest =
      R"({"format":"sound","version":3,"min_reader":3,"app_version":"9","created":1,"modified":1})";
  // The document is an empty object, yet the answer is newer and not damaged: the versions in the
  // manifest decide first.
  EXPECT_EQ(open_session_file(save_raw({RawEntry::stored("mimetype", marker),
                                        RawEntry::stored("manifest.json", manifest),
                                        RawEntry::stored("document.json", "{}")}))
                .error(),
            audio::OpenError::newer());
  // There is no manifest here, so the mimetype alone is enough to tell that the file belongs to
  // another app.
  EXPECT_EQ(open_session_file(save_raw({RawEntry::stored("mimetype", "application/x-suite-image+zip")})).error(),
            audio::OpenError::other_app());
  EXPECT_EQ(open_session_file(path("missing.zsound")).error(),
            audio::OpenError::unreadable("No such file or directory (os error 2)"));
  // None of the three refusals so far leaves a log line; the damaged file below leaves one.
  EXPECT_TRUE(log_.lines.empty());

  write_text(path("text.zsound"), "plain text");
  EXPECT_EQ(open_session_file(path("text.zsound")).error(), audio::OpenError::damaged());
  EXPECT_THAT(log_.lines, ::testing::ElementsAre(
                                 "[INFO sound_app::document] a sound file was refused: not a project file"));
}

TEST_F(OpenSessionFileTest, ADocumentThatDoesNotHoldTogetherIsRefused) {
  const std::string marker = "application/x-suite-sound+zip";
  const std::string manifest =
      R"({"format":"sound","version":2,"min_reader":2,"app_version":"1.2.1","created":1,"modified":1})";
  // With no frames and no blocks, the channel count is the only thing here that can go over a
  // limit.
  const std::string too_many_channels =
      R"({"kind":"file","file":{"sample_rate":48000,"channels":9,"frames":0,"blocks":[],"markers":[]}})";
  EXPECT_EQ(open_session_file(save_raw({RawEntry::stored("mimetype", marker),
                                        RawEntry::stored("manifest.json", manifest),
                                        RawEntry::stored("document.json", too_many_channels)}))
                .error(),
            audio::OpenError::too_large());
  EXPECT_EQ(open_session_file(save_raw({RawEntry::stored("mimetype", marker),
                                        RawEntry::stored("manifest.json", manifest),
                                        RawEntry::stored("document.json", R"({"kind":"painting"})")}))
                .error(),
            audio::OpenError::damaged());
  // One line for each refusal. The too_large one is logged here as well, while a limit error that
  // goes through from_project_error is not.
  const auto lines = log_.lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[INFO sound_app::document] a session does not hold together: over a limit: 9 channels");
  EXPECT_THAT(lines[1], ::testing::StartsWith("[INFO sound_app::document] a session does not hold together: "));
}

TEST_F(OpenSessionFileTest, ProjectFileErrorsMapToOpenErrors) {
  // The last column tells whether a log line is expected. The errors that become damaged lose
  // their detail in the OpenError, and the log line keeps it; the others map to an error of their
  // own and stay out of the log.
  const std::vector<std::tuple<ProjectFileError, audio::OpenError, bool>> rows = {
      {ProjectFileError(base::IoError::custom(base::IoErrorKind::Other, "disk gone")),
       audio::OpenError::unreadable("disk gone"), false},
      {ProjectFileError::wrong_format("image", "sound"), audio::OpenError::other_app(), false},
      {ProjectFileError::too_new(4), audio::OpenError::newer(), false},
      {ProjectFileError::limit("3 entries"), audio::OpenError::too_large(), false},
      {ProjectFileError::not_a_container(), audio::OpenError::damaged(), true},
      {container_error("no manifest"), audio::OpenError::damaged(), true},
      {ProjectFileError::migration(1, "the document is not an object"), audio::OpenError::damaged(), true},
  };
  for (const auto& [error, open_error, logged] : rows) {
    // Lines from earlier rows stay in the list, so each row is measured against the count before
    // it.
    const std::size_t before = log_.lines.size();
    EXPECT_EQ(from_project_error(error), open_error) << error.display();
    const auto lines = log_.lines;
    ASSERT_EQ(lines.size(), before + (logged ? 1 : 0)) << error.display();
    if (logged) {
      EXPECT_EQ(lines.back(), "[INFO sound_app::document] a sound file was refused: " + error.display());
    }
  }
}

// Has an export format, tags, a marker and a carried chunk in both cases; only the reduced flag
// differs, so a different result in the tests comes from that flag.
audio::LoadedAudio loaded_stereo(bool reduced) {
  audio::LoadedAudio loaded;
  loaded.samples = *dsp::AudioBuffer::create(dsp::ChannelList(2, std::vector<float>(100, 0.25f)), 44100);
  loaded.markers.resize(1);
  loaded.markers[0].name = "m";
  loaded.tags.title = "Song";
  loaded.tags.comment = "Note";
  loaded.carried.push_back({0x4C4D5869, {1, 2, 3}});
  loaded.export_format = audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int24}};
  loaded.reduced = reduced;
  return loaded;
}

TEST(FromDecoded, APlainFileOpensCleanInItsOwnFormat) {
  // The audio is already decoded, so the path only supplies the name and no such file has to
  // exist.
  const DocumentTab tab = from_decoded(loaded_stereo(false), "/music/Song.wav");
  const auto& file = std::get<SoundFile>(document_of(tab).body);
  EXPECT_EQ(file.audio->channels.size(), 2u);
  EXPECT_EQ(file.audio->sample_rate, 44100u);
  ASSERT_EQ(file.markers->size(), 1u);
  // Text tags the file did not have are written as empty strings, not left out.
  EXPECT_EQ(document_of(tab).metadata.dump(), R"({"tags":{"title":"Song","artist":"","album":"","comment":"Note"}})");
  EXPECT_EQ(document_of(tab).picture, std::nullopt);
  expect_opened_head(tab, 0);
  EXPECT_EQ(tab.save_format, SaveFormat::audio(audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int24}}));
  EXPECT_EQ(tab.name, "Song.wav");
  EXPECT_EQ(tab.source_tags.title, "Song");
  ASSERT_EQ(tab.carried_chunks.size(), 1u);
  // Decoded audio has no container behind it, so this stays at its default, while the chunk it
  // carried goes to carried_chunks.
  EXPECT_EQ(tab.kept_container, CarriedContainer{});
}

TEST(FromDecoded, AReducedFileOpensDirtyWithoutAFormat) {
  const DocumentTab tab = from_decoded(loaded_stereo(true), "/music/Song.wav");
  expect_opened_head(tab, std::nullopt);
  // The loaded audio does have an export format, but being reduced outweighs it.
  EXPECT_EQ(tab.save_format, SaveFormat::unset());

  // The other way to end up without a format: the audio is not reduced, but it came with no format
  // to export to.
  audio::LoadedAudio unwritable = loaded_stereo(false);
  unwritable.export_format.reset();
  EXPECT_EQ(from_decoded(std::move(unwritable), "a.wma").save_format, SaveFormat::unset());
}

TEST(DisplayFileName, IsTheLastComponentOrUntitled) {
  // Trailing slashes and a final "." are dropped before the last component is taken, so "/music/."
  // gives "music". A path that ends in ".." has no name of its own. The byte ff is not valid UTF-8
  // and becomes the replacement character, bytes ef bf bd.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"/music/Talk.zsound", "Talk.zsound"}, {"Talk.zsound", "Talk.zsound"}, {"/music/folder/", "folder"},
      {"/music/.", "music"},                 {"caf\xff.wav", "caf\xef\xbf\xbd.wav"},
      {"", "Untitled"},                      {"/", "Untitled"},
      {"/music/..", "Untitled"},             {"..", "Untitled"},
      {"/music/Talk.zsound/", "Talk.zsound"},
  };
  for (const auto& [path, name] : rows) {
    EXPECT_EQ(display_file_name(path), name) << path;
  }
}

TEST(PathFileName, IsTheLastComponentOrEmpty) {
  // Follows the same rules as display_file_name, except that a path without a name gives an empty
  // string instead of "Untitled".
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"/music/Recording 1.wav", "Recording 1.wav"}, {"take.wav", "take.wav"},
      {"caf\xff.wav", "caf\xef\xbf\xbd.wav"},      {"", ""},
      {"/", ""},                                     {"/music/folder/", "folder"},
      {"/music/.", "music"},                         {"/music/..", ""},
      {"..", ""},                                    {"/music/take.wav//", "take.wav"},
  };
  for (const auto& [path, name] : rows) {
    EXPECT_EQ(path_file_name(path), name) << path;
  }
}

}  // namespace
}  // namespace sound_app::document
