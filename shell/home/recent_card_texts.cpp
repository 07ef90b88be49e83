/*
 * Builds the short texts of a card from a path and a modification time. Path texts come from
 * single components, converted to valid UTF-8 for display. For the date, both times become local
 * calendar dates, their distance in days picks the wording, and the language's text is filled in;
 * meta_line then joins folder and date.
 */
#include "shell/home/recent_card_texts.h"

#include <ctime>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/fill_placeholders.h"
#include "base/utf8_lossy.h"
#include "texts/lookup.h"
#include "ui/text_case.h"

namespace shell::home::view {
namespace {

struct CivilDate {
  std::int64_t year = 0;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;
  int minute = 0;
};

std::optional<CivilDate> local_date(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  // Where time_t is narrower than 64 bits, a value that does not fit is changed by the cast, and
  // this comparison catches it.
  if (static_cast<std::int64_t>(time) != seconds) return std::nullopt;
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return std::nullopt;
  // The C library counts years from 1900 and months from 0, so March 2023 arrives as 123 and 2.
  return CivilDate{static_cast<std::int64_t>(local.tm_year) + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min};
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t days_from_civil(std::int64_t year, int month, int day) {
  // Years are counted from March, which puts the leap day last. 2024-03-01 gives era 5, year 24
  // and day 0 of that year, so 5 * 146097 + 8766 - 719468 = 19783.
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are shifted to round down: year -1 falls in
  // era -1, not 0.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

// Skips month - 1 commas: in "Jan,Feb,Mar", month 3 starts at index 8. After the last name no
// comma is found, and substr cuts the oversized length at the end. A list that is too short gives
// an empty string.
std::string month_abbreviation(int month) {
  const std::string_view months = l10n::texts<l10n::ShellTexts>().month_abbreviations;
  std::size_t start = 0;
  for (int i = 1; i < month; ++i) {
    const std::size_t comma = months.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  return std::string(months.substr(start, months.find(',', start) - start));
}

std::string last_component_text(const std::filesystem::path& path) {
  return base::utf8_lossy(path.filename().native());
}

}  // namespace

std::string recent_title(const std::filesystem::path& path) {
  return path.has_filename() ? last_component_text(path) : std::string();
}

std::optional<std::string> extension_label(const std::filesystem::path& path) {
  const std::string name = recent_title(path);
  const std::size_t dot = name.rfind('.');
  // The last dot of ".." is at index 1, so the dot == 0 test alone would let it through.
  // "a.tar.gz" gives "GZ".
  if (name == ".." || dot == std::string::npos || dot == 0) return std::nullopt;
  return ui::to_upper(name.substr(dot + 1));
}

std::optional<std::string> folder_label(const std::filesystem::path& path) {
  const std::filesystem::path parent = path.parent_path();
  // A file directly under the root, or a bare file name, has no folder to show.
  if (!parent.has_filename()) return std::nullopt;
  return base::utf8_lossy(parent.filename().native());
}

std::optional<std::string> modified_date_text(ModifiedAt modified, std::int64_t now) {
  const std::optional<CivilDate> date = local_date(modified.seconds);
  const std::optional<CivilDate> today = local_date(now);
  if (!date || !today) return std::nullopt;
  const auto& texts = l10n::texts<l10n::ShellTexts>();
  const std::string time = fmt::format("{:02}:{:02}", date->hour, date->minute);
  // Counts calendar days, not elapsed hours: 23:50 seen at 00:10 is already yesterday, also across
  // a year's end. A date after today gives a negative number and falls through to the plain date
  // forms.
  const std::int64_t days_ago =
      days_from_civil(today->year, today->month, today->day) - days_from_civil(date->year, date->month, date->day);
  if (days_ago == 0) return ui::fill_placeholders(texts.today_at, {{"time", time}});
  if (days_ago == 1) return ui::fill_placeholders(texts.yesterday_at, {{"time", time}});
  const std::string day = fmt::format("{}", date->day);
  const std::string month = month_abbreviation(date->month);
  if (date->year == today->year) {
    return ui::fill_placeholders(texts.date_day_month, {{"day", day}, {"month", month}});
  }
  const std::string year = fmt::format("{}", date->year);
  return ui::fill_placeholders(texts.date_day_month_year, {{"day", day}, {"month", month}, {"year", year}});
}

std::string meta_line(const std::optional<std::string>& folder, const std::optional<std::string>& date) {
  if (folder && date) return fmt::format("{}, {}", *folder, *date);
  return folder ? *folder : date.value_or(std::string());
}

}  // namespace shell::home::view
