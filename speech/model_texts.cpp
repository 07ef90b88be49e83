/*
 * Turns model ids and byte counts into display text in the current language. Translation models
 * get their text from a template filled with two language names; other ids go through a table of
 * fixed texts. Both return string views, so filled templates are interned to give them storage
 * that outlasts the call.
 */
#include "speech/model_texts.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "base/fill_placeholders.h"
#include "texts/lookup.h"

namespace ml {
namespace {

constexpr std::string_view kTranslatePrefix = "translate-";
constexpr std::uint64_t kMegabyte = 1'000'000;
constexpr std::uint64_t kGigabyte = 1'000'000'000;

const l10n::ModelTexts& texts() { return l10n::texts<l10n::ModelTexts>(); }

// Holds pointers to members rather than the texts themselves, so the table stays constant and the
// wording comes from the record that texts() returns at the time of the call.
struct ModelWords {
  std::string_view id;
  std::string_view l10n::ModelTexts::*title;
  std::string_view l10n::ModelTexts::*description;
  std::string_view l10n::ModelTexts::*question;
};

using T = l10n::ModelTexts;
constexpr ModelWords kModels[] = {
    {"people", &T::people_title, &T::people_description, &T::people_download_question},
    {"subject", &T::subject_title, &T::subject_description, &T::subject_download_question},
    {"assistant", &T::assistant_title, &T::assistant_description, &T::assistant_download_question},
    {"speech-base", &T::speech_base_title, &T::speech_base_description, &T::speech_base_download_question},
    {"speech-best", &T::speech_best_title, &T::speech_best_description, &T::speech_best_download_question},
    {"speech-small", &T::speech_small_title, &T::speech_small_description, &T::speech_small_download_question},
};
constexpr ModelWords kRuntime{"", &T::runtime_title, &T::runtime_description, &T::runtime_download_question};

// An id missing from kModels gets the runtime's words, so callers need no not-found case.
const ModelWords& words_of(std::string_view model_id) {
  const auto found = std::ranges::find(kModels, model_id, &ModelWords::id);
  return found == std::end(kModels) ? kRuntime : *found;
}

// Views stay valid while the set lives: std::set does not move its elements on insertion, and
// nothing is erased. An equal text returns the stored copy, so repeated redraws add nothing.
std::string_view intern(std::string text) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> interned;
  const std::lock_guard lock(mutex);
  return *interned.insert(std::move(text)).first;
}

}  // namespace

std::optional<std::string_view> translation_model_text(std::string_view model_id, std::string_view template_text) {
  if (model_id.size() < kTranslatePrefix.size() || !model_id.starts_with(kTranslatePrefix)) {
    return std::nullopt;
  }
  // For translate-hu-ro, codes is hu-ro and the first dash splits it into hu and ro. An id with no
  // second dash, such as translate-hu, is not treated as a translation model.
  const std::string_view codes = model_id.substr(kTranslatePrefix.size());
  const std::size_t dash = codes.find('-');
  if (dash == std::string_view::npos) {
    return std::nullopt;
  }
  return intern(ui::fill_placeholders(
      template_text, {{"from", language_name(codes.substr(0, dash))}, {"to", language_name(codes.substr(dash + 1))}}));
}

std::pair<std::string_view, std::string_view> model_description(std::string_view model_id) {
  // Translation ids are tried first, since words_of would give them the runtime's words. The title
  // names the language pair; the description is the same for all pairs.
  if (const auto title = translation_model_text(model_id, texts().translation_title)) {
    return {*title, texts().translation_description};
  }
  const ModelWords& words = words_of(model_id);
  return {texts().*words.title, texts().*words.description};
}

std::string_view model_download_question(std::string_view model_id) {
  if (const auto question = translation_model_text(model_id, texts().translation_download_question)) {
    return *question;
  }
  return texts().*words_of(model_id).question;
}

std::string_view language_name(std::string_view code) {
  const std::pair<std::string_view, std::string_view T::*> names[] = {
      {"hu", &T::language_hungarian}, {"ro", &T::language_romanian}, {"de", &T::language_german},
      {"fr", &T::language_french},    {"es", &T::language_spanish},
  };
  const auto found = std::ranges::find(names, code, &std::pair<std::string_view, std::string_view T::*>::first);
  // Codes outside the table, en among them, read as English.
  return found == std::end(names) ? texts().language_english : texts().*(found->second);
}

std::string format_download_size(std::uint64_t bytes) {
  if (bytes < kGigabyte) {
    // Adding half a megabyte before the integer division rounds to the nearest: 1,500,000 bytes
    // give 2 and 1,499,999 give 1. The lower bound of 1 keeps a tiny or zero size from showing as
    // 0.
    const std::uint64_t megabytes = std::max<std::uint64_t>(1, (bytes + kMegabyte / 2) / kMegabyte);
    return ui::fill_placeholders(texts().models_size_mb, {{"n", std::to_string(megabytes)}});
  }
  // Units are decimal, so 1,620,000,000 bytes give 1.6, shown as 1,6 in languages other than
  // English.
  std::string number = fmt::format("{:.1f}", static_cast<double>(bytes) / static_cast<double>(kGigabyte));
  if (l10n::current_language() != l10n::Language::en) {
    std::ranges::replace(number, '.', ',');
  }
  return ui::fill_placeholders(texts().models_size_gb, {{"n", number}});
}

}  // namespace ml
