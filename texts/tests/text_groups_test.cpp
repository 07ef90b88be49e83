/*
 * Checks the compiled text tables: how many texts a group holds, which English text sits at which
 * position or field, and that placeholders and guide marks survive translation. Groups differ in
 * type, so the tests visit them through for_each_group with generic lambdas and flatten each with
 * flat_texts; positions are indexes into that flat list. The byte-for-byte test also reads the
 * JSON data files at run time, through data_file and json_texts. The placeholder test reads
 * English at the index of another language's text and so leans on the group sizes that the first
 * test checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "texts/lookup.h"
#include "texts/tests/flat_texts.h"

namespace l10n {
namespace {

using testing::all_languages;
using testing::flat_texts;
using testing::for_each_group;

std::string label_of(Language language) { return std::string(language_code(language)); }

TEST(TextGroups, EveryLanguageHasEveryTextOfEveryGroup) {
  // Sizes count single texts, not messages, so a list or a table adds one per entry. A new text
  // means a new number here and shifts the positions behind it in EnglishCatalogue: StartTexts has
  // 86 texts, which makes 85 its last index there.
  const std::map<std::string_view, std::size_t> expected{
      {"EditorTexts", 905},   {"ShellTexts", 74}, {"UiTexts", 4},     {"StartTexts", 86},
      {"AiConnectTexts", 44}, {"ModelTexts", 51}, {"WidgetTexts", 36}};
  for (const Language language : all_languages) {
    SCOPED_TRACE(label_of(language));
    for_each_group(language, [&](std::string_view name, const auto& group) {
      const auto texts = flat_texts(group);
      // A group missing from the map makes at() throw, which gtest reports as a failure of this
      // test.
      EXPECT_EQ(texts.size(), expected.at(name)) << name;
      for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_FALSE(texts[i].empty()) << name << " " << i;
      }
    });
  }
}

TEST(TextGroups, LeadingReferencesAreTheSameLanguages) {
  for (const Language language : all_languages) {
    // Compares addresses, not contents: the reference inside a group has to lead to the very
    // object that texts returns for that language, so an equal copy, or the same group of another
    // language, fails.
    EXPECT_EQ(&texts<EditorTexts>(language).shell, &texts<ShellTexts>(language))
        << label_of(language);
    EXPECT_EQ(&texts<ShellTexts>(language).ui, &texts<UiTexts>(language)) << label_of(language);
  }
}

std::vector<std::string_view> english(std::string_view group) {
  std::vector<std::string_view> found;
  // The lambda is instantiated once per group type, and the one whose name matches leaves its flat
  // texts in found. An unknown name matches none and returns an empty list, which the ASSERT_LT of
  // the calling test turns into a failure even for index 0.
  for_each_group(Language::en, [&](std::string_view name, const auto& instance) {
    if (name == group) found = flat_texts(instance);
  });
  return found;
}

TEST(EnglishCatalogue, HoldsTheQuotedTextsAtTheirPositions) {
  struct Position {
    std::string_view group;
    std::size_t index;
    std::string_view text;
  };
  // Indexes are zero-based in flat_texts order. Equal texts in a row are separate entries:
  // StartTexts 54 to 56 are the three forms of step_count, two of which read the same in English.
  const Position positions[] = {
      {"EditorTexts", 3, "Chapter {n}"},
      {"EditorTexts", 9, "audio editing"},
      {"EditorTexts", 11, "Morning Show, Episode 3"},
      {"EditorTexts", 28, "Open…"},
      {"EditorTexts", 45, "Save the changes to “{name}”?"},
      {"EditorTexts", 48, "Don’t save"},
      {"EditorTexts", 107, "Export"},
      {"EditorTexts", 108, "Save a copy to share, upload or send."},
      {"EditorTexts", 266, "Clean up"},
      {"EditorTexts", 270, "Time and pitch"},
      {"EditorTexts", 271, "Reduce noise"},
      {"EditorTexts", 355, "Play backwards"},
      {"EditorTexts", 366, "Remove DC Offset"},
      {"EditorTexts", 367, "Ducking"},
      {"EditorTexts", 672, "Advanced mode"},
      {"EditorTexts", 696, "Snap clips"},
      {"EditorTexts", 805,
       "Zoom in with {key:=} and out with {key:-}. {key:\\} shows the whole file again."},
      {"EditorTexts", 903, "Multitrack session"},
      {"EditorTexts", 904, "The loudness could not be measured."},
      {"ShellTexts", 4, "Quit {app}"},
      {"ShellTexts", 7, "Window"},
      {"ShellTexts", 41, "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec"},
      {"ShellTexts", 68, "File"},
      {"ShellTexts", 69, "File"},
      {"ShellTexts", 72, "View"},
      {"StartTexts", 7, "Pick a task and {app} guides you through it, or start from scratch."},
      {"StartTexts", 18, "Open..."},
      {"StartTexts", 51, "{n} min read"},
      {"StartTexts", 54, "{n} step"},
      {"StartTexts", 55, "{n} steps"},
      {"StartTexts", 56, "{n} steps"},
      {"StartTexts", 85,
       "Type what you want to do. Tasks, templates and your files all show up here."},
      {"AiConnectTexts", 0, "AI Connect"},
      {"AiConnectTexts", 1, "Turn On for This Session"},
      {"AiConnectTexts", 2, "Turn Off AI Connect"},
      {"AiConnectTexts", 3, "AI Connect Settings…"},
      {"AiConnectTexts", 43, "Don’t Allow"},
      {"ModelTexts", 39, "Translation {from} → {to}"},
      {"ModelTexts", 50, "Speech recognition is not part of this build."},
      {"UiTexts", 0, "OK"},
      {"UiTexts", 1, "Cancel"},
      {"UiTexts", 2, "Close"},
      {"UiTexts", 3, "Menu"},
      {"WidgetTexts", 27, "Close tab"},
      {"WidgetTexts", 35, "More"},
  };
  for (const Position& position : positions) {
    const auto texts = english(position.group);
    ASSERT_LT(position.index, texts.size()) << position.group;
    EXPECT_EQ(texts[position.index], position.text) << position.group << " " << position.index;
  }
}

TEST(EnglishCatalogue, NamedFieldsHoldTheirTexts) {
  const EditorTexts& editor = texts<EditorTexts>(Language::en);
  const ModelTexts& models = texts<ModelTexts>(Language::en);
  const WidgetTexts& widgets = texts<WidgetTexts>(Language::en);
  // Ties field access to the flat order used above. The effects rows start at 271 with three texts
  // each, so effects[28][effect_label] is 271 + 28 * 3 = 355 and
  // effects[31][effect_technical_name] is 271 + 31 * 3 + 2 = 366.
  const std::pair<std::string_view, std::string_view> fields[] = {
      {editor.effects[28][effect_label], "Play backwards"},
      {editor.effects[28][effect_description], "Turns the selection back to front."},
      {editor.effects[28][effect_technical_name], "Reverse"},
      {editor.effects[0][effect_label], "Reduce noise"},
      {editor.effects[31][effect_technical_name], "Remove DC Offset"},
      {editor.effect_groups[4], "Time and pitch"},
      {editor.transcribe_label, "Write down the speech"},
      {editor.transcribe_no_speech, "No speech was heard."},
      {editor.transcribe_failed, "Speech to text did not work: {reason}"},
      {editor.did_not_work, "That did not work."},
      {editor.settings_audio, "Audio"},
      {editor.settings_editing, "Editing"},
      {editor.shell.menu_file, "File"},
      {editor.shell.ui.cancel, "Cancel"},
      {texts<StartTexts>(Language::en).step_count[0], "{n} step"},
      {models.models_size_mb, "{n} MB"},
      {models.models_size_gb, "{n} GB"},
      {models.model_status_downloading, "Downloading {n}%"},
      {models.model_download_detail,
       "{size}, once. It then works offline on this computer, and nothing you open leaves it."},
      {models.model_removed_damaged,
       "A downloaded model was damaged on this computer and was removed. Download it again to use "
       "it."},
      {models.models_acknowledgements, "Acknowledgements"},
      {models.models_speech_not_in_build, "Speech recognition is not part of this build."},
      {widgets.step_counter, "Step {current} of {total}"},
      {widgets.also_called, "Also called: {name}"},
      {widgets.dismiss, "Dismiss"},
      {widgets.not_saved, "Not saved"},
      {widgets.number_hint, "Type a number, or a sum such as 12+4 or 50%."},
      {widgets.more, "More"},
  };
  for (const auto& [field, text] : fields) {
    EXPECT_EQ(field, text);
  }
}

nlohmann::ordered_json data_file(Language language) {
  // Without the variable the path is relative to the working directory.
  const char* source = std::getenv("ORV_SOURCE_DIR");
  std::ifstream in(std::string(source == nullptr ? "." : source) + "/texts/data/" +
                   label_of(language) + ".json");
  // A missing or broken file gives a discarded value rather than an exception; callers must check
  // is_object() before using it. The ordered type keeps the keys as the file lists them, which the
  // comparison by position in GeneratedTables needs.
  return nlohmann::ordered_json::parse(in, nullptr, /*allow_exceptions=*/false);
}

