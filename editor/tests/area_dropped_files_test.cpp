// The files the system hands the application, the audio files among dropped paths, the recent
// paths not open, and the media listed by id.

#include "editor/documents/dropped_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

// Runs one call through a real channel and takes the list it sends. try_receive does not wait, so
// the list has to be there when the call returns, and the check requires one even when no URL
// qualifies: it is then empty.
OpenPaths sent_for(std::vector<std::string> urls) {
  auto [sender, receiver] = base::make_channel<OpenPaths>();
  file_urls_to_paths(sender, urls);
  std::optional<OpenPaths> sent = receiver.try_receive();
  EXPECT_TRUE(sent.has_value());
  return sent.value_or(OpenPaths{});
}

TEST(FileUrlsToPaths, DecodesLocalFilesAndLeavesTheRestOut) {
  struct Row {
    std::string url;
    std::vector<std::string> paths;
  };
  // An empty host or localhost means this machine; another host is left out. Escapes are decoded
  // as bytes, so %C3%A9 becomes the two-byte é, and a name with a control character such as 0x01
  // or 0x7F is refused.
  const Row rows[] = {
      {"file:///tmp/my%20take.wav", {"/tmp/my take.wav"}},
      {"file:///tmp/caf%C3%A9.wav", {"/tmp/café.wav"}},
      {"file://localhost/a.wav", {"/a.wav"}},
      // A malformed escape leaves the whole URL out rather than guessing at the name.
      {"file:///tmp/100%", {}},
      {"file:///tmp/a%zz.wav", {}},
      {"https://example.com/a.wav", {}},
      {"file://example.com/a.wav", {}},
      {"file://", {}},
      {"file:///tmp/%+0.wav", {}},       // a NUL
      {"file:///tmp/a%0Ab.wav", {}},     // a line break in the name
      {"file:///tmp/a%01b.wav", {}},
      {"file:///tmp/a%7Fb.wav", {}},
  };
  for (const Row& row : rows) {
    OpenPaths expected(row.paths.begin(), row.paths.end());
    EXPECT_EQ(sent_for({row.url}), expected) << row.url;
  }
  // An entry that does not qualify drops out alone; the others keep their order.
  EXPECT_EQ(sent_for({"file:///a.wav", "mailto:x", "file:///b.flac"}), (OpenPaths{"/a.wav", "/b.flac"}));
}

TEST(FileUrlsToPaths, NothingHappensWhenTheReceiverIsGone) {
  // Kept as a pair, so that the receiver can be moved into the block below and destroyed at its
  // closing brace, before anything is sent.
  auto channel = base::make_channel<OpenPaths>();
  base::Sender<OpenPaths> sender = channel.first;
  { auto gone = std::move(channel.second); }
  const std::vector<std::string> urls{"file:///a.wav"};
  file_urls_to_paths(sender, urls);  // the list is dropped
  SUCCEED();
}

TEST(AudioPaths, KeepAudioExtensionsOfAnyCase) {
  // The extension of the path's last part decides: .wav alone is a name without one, three.wav.zip
  // ends in zip, and a trailing slash doesn't count but stays in the result.
  const OpenPaths paths{"/a/one.WAV", "/a/two.Opus", "/a/notes.txt", "/a/.wav", "/a/three.wav.zip",
                        "/a/four.flac/", "/", "/a/..", "/a/five.m4a"};
  EXPECT_EQ(audio_paths(paths), (OpenPaths{"/a/one.WAV", "/a/two.Opus", "/a/four.flac/", "/a/five.m4a"}));
}

TEST(PathsNotOpen, SkipsTheOpenOnesAndStopsAtTheCount) {
  std::vector<document::DocumentTab> tabs;
  tabs.push_back(testing::file_tab(10, "a.wav", false, "/r/2.wav"));
  tabs.push_back(testing::file_tab(10, "b.wav", false, "/r/./5.wav"));
  tabs.push_back(testing::file_tab(10, "c.wav"));
  OpenPaths recent;
  for (int i = 0; i < 10; ++i) recent.emplace_back("/r/" + std::to_string(i) + ".wav");
  // The same file as the open "/r/./5.wav", spelled differently, so a letter-by-letter comparison
  // would miss it. Ten paths less two open ones leave eight.
  recent[5] = "/r//5.wav";
  const OpenPaths kept = paths_not_open(recent, tabs, 8);
  EXPECT_EQ(kept, (OpenPaths{"/r/0.wav", "/r/1.wav", "/r/3.wav", "/r/4.wav", "/r/6.wav", "/r/7.wav", "/r/8.wav",
                             "/r/9.wav"}));
  EXPECT_EQ(paths_not_open(recent, tabs, 2), (OpenPaths{"/r/0.wav", "/r/1.wav"}));
}

TEST(ListedMediaRefs, CopiesTheListedMediaInSessionOrder) {
  session::SharedList<session::MediaRef> media;
  for (std::uint64_t id : {4, 2, 9}) media.push_back(testing::media_ref(id, "/m/" + std::to_string(id) + ".wav", 100));
  // Asked for as 9 then 4, but returned in the media's own order, 4 then 9. Id 77 matches nothing
  // and is skipped without a gap.
  const std::vector<std::uint64_t> ids{9, 4, 77};
  const std::vector<session::MediaRef> listed = listed_media_refs(media, ids);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], media[0]);
  EXPECT_EQ(listed[1], media[2]);
}

}  // namespace
}  // namespace sound_app::editor
