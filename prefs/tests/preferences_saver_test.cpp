/*
 * Runs the saver with a slow counting sink and with the real file sink. The tests rely on two
 * waiting points, flush and the destructor: after either, the text last submitted has been handed
 * to the sink, so results are read only then. The inner scopes are there to trigger the
 * destructor.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "base/testing/captured_log.h"
#include "base/testing/temp_folder.h"
#include "prefs/preferences.h"
#include "prefs/preferences_saver.h"

namespace shell::prefs {
namespace {

namespace fs = std::filesystem;
using base::testing::TempFolder;

TEST(PreferencesSaver, ABurstEndsWithTheLastTextAndNeverWritesTwiceAtOnce) {
  std::atomic<int> writing{0};
  std::atomic<bool> overlapped{false};
  // Plain variables are enough for last and writes, because the test reads them only after flush
  // or the destructor has waited for the sink.
  std::string last;
  int writes = 0;
  {
    PreferencesSaver saver([&](const std::string& text) {
      if (writing.fetch_add(1) != 0) overlapped = true;
      // The delay makes the 100 submissions outrun the writer and gives a second, overlapping
      // write time to show up in the counter.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      last = text;
      ++writes;
      writing.fetch_sub(1);
    });
    for (int i = 1; i <= 100; ++i) saver.submit(std::to_string(i));
    saver.flush();
    EXPECT_EQ(last, "100");
    EXPECT_GE(writes, 1);
    EXPECT_LT(writes, 100);  // texts handed over while one was written replace each other
    saver.submit("quit");
  }  // the quit path: the saver finishes what is pending before it goes
  EXPECT_EQ(last, "quit");
  EXPECT_FALSE(overlapped);
}

TEST(PreferencesSaver, WritesTheFileAndKeepsItWhenTheWriteFails) {
  TempFolder temp;
  Preferences record;
  record.tempo = 99;
  {
    PreferencesSaver saver(preferences_file_sink(temp.path() / "data", false));
    saver.submit(record.file_text());
  }
  EXPECT_EQ(base::testing::read_file_text(temp / "data" / "preferences.json"), record.file_text());

  // A folder under the temporary name makes the next write fail before it can replace
  // preferences.json.
  fs::create_directory(temp / "data" / "preferences.json.tmp");
  {
    PreferencesSaver saver(preferences_file_sink(temp.path() / "data", false));
    saver.submit(Preferences{}.file_text());
  }
  EXPECT_EQ(base::testing::read_file_text(temp / "data" / "preferences.json"), record.file_text());

}

TEST(PreferencesSaver, AFileThatWasNotReadIsSetAsideBeforeTheFirstSave) {
  TempFolder temp;
  // With .bak already taken, the unread file must move on to .bak.2 rather than overwrite the
  // older backup.
  temp.write("preferences.json.bak", "an older backup");
  temp.write("preferences.json", R"({"appearance": "sepia"})");
  base::testing::CapturedLog log(base::log::Level::Warn);
  {
    PreferencesSaver saver(preferences_file_sink(temp.path(), true));
    saver.submit("first");
    // Without this flush "second" could replace "first" while pending, and the test would not show
    // that a later save sets nothing aside.
    saver.flush();
    saver.submit("second");
  }
  EXPECT_EQ(base::testing::read_file_text(temp / "preferences.json.bak.2"), R"({"appearance": "sepia"})");
  EXPECT_EQ(base::testing::read_file_text(temp / "preferences.json.bak"), "an older backup");
  EXPECT_EQ(base::testing::read_file_text(temp / "preferences.json"), "second");
  EXPECT_EQ(temp.entries(), (std::set<std::string>{"preferences.json", "preferences.json.bak", "preferences.json.bak.2"}));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "[WARN shell::prefs] the preferences file could not be read; it was kept as " +
                              (temp / "preferences.json.bak.2").string());
}

}  // namespace
}  // namespace shell::prefs
