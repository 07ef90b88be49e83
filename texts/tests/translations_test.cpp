// Checks over the compiled tables of the six translations: what each text must keep of its
// English text, the texts that are quoted word for word, and the words each language avoids.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "texts/lookup.h"
#include "texts/tests/flat_texts.h"

namespace l10n {
namespace {

using testing::for_each_group;

// English is left out because these tests compare against it. The order is also the column order
// of Quoted::texts: UseEveryQuotedTranslationWordForWord pairs translations[i] with texts[i], so
// index 0 is German and index 3 Hungarian in both. A language moved here but not in the table
// would be compared with the wrong column.
constexpr std::array<Language, 6> translations{Language::de, Language::fr, Language::es,
                                               Language::hu, Language::sk, Language::ro};

std::string label_of(Language language) { return std::string(language_code(language)); }

// Every text of a language, group after group, with "group index" labels to report them by.
struct AllTexts {
  std::vector<std::string_view> texts;
  // Runs parallel to texts, so labels[i] belongs to texts[i]; all_texts adds to both in the same
  // step. The number starts again at 0 in each group, so "UiTexts 1" is the second text of
  // UiTexts, not the second of the whole list.
  std::vector<std::string> labels;
};

// The result is one flat list, and an index means the same message in two languages only because
// for_each_group visits the groups in the same order and each group lists its texts alike. The
// tests below rely on that whenever they read own.texts[i] beside english.texts[i].
AllTexts all_texts(Language language) {
  AllTexts all;
  // Each group is a type of its own, so the lambda takes it as auto and is compiled once per
  // group; flat_texts turns the lists and rows inside into single texts.
  for_each_group(language, [&](std::string_view group, const auto& instance) {
    const auto texts = testing::flat_texts(instance);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      all.texts.push_back(texts[i]);
      all.labels.push_back(std::string(group) + " " + std::to_string(i));
    }
  });
  return all;
}

// Returns the names inside square brackets in the order of the text, repeats included and brackets
// left off: "Press [Export], then [Close]" gives Export and Close. An empty pair "[]" is no mark,
// as the pattern wants at least one character, and in "[a[b]]" only the inner b counts, as a name
// cannot hold a bracket.
std::vector<std::string> guide_marks(std::string_view text) {
  static const std::regex mark(R"(\[([^\[\]]+)\])");
  // std::sregex_iterator works on std::string iterators and keeps them while it runs, so the view
  // is copied into a string that lives as long as the loop.
  const std::string owned(text);
  std::vector<std::string> names;
  for (std::sregex_iterator it(owned.begin(), owned.end(), mark), end; it != end; ++it) {
    // Capture 1 is the name alone; capture 0 would keep the brackets and fail the lookup among the
    // translated texts.
    names.push_back((*it)[1].str());
  }
  return names;
}

// A [Name] in a guide names a button or tab, so it must be this language's text of a message
// whose English text is the English name: "[Exportieren]" only where "Export" is "Exportieren".
TEST(Translations, GuideMarksNameTheTranslatedTextOfTheSameMessage) {
  const AllTexts english = all_texts(Language::en);
  for (const Language language : translations) {
    SCOPED_TRACE(label_of(language));
    const AllTexts own = all_texts(language);
    // Index i pairs a translation with its English text, so the lists must be equally long before
    // either loop reads both. A failed ASSERT leaves the whole test, and the languages after this
    // one are not looked at.
    ASSERT_EQ(own.texts.size(), english.texts.size());
    // Maps an English text to the translations used for it. One English text can belong to several
    // messages, hence a set: "{n} steps" stands at two positions of StartTexts, for which Slovak
    // has "{n} kroky" and "{n} krokov", and both are accepted under that key.
    std::map<std::string_view, std::set<std::string_view>> translated;
    for (std::size_t i = 0; i < own.texts.size(); ++i) {
      // Has to finish for all texts before the next loop looks anything up, as a guide may name a
      // button whose message comes later in the list.
      translated[english.texts[i]].insert(own.texts[i]);
    }
    for (std::size_t i = 0; i < own.texts.size(); ++i) {
      const std::vector<std::string> english_names = guide_marks(english.texts[i]);
      const std::vector<std::string> names = guide_marks(own.texts[i]);
      // Equal numbers of marks catch a mark that was dropped or added in translation, which the
      // lookup below would miss: a text without marks gives it no names to check. As an EXPECT it
      // lets the lookup run all the same.
      EXPECT_EQ(names.size(), english_names.size()) << own.labels[i] << ": " << own.texts[i];
      for (const std::string& name : names) {
        bool found = false;
        // Names are not paired by position, because a translation may put them in another order.
        // It is enough that one of the English names of this text leads to the name; with [Export]
        // and [Close] in English, a German text may name the close button first.
        for (const std::string& english_name : english_names) {
          const auto texts = translated.find(english_name);
          // The || keeps an earlier hit, and the check against end() comes before the dereference,
          // as an English name that is no text of its own has no entry. Such a name leaves found
          // as it was, so a mark with no other match is reported.
          found = found || (texts != translated.end() && texts->second.contains(name));
        }
        EXPECT_TRUE(found) << own.labels[i] << ": [" << name << "] is no text of a message named "
                           << "in the English text";
      }
    }
  }
}

// Looks at one byte and knows only these ASCII blanks. A no-break space is two bytes in UTF-8,
// neither of them listed, so it counts as a visible character here.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A command that opens a dialog ends in an ellipsis in every language, and only such a one.
TEST(Translations, KeepEnglishsEllipsisAndOuterBlanks) {
  // English is fetched once and serves as the yardstick for all six languages. The comparisons
  // below set two yes-or-no answers side by side, so they fail both when the translation lacks a
  // property of the English text and when it has one the English text has not.
  const AllTexts english = all_texts(Language::en);
  for (const Language language : translations) {
    SCOPED_TRACE(label_of(language));
    const AllTexts own = all_texts(language);
    ASSERT_EQ(own.texts.size(), english.texts.size());
    for (std::size_t i = 0; i < own.texts.size(); ++i) {
      const std::string_view text = own.texts[i];
      const std::string_view source = english.texts[i];
      // front() and back() below are undefined on an empty view, so an empty text has to end the
      // test here rather than be reported and passed over.
      ASSERT_FALSE(text.empty()) << own.labels[i];
      // The single character "…" and three full stops are checked apart, so a translation has to
      // use the form its English text uses. For "Open..." of StartTexts, "Öffnen..." passes, while
      // "Öffnen…" fails this line, having the character where English has none, and the next line,
      // lacking the three dots.
      EXPECT_EQ(text.ends_with("…"), source.ends_with("…")) << own.labels[i] << ": " << text;
      EXPECT_EQ(text.ends_with("..."), source.ends_with("...")) << own.labels[i] << ": " << text;
      // Only the presence of a blank counts, not its kind or number: a translation starting with
      // two spaces passes where English starts with one, but a blank that only one of the two
      // texts has fails.
      EXPECT_EQ(is_blank(text.front()), is_blank(source.front())) << own.labels[i];
      EXPECT_EQ(is_blank(text.back()), is_blank(source.back())) << own.labels[i];
    }
  }
}

// The views write their numbers with a decimal point in every language ("44.1 kHz" beside
// "-16.6 LUFS"), so a number inside a text does the same: no "44,1 kHz" beside them.
TEST(Translations, WriteTheirNumbersWithADecimalPointAsTheViewsDo) {
  // A digit on both sides is needed, so a comma in a list such as "1, 2" or at the end of a clause
  // passes. A comma between thousands, as in "1,000", is caught as well, so such numbers have to
  // be written without it.
  static const std::regex decimal_comma(R"([0-9],[0-9])");
  for (const Language language : translations) {
    SCOPED_TRACE(label_of(language));
    const AllTexts own = all_texts(language);
    for (std::size_t i = 0; i < own.texts.size(); ++i) {
      const std::string text(own.texts[i]);
      EXPECT_FALSE(std::regex_search(text, decimal_comma)) << own.labels[i] << ": " << text;
    }
  }
}

// Covers the fields with several forms per count. The braced list in the loop deduces a single
// type, so reading_time and step_count have to be of the same type for this to compile; a further
// counted field of that type can be added beside them.
TEST(Translations, EveryCountedFormHoldsTheCount) {
  for (const Language language : testing::all_languages) {
    const StartTexts& start = texts<StartTexts>(language);
    for (const auto& forms : {start.reading_time, start.step_count}) {
      for (std::string_view form : forms) {
        // Each form must carry the number, the singular too: Slovak has "{n} krok", "{n} kroky"
        // and "{n} krokov", and a form written as "one step" would fail. Only {n} is looked for;
        // that the other placeholders agree with English is the matter of the Catalogue tests.
        EXPECT_NE(form.find("{n}"), std::string_view::npos) << label_of(language) << ": " << form;
      }
    }
  }
}

TEST(Translations, MonthAbbreviationsAreTwelveNames) {
  for (const Language language : testing::all_languages) {
    // One message holds all the names, joined by commas, so a stray comma in a translation shifts
    // the months behind it.
    const std::string months(texts<ShellTexts>(language).month_abbreviations);
    std::vector<std::string> names;
    std::size_t begin = 0;
    // Assigns and tests comma in the condition, and moves begin past it after each round. With
    // "Jan,Feb,Mar" the loop takes the bytes from 0 to 3 and from 4 to 7 and stops with begin at
    // 8, as no comma follows.
    for (std::size_t comma; (comma = months.find(',', begin)) != std::string::npos;
         begin = comma + 1) {
      names.push_back(months.substr(begin, comma - begin));
    }
    // The last name has no comma behind it and is added here: eleven commas give eleven names in
    // the loop and the twelfth here. One more comma at the end of the text gives an empty last
    // name and a count of 13, and an empty text a count of 1.
    names.push_back(months.substr(begin));
    ASSERT_EQ(names.size(), 12u) << label_of(language) << ": " << months;
    for (const std::string& name : names) {
      // Two commas in a row leave an empty name. The count alone would miss that if another comma
      // were lost elsewhere, since the total would still be 12.
      EXPECT_FALSE(name.empty()) << label_of(language) << ": " << months;
    }
  }
}

// The text of one message of a language: the field's texts in order, rows row by row.
std::string_view message_text(Language language, std::string_view group, std::string_view name,
                              std::size_t index) {
  // Stays an empty view when nothing matches: an unknown group, an unknown message and an index
  // past the end all look alike to the caller. The quoted texts are not empty, so a mistyped name
  // in a table shows up as a failed comparison with an empty text.
  std::string_view found;
  for_each_group(language, [&](std::string_view group_name, const auto& instance) {
    if (group_name != group) return;
    // messages gives each field's name with its texts laid out flat. Inside the loop the name
    // texts means the texts of that one field and hides the lookup function of the same name.
    for (const auto& [field, texts] : testing::messages(instance)) {
      // The index is checked before the read. For step_count, which has three forms, index 2 is
      // the last, and 3 leaves found empty. In a message made of rows the index runs on through
      // them: with three texts to a row, index 4 is the second text of the second row.
      if (field == name && index < texts.size()) found = texts[index];
    }
  });
  return found;
}

// Texts that the product's documents quote in the six languages, word for word.
struct Quoted {
  // Group and message together are the key, compared letter by letter with the names from
  // for_each_group and messages. Both are needed, as a message name can occur in more than one
  // group: version is in ShellTexts and in StartTexts, with different Hungarian texts.
  std::string_view group;
  // Has to follow a field that is renamed; a stale name still compiles and is only noticed when
  // the test finds an empty text.
  std::string_view message;
  // For effects and effect_groups the table uses index 0, which pins the first text only and says
  // nothing about the rest of the message.
  std::size_t index;                      // within the message: a form of a triple, a text of a row
  // A row with fewer than six texts still compiles and leaves the rest as empty views, which then
  // fail against the translation, so a forgotten language does not go unnoticed.
  std::array<std::string_view, 6> texts;  // de, fr, es, hu, sk, ro
};

// The texts are compared byte for byte, which is why look-alikes have to stay as they are: the
// French rows have a curly apostrophe in "Partir d’un modèle" and a straight one in "Fermer
// l'onglet". Rows must also agree with the other tests of the file, for instance "Voz de pódcast"
// with the plain "podcast" that AvoidTheRejectedVariants bars in Spanish. A message with several
// texts needs one row per index, as step_count has for 0, 1 and 2.
constexpr Quoted quoted[] = {
    {"EditorTexts",
     "unnamed_chapter",
     0,
     {"Kapitel {n}", "Chapitre {n}", "Capítulo {n}", "{n}. fejezet", "Kapitola {n}",
      "Capitolul {n}"}},
    {"EditorTexts",
     "craft_name",
     0,
     {"Audiobearbeitung", "l’édition audio", "la edición de audio", "hangszerkesztés",
      "úprava zvuku", "editare audio"}},
    {"EditorTexts",
     "demo_session_title",
     0,
     {"Morgenshow, Folge 3", "Matinale, épisode 3", "Programa matinal, episodio 3",
      "Reggeli műsor, 3. rész", "Ranná relácia, 3. časť", "Emisiunea de dimineață, episodul 3"}},
    {"EditorTexts",
     "transition",
     0,
     {"Übergang", "Transition sonore", "Transición", "Átvezetés", "Prechod", "Tranziție"}},
    {"EditorTexts",
     "welcome",
     0,
     {"Begrüßung", "Bienvenue", "Bienvenida", "Köszöntés", "Privítanie", "Bun venit"}},
    {"EditorTexts",
     "untitled",
     0,
     {"Unbenannt", "Sans titre", "Sin título", "Névtelen", "Bez názvu", "Fără titlu"}},
    {"EditorTexts",
     "task_step_crop",
     0,
     {"Nur die Auswahl behalten", "Ne garder que la sélection", "Conservar solo la selección",
      "Csak a kijelölés marad", "Ponechajte iba výber", "Păstrați doar selecția"}},
    {"EditorTexts", "mix_file_name", 0, {"Mix", "mixage", "mezcla", "keverék", "mix", "mix"}},
    {"EditorTexts",
     "effect_groups",
     0,
     {"Säubern", "Nettoyer", "Limpiar", "Tisztítás", "Čistenie", "Curățare"}},
    {"EditorTexts",
     "effects",
     0,
     {"Rauschen verringern", "Réduire le bruit", "Reducir ruido", "Zajcsökkentés", "Znížiť šum",
      "Reduce zgomotul"}},
    {"EditorTexts",
     "rack_preset_podcast_voice",
     0,
     {"Podcast-Stimme", "Voix de podcast", "Voz de pódcast", "Podcasthang", "Hlas podcastu",
      "Voce de podcast"}},
    {"EditorTexts",
     "rack_preset_clean_speech",
     0,
     {"Sprache säubern", "Nettoyer la parole", "Limpiar la voz", "Beszéd tisztítása",
      "Vyčistiť reč", "Curăță vorbirea"}},
    {"EditorTexts",
     "rack_preset_podcast_loudness",
     0,
     {"Lautheit für Podcasts (-16 LUFS)", "Volume pour podcasts (-16 LUFS)",
      "Volumen para pódcast (-16 LUFS)", "Podcasthangosság (-16 LUFS)",
      "Hlasitosť pre podcasty (-16 LUFS)", "Volum pentru podcast (-16 LUFS)"}},
    {"EditorTexts",
     "rack_preset_broadcast_loudness",
     0,
     {"Lautheit für Radio und TV (-23 LUFS)", "Volume pour radio et TV (-23 LUFS)",
      "Volumen para radio y TV (-23 LUFS)", "Rádió- és tévéhangosság (-23 LUFS)",
      "Hlasitosť pre rádio a TV (-23 LUFS)", "Volum pentru radio și TV (-23 LUFS)"}},
    {"EditorTexts",
     "rack_preset_telephone",
     0,
     {"Telefonstimme", "Voix de téléphone", "Voz de teléfono", "Telefonhang", "Telefónny hlas",
      "Voce de telefon"}},
    {"EditorTexts",
     "rack_preset_big_room",
     0,
     {"Großer Raum", "Grande salle", "Sala grande", "Nagy terem", "Veľká sála", "Sală mare"}},
    {"EditorTexts",
     "track_kind_music",
     0,
     {"Musik", "Musique", "Música", "Zene", "Hudba", "Muzică"}},
    {"EditorTexts",
     "track_kind_effects",
     0,
     {"Geräusche", "Effets sonores", "Efectos de sonido", "Hangeffektek", "Zvukové efekty",
      "Efecte sonore"}},
    {"EditorTexts",
     "track_name_host",
     0,
     {"Moderation", "Animateur", "Presentador", "Műsorvezető", "Moderátor", "Gazdă"}},
    {"EditorTexts",
     "track_name_guest",
     0,
     {"Gast", "Invité", "Invitado", "Vendég", "Hosť", "Invitat"}},
    {"EditorTexts",
     "marker_name_interview",
     0,
     {"Interview", "Interview", "Entrevista", "Interjú", "Rozhovor", "Interviu"}},
    {"EditorTexts", "bit", 0, {"Bit", "bits", "bits", "bit", "bit", "biți"}},
    {"EditorTexts",
     "history_opened",
     0,
     {"Geöffnet", "Ouvert", "Abierto", "Megnyitva", "Otvorené", "Deschis"}},
    {"EditorTexts",
     "history_delete",
     0,
     {"Löschen", "Suppression", "Eliminar", "Törlés", "Vymazanie", "Ștergere"}},
    {"EditorTexts",
     "history_make_silent",
     0,
     {"Stummschalten", "Silence", "Silenciar", "Elnémítás", "Stlmenie", "Liniște"}},
    {"EditorTexts",
     "copy_name_suffix",
     0,
     {"Kopie", "copie", "copia", "másolat", "kópia", "copie"}},
    {"EditorTexts",
     "assistant_select_range",
     0,
     {"{start} bis {end} auswählen", "Sélectionner de {start} à {end}",
      "Seleccionar de {start} a {end}", "Kijelölés: {start} és {end} között",
      "Vybrať {start} až {end}", "Selectează de la {start} la {end}"}},
    {"EditorTexts",
     "assistant_apply_effect",
     0,
     {"{effect} von {start} bis {end} anwenden", "Appliquer {effect} de {start} à {end}",
      "Aplicar {effect} de {start} a {end}", "{effect} alkalmazása {start} és {end} között",
      "Použiť {effect} od {start} do {end}", "Aplică {effect} de la {start} la {end}"}},
    {"EditorTexts",
     "assistant_track_effect",
     0,
     {"{effect} auf die Spur {track} legen", "Mettre {effect} sur la piste {track}",
      "Poner {effect} en la pista {track}", "{effect} a(z) {track} sávra",
      "Dať {effect} na stopu {track}", "Pune {effect} pe pista {track}"}},
    {"EditorTexts",
     "assistant_match_loudness",
     0,
     {"Lautheit an {target} angleichen", "Égaliser le volume sur {target}",
      "Igualar el volumen a {target}", "Hangosság igazítása: {target}",
      "Zjednotiť hlasitosť na {target}", "Potrivește volumul la {target}"}},
    {"EditorTexts",
     "assistant_ripple_delete",
     0,
     {"{start} bis {end} löschen und die Lücke schließen",
      "Supprimer de {start} à {end} et fermer le trou",
      "Eliminar de {start} a {end} y cerrar el hueco",
      "Törlés {start} és {end} között a rés bezárásával",
      "Vymazať {start} až {end} a zavrieť medzeru",
      "Șterge de la {start} la {end} și închide golul"}},
    {"EditorTexts",
     "assistant_crop",
     0,
     {"Nur {start} bis {end} behalten", "Ne garder que de {start} à {end}",
      "Conservar solo de {start} a {end}", "Csak {start} és {end} között marad meg",
      "Ponechať iba {start} až {end}", "Păstrează doar {start} până la {end}"}},
    {"EditorTexts",
     "assistant_silence",
     0,
     {"{start} bis {end} stummschalten", "Rendre silencieux de {start} à {end}",
      "Silenciar de {start} a {end}", "{start} és {end} között elnémítás",
      "Stlmiť {start} až {end}", "Fă liniște de la {start} la {end}"}},
    {"EditorTexts",
     "assistant_add_marker",
     0,
     {"Marke „{name}“ bei {at} setzen", "Ajouter le repère « {name} » à {at}",
      "Añadir el marcador «{name}» en {at}", "„{name}” jelölő hozzáadása itt: {at}",
      "Pridať značku „{name}“ na {at}", "Adaugă marcajul „{name}” la {at}"}},
    {"EditorTexts",
     "assistant_export",
     0,
     {"Als {format} exportieren", "Exporter en {format}", "Exportar como {format}",
      "Exportálás: {format}", "Exportovať ako {format}", "Exportă ca {format}"}},
    {"EditorTexts",
     "guide_group_clean_up",
     0,
     {"Säubern", "Nettoyer", "Limpiar", "Tisztítás", "Čistenie", "Curățare"}},
    {"ShellTexts",
     "quit_app",
     0,
     {"{app} beenden", "Quitter {app}", "Salir de {app}", "Kilépés a(z) {app} alkalmazásból",
      "Ukončiť {app}", "Ieșire din {app}"}},
    {"ShellTexts",
     "version",
     0,
     {"Version {version}", "Version {version}", "Versión {version}", "Verzió: {version}",
      "Verzia {version}", "Versiunea {version}"}},
    {"ShellTexts",
     "menu_window",
     0,
     {"Fenster", "Fenêtre", "Ventana", "Ablak", "Okno", "Fereastră"}},
    {"ShellTexts",
     "menu_appearance",
     0,
     {"Erscheinungsbild", "Apparence", "Apariencia", "Megjelenés", "Vzhľad", "Aspect"}},
    {"ShellTexts",
     "appearance_system",
     0,
     {"System", "Système", "Sistema", "Rendszer", "Systém", "Sistem"}},
    {"ShellTexts",
     "appearance_light",
     0,
     {"Hell", "Clair", "Claro", "Világos", "Svetlý", "Luminos"}},
    {"ShellTexts",
     "appearance_dark",
     0,
     {"Dunkel", "Sombre", "Oscuro", "Sötét", "Tmavý", "Întunecat"}},
    {"ShellTexts", "clear", 0, {"Leeren", "Effacer", "Borrar", "Törlés", "Vymazať", "Golire"}},
    {"ShellTexts",
     "page_appearance",
     0,
     {"Erscheinungsbild", "Apparence", "Apariencia", "Megjelenés", "Vzhľad", "Aspect"}},
    {"ShellTexts", "language", 0, {"Sprache", "Langue", "Idioma", "Nyelv", "Jazyk", "Limbă"}},
    {"ShellTexts",
     "same_as_system",
     0,
     {"Wie System ({language})", "Comme le système ({language})",
      "Igual que el sistema ({language})", "Rendszerrel egyező ({language})",
      "Podľa systému ({language})", "La fel ca sistemul ({language})"}},
    {"ShellTexts",
     "tools",
     0,
     {"Werkzeuge", "Outils", "Herramientas", "Eszközök", "Nástroje", "Instrumente"}},
    {"ShellTexts",
     "today_at",
     0,
     {"Heute, {time}", "Aujourd’hui, {time}", "Hoy, {time}", "Ma, {time}", "Dnes, {time}",
      "Astăzi, {time}"}},
    {"ShellTexts",
     "yesterday_at",
     0,
     {"Gestern, {time}", "Hier, {time}", "Ayer, {time}", "Tegnap, {time}", "Včera, {time}",
      "Ieri, {time}"}},
    {"ShellTexts",
     "month_abbreviations",
     0,
     {"Jan.,Feb.,März,Apr.,Mai,Juni,Juli,Aug.,Sept.,Okt.,Nov.,Dez.",
      "janv.,févr.,mars,avr.,mai,juin,juil.,août,sept.,oct.,nov.,déc.",
      "ene.,feb.,mar.,abr.,may.,jun.,jul.,ago.,sept.,oct.,nov.,dic.",
      "jan.,febr.,márc.,ápr.,máj.,jún.,júl.,aug.,szept.,okt.,nov.,dec.",
      "jan.,feb.,mar.,apr.,máj,jún,júl,aug.,sep.,okt.,nov.,dec.",
      "ian.,feb.,mar.,apr.,mai,iun.,iul.,aug.,sept.,oct.,nov.,dec."}},
    {"ShellTexts",
     "date_day_month",
     0,
     {"{day}. {month}", "{day} {month}", "{day} {month}", "{month} {day}.", "{day}. {month}",
      "{day} {month}"}},
    {"ShellTexts",
     "date_day_month_year",
     0,
     {"{day}. {month} {year}", "{day} {month} {year}", "{day} {month} {year}",
      "{year}. {month} {day}.", "{day}. {month} {year}", "{day} {month} {year}"}},
    {"ShellTexts", "menu_file", 0, {"Ablage", "Fichier", "Archivo", "Fájl", "Súbor", "Fișier"}},
    {"StartTexts", "nav_home", 0, {"Start", "Accueil", "Inicio", "Kezdőlap", "Domov", "Acasă"}},
    {"StartTexts",
     "nav_templates",
     0,
     {"Vorlagen", "Modèles", "Plantillas", "Sablonok", "Šablóny", "Șabloane"}},
    {"StartTexts",
     "nav_samples",
     0,
     {"Beispiele", "Exemples", "Ejemplos", "Mintafájlok", "Ukážky", "Exemple"}},
    {"StartTexts",
     "nav_learn",
     0,
     {"Lernen", "Apprendre", "Aprender", "Tanulás", "Učenie", "Învățare"}},
    {"StartTexts",
     "nav_settings",
     0,
     {"Einstellungen", "Réglages", "Ajustes", "Beállítások", "Nastavenia", "Setări"}},
    {"StartTexts",
     "version",
     0,
     {"Version {version}", "Version {version}", "Versión {version}", "{version} verzió",
      "Verzia {version}", "Versiunea {version}"}},
    {"StartTexts",
     "greeting",
     0,
     {"Was möchten Sie tun?", "Que voulez-vous faire ?", "¿Qué quieres hacer?",
      "Mit szeretne csinálni?", "Čo chcete urobiť?", "Ce ați vrea să faceți?"}},
    {"StartTexts",
     "greeting_subtitle",
     0,
     {"Wählen Sie eine Aufgabe, und {app} führt Sie durch, oder fangen Sie neu an.",
      "Choisissez une tâche et {app} vous guide, ou partez de zéro.",
      "Elige una tarea y {app} te guía, o empieza desde cero.",
      "Válasszon egy feladatot, és a(z) {app} végigvezeti rajta, vagy kezdjen üres lappal.",
      "Vyberte úlohu a {app} vás ňou prevedie, alebo začnite od nuly.",
      "Alegeți o sarcină și {app} vă ghidează, sau începeți de la zero."}},
    {"StartTexts",
     "search_placeholder",
     0,
     {"Aufgaben, Vorlagen und Dateien suchen", "Rechercher des tâches, modèles et fichiers",
      "Buscar tareas, plantillas y archivos", "Feladatok, sablonok és fájlok keresése",
      "Hľadať úlohy, šablóny a súbory", "Căutați sarcini, șabloane și fișiere"}},
    {"StartTexts",
     "search_placeholder_short",
     0,
     {"Aufgaben und Dateien suchen", "Rechercher des tâches et fichiers",
      "Buscar tareas y archivos", "Feladatok és fájlok keresése", "Hľadať úlohy a súbory",
      "Căutați sarcini și fișiere"}},
    {"StartTexts",
     "tasks_heading",
     0,
     {"Mit einer Aufgabe beginnen", "Commencer par une tâche", "Empezar con una tarea",
      "Kezdjen egy feladattal", "Začnite úlohou", "Începeți cu o sarcină"}},
    {"StartTexts",
     "see_all",
     0,
     {"Alle zeigen", "Tout voir", "Ver todo", "Az összes", "Zobraziť všetko", "Vezi tot"}},
    {"StartTexts",
     "show_fewer",
     0,
     {"Weniger zeigen", "Afficher moins", "Mostrar menos", "Kevesebb", "Zobraziť menej",
      "Arată mai puține"}},
    {"StartTexts", "new_heading", 0, {"Neu", "Nouveau", "Nuevo", "Új", "Nové", "Nou"}},
    {"StartTexts",
     "custom",
     0,
     {"Eigene Größe", "Personnalisé", "Personalizado", "Egyéni", "Vlastná", "Personalizat"}},
    {"StartTexts",
     "any_size",
     0,
     {"Beliebige Größe", "Toute taille", "Cualquier tamaño", "Bármilyen méret", "Ľubovoľná veľkosť",
      "Orice dimensiune"}},
    {"StartTexts",
     "recent_heading",
     0,
     {"Zuletzt geöffnet", "Récents", "Recientes", "Legutóbbiak", "Nedávne", "Recente"}},
    {"StartTexts",
     "open_ellipsis",
     0,
     {"Öffnen...", "Ouvrir...", "Abrir...", "Megnyitás...", "Otvoriť...", "Deschide..."}},
    {"StartTexts", "open", 0, {"Öffnen", "Ouvrir", "Abrir", "Megnyitás", "Otvoriť", "Deschide"}},
    {"StartTexts",
     "no_recent_files",
     0,
     {"Noch keine zuletzt geöffneten Dateien", "Aucun fichier récent",
      "Aún no hay archivos recientes", "Még nincs legutóbbi fájl", "Zatiaľ žiadne nedávne súbory",
      "Încă nu există fișiere recente"}},
    {"StartTexts",
     "no_recent_files_hint",
     0,
     {"Geöffnete Dateien erscheinen hier. Ziehen Sie eine Datei hierher oder drücken Sie {keys}.",
      "Les fichiers ouverts apparaissent ici. Glissez un fichier ici ou appuyez sur {keys}.",
      "Los archivos que abras aparecen aquí. Arrastra un archivo aquí o pulsa {keys}.",
      "A megnyitott fájlok itt jelennek meg. Húzzon ide egy fájlt, vagy nyomja meg: {keys}.",
      "Otvorené súbory sa zobrazia tu. Presuňte sem súbor alebo stlačte {keys}.",
      "Fișierele deschise apar aici. Trageți un fișier aici sau apăsați {keys}."}},
    {"StartTexts",
     "show_in_finder",
     0,
     {"Im Finder zeigen", "Afficher dans le Finder", "Mostrar en el Finder",
      "Megjelenítés a Finderben", "Zobraziť vo Finderi", "Arată în Finder"}},
    {"StartTexts",
     "remove_from_list",
     0,
     {"Aus der Liste entfernen", "Retirer de la liste", "Quitar de la lista",
      "Eltávolítás a listáról", "Odstrániť zo zoznamu", "Elimină din listă"}},
    {"StartTexts",
     "cannot_open_kind",
     0,
     {"Diese App kann diese Art von Datei nicht öffnen.",
      "Cette application ne peut pas ouvrir ce type de fichier.",
      "Esta aplicación no puede abrir ese tipo de archivo.",
      "Ez az alkalmazás nem tud ilyen fájlt megnyitni.",
      "Táto aplikácia nevie otvoriť tento typ súboru.",
      "Această aplicație nu poate deschide acest tip de fișier."}},
    {"StartTexts",
     "nothing_found",
     0,
     {"Nichts gefunden", "Aucun résultat", "No se encontró nada", "Nincs találat", "Nič sa nenašlo",
      "Nu s-a găsit nimic"}},
    {"StartTexts",
     "nothing_found_hint",
     0,
     {"Versuchen Sie ein anderes Wort oder sehen Sie sich die Vorlagen an.",
      "Essayez un autre mot ou parcourez les modèles.",
      "Prueba otra palabra o mira las plantillas.",
      "Próbáljon másik szót, vagy nézze át a sablonokat.",
      "Skúste iné slovo alebo si prezrite šablóny.",
      "Încercați alt cuvânt sau răsfoiți șabloanele."}},
    {"StartTexts",
     "your_files",
     0,
     {"Ihre Dateien", "Vos fichiers", "Tus archivos", "Fájljai", "Vaše súbory", "Fișierele dvs."}},
    {"StartTexts",
     "templates_intro",
     0,
     {"Fertige Ausgangspunkte. Jede öffnet sich als neue Datei.",
      "Des points de départ prêts à l'emploi. Chacun s'ouvre comme un nouveau fichier.",
      "Puntos de partida listos. Cada uno se abre como un archivo nuevo.",
      "Kész kiindulópontok. Mindegyik új fájlként nyílik meg.",
      "Hotové východiská. Každé sa otvorí ako nový súbor.",
      "Puncte de plecare gata făcute. Fiecare se deschide ca fișier nou."}},
    {"StartTexts",
     "templates_empty",
     0,
     {"Noch keine Vorlagen. Beginnen Sie mit einer Größe unter Neu auf der Startseite.",
      "Pas encore de modèles. Partez d'une taille dans la ligne Nouveau de l'accueil.",
      "Aún no hay plantillas. Empieza con un tamaño de la fila Nuevo en Inicio.",
      "Még nincs sablon. Kezdjen egy mérettel a Kezdőlap Új sorából.",
      "Zatiaľ žiadne šablóny. Začnite veľkosťou v riadku Nové na stránke Domov.",
      "Încă nu există șabloane. Începeți de la o dimensiune din rândul Nou din Acasă."}},
    {"StartTexts",
     "samples_intro",
     0,
     {"Kleine Dateien zum Ausprobieren. Sie öffnen sich als Kopien, Sie können also nichts kaputt "
      "machen.",
      "De petits fichiers pour essayer. Ils s'ouvrent en copie, vous ne pouvez rien abîmer.",
      "Archivos pequeños para probar. Se abren como copias, así que no puedes estropearlos.",
      "Kis fájlok kipróbáláshoz. Másolatként nyílnak meg, így nem ronthatja el őket.",
      "Malé súbory na skúšanie. Otvárajú sa ako kópie, takže ich nepokazíte.",
      "Fișiere mici pentru încercări. Se deschid ca și copii, deci nu le puteți strica."}},
    {"StartTexts",
     "search_guides",
     0,
     {"Anleitungen durchsuchen", "Rechercher dans les guides", "Buscar en las guías",
      "Keresés az útmutatókban", "Hľadať v návodoch", "Caută în ghiduri"}},
    {"StartTexts",
     "start_from_template",
     0,
     {"Mit einer Vorlage beginnen", "Partir d’un modèle", "Empezar con una plantilla",
      "Kezdés sablonból", "Začať zo šablóny", "Porniți de la un șablon"}},
    {"StartTexts",
     "try_sample",
     0,
     {"Ein Beispiel ausprobieren", "Essayer un exemple", "Probar un ejemplo",
      "Próbáljon ki egy mintát", "Vyskúšaj ukážku", "Încercați un exemplu"}},
    {"StartTexts",
     "learn_app",
     0,
     {"{app} kennenlernen", "Découvrir {app}", "Aprender {app}", "{app}: útmutatók",
      "Spoznaj {app}", "Descoperă {app}"}},
    {"StartTexts",
     "learn_panel_intro",
     0,
     {"Kurze Anleitungen mit Schritten zum Mitmachen. Neu hier? Fangen Sie oben an.",
      "Des guides courts, étape par étape, à suivre dans l’app. Vous débutez ? Commencez en haut.",
      "Guías breves con pasos para seguir en la app. ¿Eres nuevo? Empieza por arriba.",
      "Rövid útmutatók lépésekkel, amelyeket az alkalmazásban követhet. Most kezdi? Induljon "
      "felülről.",
      "Krátke návody s krokmi, ktoré si vyskúšaš v aplikácii. Si tu nový? Začni hore.",
      "Ghiduri scurte, cu pași de urmat în aplicație. Sunteți nou? Începeți de sus."}},
    {"StartTexts",
     "step_count",
     0,
     {"{n} Schritt", "{n} étape", "{n} paso", "{n} lépés", "{n} krok", "{n} pas"}},
    {"StartTexts",
     "step_count",
     1,
     {"{n} Schritte", "{n} étapes", "{n} pasos", "{n} lépés", "{n} kroky", "{n} pași"}},
    {"StartTexts",
     "step_count",
     2,
     {"{n} Schritte", "{n} étapes", "{n} pasos", "{n} lépés", "{n} krokov", "{n} de pași"}},
    {"StartTexts",
     "welcome_title",
     0,
     {"Willkommen bei {app}", "Bienvenue dans {app}", "Te damos la bienvenida a {app}",
      "Üdvözli a(z) {app}", "Vitajte v aplikácii {app}", "Bun venit în {app}"}},
    {"StartTexts",
     "welcome_subtitle",
     0,
     {"Zwei kurze Fragen, dann kann es losgehen.", "Deux petites questions et c'est parti.",
      "Dos preguntas rápidas y listo.", "Két gyors kérdés, és kezdheti.",
      "Dve rýchle otázky a môžete začať.", "Două întrebări rapide și sunteți gata."}},
    {"StartTexts",
     "welcome_question",
     0,
     {"Wie möchten Sie beginnen?", "Comment voulez-vous commencer ?", "¿Cómo quieres empezar?",
      "Hogyan szeretné kezdeni?", "Ako chcete začať?", "Cum vreți să începeți?"}},
    {"StartTexts",
     "welcome_new",
     0,
     {"Ich bin neu bei {craft}", "Je débute en {craft}", "Soy nuevo en {craft}",
      "Most ismerkedem ezzel: {craft}", "S {craft} len začínam", "Sunt începător în {craft}"}},
    {"StartTexts",
     "welcome_new_hint",
     0,
     {"Einfacher Modus mit beschrifteten Werkzeugen, kurzer Tour und "
      "Schritt-für-Schritt-Anleitungen. Jederzeit umschaltbar.",
      "Mode simple avec outils légendés, petite visite et guides pas à pas. Modifiable à tout "
      "moment.",
      "Modo sencillo con herramientas rotuladas, un recorrido breve y guías paso a paso. Cámbialo "
      "cuando quieras.",
      "Egyszerű mód feliratos eszközökkel, rövid bemutatóval és lépésenkénti útmutatókkal. "
      "Bármikor válthat.",
      "Jednoduchý režim s popísanými nástrojmi, krátkou prehliadkou a návodmi krok za krokom. "
      "Prepnúť môžete kedykoľvek.",
      "Mod simplu cu unelte etichetate, un tur scurt și ghiduri pas cu pas. Puteți schimba "
      "oricând."}},
    {"StartTexts",
     "welcome_experienced",
     0,
     {"Ich kenne solche Apps schon", "J'ai déjà utilisé ce genre d'application",
      "Ya he usado aplicaciones así", "Használtam már hasonló alkalmazást",
      "Podobné aplikácie už poznám", "Am mai folosit aplicații de acest fel"}},
    {"StartTexts",
     "welcome_experienced_hint",
     0,
     {"Erweiterter Modus mit allen Werkzeugen und Bereichen. Jederzeit in der Titelleiste "
      "umschaltbar.",
      "Mode avancé avec tous les outils et panneaux. Modifiable à tout moment dans la barre de "
      "titre.",
      "Modo avanzado con todas las herramientas y paneles. Cámbialo cuando quieras en la barra de "
      "título.",
      "Haladó mód minden eszközzel és panellel. A címsorban bármikor válthat.",
      "Pokročilý režim so všetkými nástrojmi a panelmi. Prepnúť môžete kedykoľvek v záhlaví.",
      "Mod avansat cu toate uneltele și panourile. Puteți schimba oricând din bara de titlu."}},
    {"StartTexts", "start", 0, {"Los geht's", "Commencer", "Empezar", "Kezdés", "Začať", "Începe"}},
    {"StartTexts",
     "skip",
     0,
     {"Überspringen", "Passer", "Omitir", "Kihagyás", "Preskočiť", "Sari peste"}},
    {"StartTexts",
     "tour_tasks_hint",
     0,
     {"Jede Karte öffnet eine kurze Anleitung, die Sie durchführt. Sie können sie jederzeit "
      "schließen.",
      "Chaque carte ouvre un petit guide pas à pas. Vous pouvez le fermer à tout moment.",
      "Cada tarjeta abre una guía breve que te acompaña. Puedes cerrarla cuando quieras.",
      "Minden kártya rövid útmutatót nyit, amely végigvezet. Bármikor bezárhatja.",
      "Každá karta otvorí krátkeho sprievodcu, ktorý vás prevedie. Kedykoľvek ho môžete zavrieť.",
      "Fiecare card deschide un ghid scurt care vă conduce. Îl puteți închide oricând."}},
    {"StartTexts",
     "tour_new_title",
     0,
     {"Oder neu anfangen", "Ou partez de zéro", "O empieza desde cero", "Vagy kezdjen üres lappal",
      "Alebo začnite od nuly", "Sau începeți de la zero"}},
    {"StartTexts",
     "tour_new_hint",
     0,
     {"Gängige Größen, sofort startklar. Mit Eigene Größe wählen Sie jede Größe.",
      "Des tailles courantes, prêtes à l'emploi. Personnalisé permet de choisir n'importe quelle "
      "taille.",
      "Tamaños habituales, listos para usar. Personalizado te deja elegir cualquier tamaño.",
      "Gyakori méretek, azonnal használhatók. Az Egyéni bármilyen méretet enged.",
      "Bežné veľkosti, pripravené na použitie. Vlastná vám dovolí zvoliť ľubovoľnú veľkosť.",
      "Dimensiuni uzuale, gata de folosit. Personalizat vă permite orice dimensiune."}},
    {"StartTexts",
     "tour_recent_title",
     0,
     {"Ihre zuletzt geöffneten Dateien", "Vos fichiers récents", "Tus archivos recientes",
      "Legutóbbi fájljai", "Vaše nedávne súbory", "Fișierele dvs. recente"}},
    {"StartTexts",
     "tour_recent_hint",
     0,
     {"Ziehen Sie eine Datei irgendwo auf diesen Bildschirm, um sie zu öffnen.",
      "Déposez un fichier n'importe où sur cet écran pour l'ouvrir.",
      "Suelta un archivo en cualquier parte de esta pantalla para abrirlo.",
      "Ejtsen ide bárhová egy fájlt a megnyitásához.",
      "Pustite súbor kdekoľvek na tejto obrazovke a otvorí sa.",
      "Trageți un fișier oriunde pe acest ecran pentru a-l deschide."}},
    {"StartTexts",
     "tour_search_title",
     0,
     {"Alles finden", "Tout trouver", "Encuentra lo que sea", "Bármit megtalál", "Nájdite čokoľvek",
      "Găsiți orice"}},
    {"StartTexts",
     "tour_search_hint",
     0,
     {"Tippen Sie, was Sie tun möchten. Aufgaben, Vorlagen und Ihre Dateien erscheinen hier.",
      "Tapez ce que vous voulez faire. Tâches, modèles et fichiers apparaissent ici.",
      "Escribe lo que quieres hacer. Aquí aparecen tareas, plantillas y tus archivos.",
      "Írja be, mit szeretne. A feladatok, sablonok és fájljai mind itt jelennek meg.",
      "Napíšte, čo chcete urobiť. Úlohy, šablóny aj vaše súbory sa zobrazia tu.",
      "Scrieți ce vreți să faceți. Sarcinile, șabloanele și fișierele dvs. apar aici."}},
    {"ModelTexts",
     "model_ready",
     0,
     {"{name} ist bereit.", "{name} est prêt.", "{name} está listo.", "{name} kész.",
      "{name} je pripravené.", "{name} este gata."}},
    {"ModelTexts",
     "model_download_unfinished",
     0,
     {"Der Download wurde nicht fertig: {reason}", "Le téléchargement n’a pas abouti : {reason}",
      "La descarga no terminó: {reason}", "A letöltés nem fejeződött be: {reason}",
      "Sťahovanie sa nedokončilo: {reason}", "Descărcarea nu s-a încheiat: {reason}"}},
    {"ModelTexts",
     "models_speech_not_in_build",
     0,
     {"Die Spracherkennung ist in dieser Version nicht enthalten.",
      "La reconnaissance vocale ne fait pas partie de cette version.",
      "El reconocimiento de voz no forma parte de esta versión.",
      "A beszédfelismerés nem része ennek a változatnak.", "Rozpoznávanie reči nie je súčasťou tejto verzie.",
      "Recunoașterea vorbirii nu face parte din această versiune."}},
    {"ModelTexts",
     "model_download_damaged",
     0,
     {"Die Datei kam beschädigt an und wurde verworfen. Bitte erneut versuchen.",
      "Le fichier est arrivé abîmé et a été supprimé. Réessayez.",
      "El archivo llegó dañado y se descartó. Inténtelo de nuevo.",
      "A fájl sérülten érkezett, ezért eldobtuk. Próbálja újra.",
      "Súbor prišiel poškodený a bol zahodený. Skúste to znova.",
      "Fișierul a sosit deteriorat și a fost șters. Încercați din nou."}},
    {"WidgetTexts",
     "step_counter",
     0,
     {"Schritt {current} von {total}", "Étape {current} sur {total}", "Paso {current} de {total}",
      "Lépés: {current}/{total}", "Krok {current} z {total}", "Pasul {current} din {total}"}},
    {"WidgetTexts", "next", 0, {"Weiter", "Suivant", "Siguiente", "Tovább", "Ďalej", "Înainte"}},
    {"WidgetTexts", "back", 0, {"Zurück", "Retour", "Atrás", "Vissza", "Späť", "Înapoi"}},
    {"WidgetTexts", "done", 0, {"Fertig", "Terminé", "Listo", "Kész", "Hotovo", "Gata"}},
    {"WidgetTexts",
     "skip_tour",
     0,
     {"Tour überspringen", "Passer la visite", "Saltar el recorrido", "Bemutató kihagyása",
      "Preskočiť prehliadku", "Sari peste tur"}},
    {"WidgetTexts",
     "also_called",
     0,
     {"Auch genannt: {name}", "Aussi appelé : {name}", "También llamado: {name}",
      "Más néven: {name}", "Nazýva sa aj: {name}", "Numit și: {name}"}},
    {"WidgetTexts",
     "dismiss",
     0,
     {"Schließen", "Ignorer", "Descartar", "Elvetés", "Zavrieť", "Închide"}},
    {"WidgetTexts",
     "reset",
     0,
     {"Zurücksetzen", "Réinitialiser", "Restablecer", "Visszaállítás", "Obnoviť", "Resetează"}},
    {"WidgetTexts",
     "not_saved",
     0,
     {"Nicht gespeichert", "Non enregistré", "Sin guardar", "Nincs mentve", "Neuložené",
      "Nesalvat"}},
    {"WidgetTexts",
     "close_tab",
     0,
     {"Tab schließen", "Fermer l'onglet", "Cerrar pestaña", "Lap bezárása", "Zavrieť kartu",
      "Închide fila"}},
    {"WidgetTexts",
     "close_guide",
     0,
     {"Anleitung schließen", "Fermer le guide", "Cerrar la guía", "Útmutató bezárása",
      "Zavrieť sprievodcu", "Închide ghidul"}},
    {"WidgetTexts",
     "number_hint",
     0,
     {"Zahl eingeben oder rechnen, etwa 12+4 oder 50%.",
      "Tapez un nombre ou un calcul, comme 12+4 ou 50%.",
      "Escribe un número o una cuenta, como 12+4 o 50%.",
      "Írjon be egy számot vagy műveletet, például 12+4 vagy 50%.",
      "Zadajte číslo alebo výpočet, napríklad 12+4 alebo 50%.",
      "Scrie un număr sau un calcul, de exemplu 12+4 sau 50%."}},
    {"WidgetTexts", "more", 0, {"Mehr", "Plus", "Más", "Továbbiak", "Viac", "Mai multe"}},
    {"UiTexts", "cancel", 0, {"Abbrechen", "Annuler", "Cancelar", "Mégse", "Zrušiť", "Anulare"}},
    {"UiTexts", "menu", 0, {"Menü", "Menu", "Menú", "Menü", "Ponuka", "Meniu"}},
};

TEST(Translations, UseEveryQuotedTranslationWordForWord) {
  for (const Quoted& entry : quoted) {
    // i picks the language and the column at once; a failure prints language, group, message and
    // index, enough to find the row.
    for (std::size_t i = 0; i < translations.size(); ++i) {
      EXPECT_EQ(message_text(translations[i], entry.group, entry.message, entry.index),
                entry.texts[i])
          << label_of(translations[i]) << " " << entry.group << " " << entry.message << " "
          << entry.index;
    }
  }
}

TEST(Translations, UseTheTextsQuotedInOneLanguage) {
  // Names its language in each entry, so a text can be pinned without giving the other five, which
  // a row of Quoted would demand.
  struct OneQuote {
    Language language;
    std::string_view group;
    std::string_view message;
    std::size_t index;
    std::string_view text;
  };
  // Three of these, the German quit_app and the two Hungarian version texts, are also in the
  // quoted table, so a change of wording has to be made in both places. The two Hungarian ones
  // differ in word order, which shows why the group belongs to the key.
  const OneQuote quotes[] = {
      {Language::de, "EditorTexts", "target_audiobook", 0, "Hörbuch: -19 LUFS"},
      {Language::de, "EditorTexts", "tab_markers", 0, "Marken"},
      {Language::fr, "ModelTexts", "models_size_mb", 0, "{n} Mo"},
      {Language::fr, "ModelTexts", "models_size_gb", 0, "{n} Go"},
      {Language::de, "ShellTexts", "quit_app", 0, "{app} beenden"},
      {Language::hu, "ShellTexts", "version", 0, "Verzió: {version}"},
      {Language::hu, "StartTexts", "version", 0, "{version} verzió"},
  };
  for (const OneQuote& quote : quotes) {
    EXPECT_EQ(message_text(quote.language, quote.group, quote.message, quote.index), quote.text)
        << label_of(quote.language) << " " << quote.group << " " << quote.message;
  }
}

// Letters next to a word that would make it part of a longer one; bytes of multi-byte UTF-8
// letters count as letters.
bool is_letter(char c) {
  // char may be signed, and then the bytes from 0x80 up would be negative and fail the comparison
  // without the cast. Digits, hyphens and underscores are not letters, so in "Track 2" and
  // "Track-2" the word Track stands alone.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

// Looks for word as a whole word, case included, which is why the tables list both marker and
// Marker. In "Trackliste" the match of Track at 0 ends before the letter l and is passed over; in
// "die Track-Liste" it lies at 4 between a blank and a hyphen and counts.
bool contains_word(std::string_view text, std::string_view word) {
  // After a hit inside a longer word the search resumes one byte further, so a later,
  // free-standing occurrence is still found: in "Trackliste, Track" the hit at 0 fails and the one
  // at 12 succeeds.
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    // At the start of the text there is no letter before the word; the test for 0 comes first and
    // keeps text[at - 1] from reading before the view. The test of end against the size does the
    // same for text[end] below.
    const bool starts = at == 0 || !is_letter(text[at - 1]);
    const std::size_t end = at + word.size();
    const bool ends = end == text.size() || !is_letter(text[end]);
    if (starts && ends) return true;
  }
  return false;
}

// Per language the variants that the fixed terms and typography rule out: other words for a
// marker, a track, a selection, loudness or a template, the wrong quote marks and letters.
TEST(Translations, AvoidTheRejectedVariants) {
  // words are matched as whole words through contains_word, so a longer word that merely contains
  // one is allowed; characters are matched anywhere, since a wrong letter is wrong inside a word
  // too, as the cedilla letter in "selecţie".
  struct Rejected {
    Language language;
    std::vector<std::string_view> words;
    std::vector<std::string_view> characters;
  };
  // The barred quote marks follow from those each language uses in the quoted
  // assistant_add_marker: German and Slovak write „{name}“ and bar ”, Hungarian and Romanian write
  // „{name}” and bar “, French and Spanish write « » and bar all three. The barred letters look
  // much like the right ones but are other code points: ş and ţ with a cedilla stand against ș and
  // ț with a comma below, õ and û against ő and ű. They must keep their exact bytes when the table
  // is edited.
  const Rejected rejected[] = {
      {Language::de,
       {"Marker", "Track", "Tracks", "Selektion", "Schablone", "Leitfaden"},
       {"«", "»", "”"}},
      {Language::fr,
       {"marqueur", "Marqueur", "sonie", "Sonie", "gabarit", "Gabarit", "tutoriel"},
       {"„", "“", "”"}},
      {Language::es,
       {"podcast", "Podcast", "podcasts", "sonoridad", "Sonoridad", "marcas"},
       {"„", "“", "”"}},
      {Language::hu,
       {"marker", "Marker", "szelekció", "Szelekció", "hangerősség", "sablón"},
       {"õ", "û", "Õ", "Û", "“", "«"}},
      {Language::sk,
       {"marker", "Marker", "selekcia", "Selekcia", "šablona", "podkast"},
       {"”", "«"}},
      {Language::ro,
       {"marker", "Marker", "selecţie", "șablón", "sablon"},
       {"ş", "ţ", "Ş", "Ţ", "“", "«"}},
  };
  for (const Rejected& entry : rejected) {
    SCOPED_TRACE(label_of(entry.language));
    const AllTexts own = all_texts(entry.language);
    for (std::size_t i = 0; i < own.texts.size(); ++i) {
      const std::string_view text = own.texts[i];
      // The straight double quote is barred in all six languages, each of which has an entry, so
      // it is checked here and not repeated in the lists.
      EXPECT_EQ(text.find('"'), std::string_view::npos) << own.labels[i] << ": " << text;
      for (std::string_view word : entry.words) {
        // German "Marken" passes although it begins like Marker, and Spanish "pódcast" passes
        // beside the barred podcast, as its ó is another letter.
        EXPECT_FALSE(contains_word(text, word)) << own.labels[i] << " has " << word << ": " << text;
      }
      for (std::string_view character : entry.characters) {
        // A plain byte search is enough: in valid UTF-8 the bytes of one character cannot match
        // across the middle of others.
        EXPECT_EQ(text.find(character), std::string_view::npos)
            << own.labels[i] << " has " << character << ": " << text;
      }
    }
  }
}

// French sets a space inside « » and before : ? !, as its quoted texts do; a colon inside a
// time ("0:37") or a keystroke mark is no punctuation.
TEST(Translations, FrenchSpacesItsPunctuation) {
  // Takes in all French texts, the quoted ones included, so "Que voulez-vous faire ?" in the table
  // has to pass here as well.
  const AllTexts own = all_texts(Language::fr);
  for (std::size_t i = 0; i < own.texts.size(); ++i) {
    const std::string_view text = own.texts[i];
    for (std::size_t at = text.find("«"); at != std::string_view::npos;
         at = text.find("«", at + 1)) {
      // « is two bytes long, so its size is added and not 1. substr may start right at the end of
      // the text and then gives an empty view, so a text that ends in « fails without a read past
      // the end. The blank has to be a plain space: a no-break space starts with another byte and
      // fails.
      EXPECT_EQ(text.substr(at + std::string_view("«").size(), 1), " ")
          << own.labels[i] << ": " << text;
    }
    for (std::string_view mark : {"»", ":", "?", "!"}) {
      for (std::size_t at = text.find(mark); at != std::string_view::npos;
           at = text.find(mark, at + 1)) {
        const std::size_t next = at + mark.size();
        // Lets through a colon with something other than a space right behind it, as in "0:37" and
        // "{key:=}". One followed by a space or at the end of the text is checked, as in "Aussi
        // appelé : {name}". The test of next against the size has to come before text[next].
        if (mark == ":" && next < text.size() && text[next] != ' ') continue;
        // A mark at the very start has nothing before it and fails, with at > 0 keeping the read
        // inside the text. Two marks in a row, as in "?!", fail at the second unless a space parts
        // them.
        EXPECT_TRUE(at > 0 && text[at - 1] == ' ') << own.labels[i] << ": " << text;
      }
    }
  }
}

}  // namespace
}  // namespace l10n
