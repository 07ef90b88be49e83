/*
 * Checks the texts on a recent file's card: the modified date in several languages, the title,
 * extension and folder taken from a path, and the line that joins them. The fixture pins the time
 * zone to UTC, so a time built with utc() reads back as the same clock time on any machine. Tests
 * whose result depends on the language hold a guard and then set the shared l10n::ui_language.
 */
#include "shell/home/recent_card_texts.h"

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "texts/tests/language_guard.h"

namespace shell::home::view {
namespace {

// Seconds since the epoch of a UTC civil time.
std::int64_t utc(int year, int month, int day, int hour, int minute) {
  // A tm counts years from 1900 and months from 0, so 12 June 2024 is stored as 124, 5, 12. timegm
  // reads the fields as UTC whatever TZ says.
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return static_cast<std::int64_t>(::timegm(&t));
}

class RecentCardTexts : public ::testing::Test {
 protected:
  // tzset makes the C library take up the new TZ before a test converts a time.
  RecentCardTexts() {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
  }
  ~RecentCardTexts() override {
    ::unsetenv("TZ");
    ::tzset();
  }
};

struct DateCase {
  const char* name;
  l10n::Language language;
  std::int64_t modified;
  std::int64_t now;
  std::string expected;
};

TEST_F(RecentCardTexts, DatesReadByDayInEachLanguage) {
  const std::int64_t june12 = utc(2024, 6, 12, 18, 0);
  // Yesterday goes by calendar day, not by elapsed hours or by year: 23:59 on 31 December is
  // yesterday at 00:10 on 1 January, 11 minutes later.
  for (const DateCase& c : {
           DateCase{"today", l10n::Language::en, utc(2024, 6, 12, 9, 5), june12, "Today, 09:05"},
           DateCase{"yesterday across a year", l10n::Language::en, utc(2023, 12, 31, 23, 59),
                    utc(2024, 1, 1, 0, 10), "Yesterday, 23:59"},
           DateCase{"this year", l10n::Language::en, utc(2024, 3, 3, 12, 0), june12, "3 Mar"},
           DateCase{"another year", l10n::Language::en, utc(2023, 3, 3, 12, 0), june12, "3 Mar 2023"},
           DateCase{"German", l10n::Language::de, utc(2024, 3, 3, 12, 0), june12, "3. März"},
           DateCase{"Hungarian", l10n::Language::hu, utc(2023, 3, 3, 12, 0), june12, "2023. márc. 3."},
           DateCase{"German yesterday", l10n::Language::de, utc(2024, 6, 11, 7, 30), june12, "Gestern, 07:30"},
       }) {
    SCOPED_TRACE(c.name);
    const l10n::testing::UiLanguageGuard guard;
    l10n::ui_language.store(static_cast<std::uint8_t>(c.language));
    EXPECT_EQ(modified_date_text({c.modified, 0}, c.now), c.expected);
  }
}

TEST_F(RecentCardTexts, YearsBeforeZeroTakeAMinusAndUnconvertibleTimesGiveNone) {
  const l10n::testing::UiLanguageGuard guard;
  l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::en));
  EXPECT_EQ(modified_date_text({utc(-1, 1, 1, 12, 0), 0}, utc(2024, 6, 12, 0, 0)), "1 Jan -1");
  // The largest 64-bit second lies about 292 billion years ahead, more than the int year of a tm
  // can hold, so there is no date to show.
  EXPECT_EQ(modified_date_text({std::numeric_limits<std::int64_t>::max(), 0}, utc(2024, 6, 12, 0, 0)), std::nullopt);
}

TEST_F(RecentCardTexts, TitleExtensionAndFolderComeFromThePath) {
  EXPECT_EQ(recent_title("/home/ann/Music/recording.wav"), "recording.wav");
  EXPECT_EQ(extension_label("/home/ann/Music/recording.wav"), "WAV");
  EXPECT_EQ(folder_label("/home/ann/Music/recording.wav"), "Music");
  // A leading dot starts no extension, and of several dots the last one counts. A trailing dot
  // gives an empty extension, which differs from having none.
  EXPECT_EQ(extension_label("/a/.hidden"), std::nullopt);
  EXPECT_EQ(extension_label("/a/archive.tar.gz"), "GZ");
  EXPECT_EQ(extension_label("/a/name."), "");
  EXPECT_EQ(extension_label("/a/plain"), std::nullopt);
  EXPECT_EQ(folder_label("recording.wav"), std::nullopt);
  EXPECT_EQ(recent_title("/a/b/"), "");
  // The byte ff cannot occur in UTF-8, so it is shown as U+FFFD, whose encoding is ef bf bd.
  EXPECT_EQ(recent_title(std::string("/a/bad\xff.wav")), "bad\xef\xbf\xbd.wav");
}

TEST_F(RecentCardTexts, TheMetaLineJoinsWhatThereIs) {
  EXPECT_EQ(meta_line("Music", "Today, 09:05"), "Music, Today, 09:05");
  EXPECT_EQ(meta_line("Music", std::nullopt), "Music");
  EXPECT_EQ(meta_line(std::nullopt, "3 Mar"), "3 Mar");
  EXPECT_EQ(meta_line(std::nullopt, std::nullopt), "");
}

}  // namespace
}  // namespace shell::home::view