std::vector<std::string> json_texts(const nlohmann::ordered_json& value) {
  // Ends the recursion: a text is a list of one, a list gives its entries and rows are joined row
  // by row, so [[a, b], [c, d]] becomes a, b, c, d, the order in which the tables hold them.
  if (value.is_string()) return {value.get<std::string>()};
  std::vector<std::string> texts;
  for (const auto& element : value) {
    for (std::string& text : json_texts(element)) texts.push_back(std::move(text));
  }
  return texts;
}

// The generated tables hold each data file's texts byte for byte, under its names and in
// English's order; every language's file has every message.
TEST(GeneratedTables, HoldTheDataFilesByteForByte) {
  const nlohmann::ordered_json english_file = data_file(Language::en);
  ASSERT_TRUE(english_file.is_object());
  for (const Language language : all_languages) {
    SCOPED_TRACE(label_of(language));
    const nlohmann::ordered_json file = data_file(language);
    ASSERT_TRUE(file.is_object());
    for_each_group(language, [&](std::string_view group, const auto& instance) {
      const auto& english_group = english_file.at(std::string(group));
      const auto messages = testing::messages(instance);
      // Guards messages[i] below. Inside the lambda a failed ASSERT leaves only this group's call,
      // so the remaining groups are still checked.
      ASSERT_EQ(messages.size(), english_group.size()) << group;
      std::size_t i = 0;
      for (const auto& item : english_group.items()) {
        const std::string& name = item.key();
        EXPECT_EQ(messages[i].first, name);
        // The test for the group must come first: operator[] on a const JSON object has no defined
        // result for a key that is absent.
        ASSERT_TRUE(file.contains(std::string(group)) && file[std::string(group)].contains(name))
            << group << " " << name;
        const std::vector<std::string> expected = json_texts(file[std::string(group)][name]);
        EXPECT_EQ(std::vector<std::string>(messages[i].second.begin(), messages[i].second.end()),
                  expected)
            << group << " " << name;
        ++i;
      }
    });
  }
}

// {name} and {key:spec} are the only brace forms; returns the placeholders of a text in order.
std::multiset<std::string> placeholders(std::string_view text, bool& well_formed) {
  static const std::regex placeholder(R"(\{([a-z_]+|key:[^{}]+)\})");
  // A multiset drops the order, since a translation may move its placeholders, but keeps count, so
  // a {n} used twice has to appear twice.
  std::multiset<std::string> found;
  std::string rest;
  const std::string owned(text);
  std::sregex_iterator it(owned.begin(), owned.end(), placeholder), end;
  std::size_t last = 0;
  for (; it != end; ++it) {
    found.insert(it->str());
    // rest collects what lies outside the placeholders. For "Step {current} of {total}" the
    // matches sit at 5 and 18, last moves to 14 and then 25, and rest ends as "Step " plus " of ".
    rest += owned.substr(last, it->position() - last);
    last = it->position() + it->length();
  }
  rest += owned.substr(last);
  // A brace still left is no valid placeholder: {N} does not match the pattern, stays in rest and
  // makes the text malformed.
  well_formed = rest.find_first_of("{}") == std::string::npos;
  return found;
}

TEST(Catalogue, BracesArePlaceholdersThatEveryLanguageKeeps) {
  for (const Language language : all_languages) {
    SCOPED_TRACE(label_of(language));
    std::vector<std::vector<std::string_view>> english_groups;
    for_each_group(Language::en, [&](std::string_view, const auto& group) {
      english_groups.push_back(flat_texts(group));
    });
    // Counts the groups in step with the visits, because english_groups was filled in the same
    // visiting order.
    std::size_t g = 0;
    for_each_group(language, [&](std::string_view name, const auto& group) {
      const auto texts = flat_texts(group);
      for (std::size_t i = 0; i < texts.size(); ++i) {
        bool well_formed = false, english_well_formed = false;
        const auto own = placeholders(texts[i], well_formed);
        EXPECT_TRUE(well_formed) << name << " " << i << ": " << texts[i];
        EXPECT_EQ(own, placeholders(english_groups[g][i], english_well_formed)) << name << " " << i;
      }
      ++g;
    });
  }
}

TEST(Catalogue, GuideNamesAreTextsOfTheSameLanguage) {
  static const std::regex mark(R"(\[([^\[\]]+)\])");
  for (const Language language : all_languages) {
    SCOPED_TRACE(label_of(language));
    // Any text of any group counts here; that a mark names the same message as in English is
    // checked in translations_test.cpp.
    std::set<std::string_view> all_texts;
    for_each_group(language, [&](std::string_view, const auto& group) {
      for (std::string_view text : flat_texts(group)) all_texts.insert(text);
    });
    std::set<std::string> names;
    for (const auto& [field, texts] : testing::messages(texts<EditorTexts>(language))) {
      if (!field.starts_with("guide_")) continue;
      const std::string text(texts.front());
      for (std::sregex_iterator it(text.begin(), text.end(), mark), end; it != end; ++it) {
        names.insert((*it)[1].str());
      }
    }
    for (const std::string& name : names) {
      EXPECT_TRUE(all_texts.contains(name)) << "[" << name << "]";
    }
    if (language == Language::en) {
      // Pins the number of distinct names in English, so a pattern or field prefix that stops
      // matching cannot let the test pass on an empty set.
      EXPECT_EQ(names.size(), 48u);
    }
  }
}

}  // namespace
}  // namespace l10n
