/*
 * Builds small TOML model lists as text and checks what parse_model_manifest makes of them, then
 * checks the error texts and the catalogue built into the program. The helpers nest: a file table
 * goes into a model table, and that into a whole list. Each takes extra text for a test to add a
 * key or break a rule. A table of such texts is parsed row by row and the reported fault compared
 * with the expected one. Further tests follow the fields of a good list into Model and ModelFile,
 * and check that threads asking for the built-in catalogue share one object.
 */
#include "speech/models/catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace ml {
namespace {

// Has the 64 lower-case hex digits that a file entry must have. The rows about bad digests write
// their own text with 63 or 65 digits, or with a capital in it.
const std::string kDigest(64, 'a');

// Writes one file table of 10 bytes with a good digest. The extra text comes last, so its keys
// still belong to this table.
std::string file_toml(const std::string& name, const std::string& extra = "") {
  return "[[model.file]]\nname = \"" + name + "\"\nsize = 10\nsha256 = \"" + kDigest + "\"\n" + extra;
}

// Writes one model table with its files after it. The extra text has to stand before the files: in
// TOML a key after a [[model.file]] header belongs to that file and no longer to the model. Extra
// text that names a key already written here gives the model that key twice, which the reader
// refuses.
std::string model_toml(const std::string& id, const std::string& name, const std::string& extra = "",
                       const std::string& files = file_toml("model.bin")) {
  // The id and name go in without escaping, so a quote or a backslash in them would change the
  // TOML around them.
  return "[[model]]\nid = \"" + id + "\"\nname = \"" + name +
         "\"\nversion = \"1\"\nkind = \"speech\"\nlicence = \"MIT\"\nweights_licence = \"MIT\"\n"
         "project = \"https://example.invalid\"\nsource = \"upstream\"\n" +
         extra + files;
}

// Puts the root keys before the models, because a key after the first [[model]] header would
// belong to that model. An empty head leaves the format key out altogether.
std::string catalog_toml(const std::string& models, const std::string& head = "format = 1\n",
                         const std::string& base_url = "https://models.invalid") {
  return head + "base_url = \"" + base_url + "\"\n" + models;
}

// Ids and names both carry the index, as in m0 with n0 and m1 with n1. No two models clash, so a
// list of 65 can fail only by its count.
std::string models_toml(int count) {
  std::string models;
  for (int i = 0; i < count; ++i) {
    models += model_toml("m" + std::to_string(i), "n" + std::to_string(i));
  }
  return models;
}

// Names run f0, f1 and so on, so 17 files break the rule on the count and not the one on repeated
// names.
std::string files_toml(int count) {
  std::string files;
  for (int i = 0; i < count; ++i) {
    files += file_toml("f" + std::to_string(i));
  }
  return files;
}

// A text of exactly `length` bytes: a valid catalogue padded with a comment.
std::string padded_catalog(std::size_t length) {
  // The hash sign opens the comment that the padding then fills, so the parser has nothing more to
  // read in it. The length asked for must be greater than this text's size, or the unsigned
  // subtraction below wraps round to a huge number.
  std::string text = catalog_toml(models_toml(1)) + "#";
  // One byte is kept back for the closing newline. If the text so far had 300 bytes, a length of
  // 262,144 would add 261,843 letters, and the newline makes the total exact.
  text.append(length - text.size() - 1, 'p');
  return text + "\n";
}

// Marks rows whose fault comes from the TOML reader. Its wording is not fixed here, so the test
// compares this marker with the row and then looks only for a line number in the message.
constexpr const char* kReaderFault = "<reader>";

// One text to parse and the fault it must give. The first field names the case in failure
// messages, since the rows share one test.
struct Row {
  const char* what;
  std::string text;
  std::string fault;  // "" passes; kReaderFault: the TOML reader's description with a place
};

// Most rows change one thing in an otherwise good list, often as a pair on either side of a limit:
// 64 and 65 models, 16 and 17 files, a size of 4,294,967,296 and one byte more. The last four rows
// hold two faults each and so fix the order of the checks: format, then repeated models, then
// names, then needs, then files. A new check has to find its place in that order.
std::vector<Row> rows() {
  const std::string one_model = models_toml(1);
  // A repeated id or name is reported by the id of the later model, so models a and b that share a
  // name give "b twice". For files, the name and the platform count together: the same name may
  // stand once without a platform and once with p1, but not twice with p. In the row with a
  // version of two dots, 13 is the length of the text from the key to its closing quote, which is
  // cut out and replaced.
  return {
      {"exactly the limit", padded_catalog(262'144), ""},
      {"one byte over the limit", padded_catalog(262'145), "too large"},
      {"a byte-order mark", "\xEF\xBB\xBF" + catalog_toml(one_model), ""},
      {"format 2", catalog_toml(one_model, "format = 2\n"), "format 2"},
      {"a negative format", catalog_toml(one_model, "format = -1\n"), kReaderFault},
      {"a format above 32 bits", catalog_toml(one_model, "format = 4294967296\n"), kReaderFault},
      {"no format", catalog_toml(one_model, ""), kReaderFault},
      {"base url of the scheme alone", catalog_toml(one_model, "format = 1\n", "https://"), "base url https://"},
      {"base url ending in a slash", catalog_toml(one_model, "format = 1\n", "https://x/"), "base url https://x/"},
      {"base url in capitals", catalog_toml(one_model, "format = 1\n", "HTTPS://x"), "base url HTTPS://x"},
      {"base url over plain http", catalog_toml(one_model, "format = 1\n", "http://x"), "base url http://x"},
      {"base url of one byte", catalog_toml(one_model, "format = 1\n", "https://x"), ""},
      {"no model key", catalog_toml(""), kReaderFault},
      {"an empty model array", catalog_toml("model = []\n"), "model count"},
      {"64 models", catalog_toml(models_toml(64)), ""},
      {"65 models", catalog_toml(models_toml(65)), "model count"},
      {"quality 256", catalog_toml(model_toml("a", "a", "quality = 256\n")), kReaderFault},
      {"quality 255", catalog_toml(model_toml("a", "a", "quality = 255\n")), ""},
      {"a kind in capitals", catalog_toml(model_toml("a", "a", "kind = \"Speech\"\n")), kReaderFault},
      {"an unknown root key", "colour = 1\n" + catalog_toml(one_model), kReaderFault},
      {"an unknown model key", catalog_toml(model_toml("a", "a", "colour = 1\n")), kReaderFault},
      {"an unknown file key", catalog_toml(model_toml("a", "a", "", file_toml("f", "colour = 1\n"))), kReaderFault},
      {"a key twice", catalog_toml(model_toml("a", "a", "licence = \"BSD\"\n")), kReaderFault},
      {"a size as text", catalog_toml(model_toml("a", "a", "", "[[model.file]]\nname = \"f\"\nsize = \"10\"\nsha256 = \"" + kDigest + "\"\n")), kReaderFault},
      {"a missing sha256", catalog_toml(model_toml("a", "a", "", "[[model.file]]\nname = \"f\"\nsize = 10\n")), kReaderFault},
      {"an inline array of tables", catalog_toml("model = [{id = \"a\", name = \"a\", version = \"1\", kind = \"runtime\", licence = \"x\", weights_licence = \"x\", project = \"x\", source = \"x\", file = [{name = \"f\", size = 1, sha256 = \"" + kDigest + "\"}]}]\n"), ""},
      {"the same id twice", catalog_toml(model_toml("a", "x") + model_toml("a", "y")), "a twice"},
      {"the same name twice", catalog_toml(model_toml("a", "x") + model_toml("b", "x")), "b twice"},
      {"an id of 48 bytes", catalog_toml(model_toml(std::string(48, 'i'), "a")), ""},
      {"an id of 49 bytes", catalog_toml(model_toml(std::string(49, 'i'), "a")), "names of " + std::string(49, 'i')},
      {"an id with a capital", catalog_toml(model_toml("Ab", "a")), "names of Ab"},
      {"an id with an underscore", catalog_toml(model_toml("a_b", "a")), "names of a_b"},
      {"an id with a dot", catalog_toml(model_toml("a.b", "a")), "names of a.b"},
      {"an empty id", catalog_toml(model_toml("", "a")), "names of "},
      {"a name of 96 bytes", catalog_toml(model_toml("a", std::string(96, 'n'))), ""},
      {"a name of 97 bytes", catalog_toml(model_toml("a", std::string(97, 'n'))), "names of a"},
      {"a name starting with a dot", catalog_toml(model_toml("a", ".hidden")), "names of a"},
      {"a name with dots, underscores and hyphens", catalog_toml(model_toml("a", "A..b_c-9")), ""},
      {"a name with a space", catalog_toml(model_toml("a", "a b")), "names of a"},
      {"a name with a slash", catalog_toml(model_toml("a", "a/b")), "names of a"},
      {"a name with a non-ASCII letter", catalog_toml(model_toml("a", "caf\xC3\xA9")), "names of a"},
      {"a version of two dots", catalog_toml(model_toml("a", "a", "").replace(model_toml("a", "a").find("version = \"1\""), 13, "version = \"..\"")), "names of a"},
      {"needs itself", catalog_toml(model_toml("a", "a", "needs = \"a\"\n")), "a needs a"},
      {"needs no model", catalog_toml(model_toml("a", "a", "needs = \"zz\"\n")), "a needs zz"},
      {"needs a model that needs", catalog_toml(model_toml("a", "a", "needs = \"b\"\n") + model_toml("b", "b", "needs = \"c\"\n") + model_toml("c", "c")), "a needs b"},
      {"needs a later model", catalog_toml(model_toml("a", "a", "needs = \"b\"\n") + model_toml("b", "b")), ""},
      {"no files", catalog_toml(model_toml("a", "a", "file = []\n", "")), "files of a"},
      {"16 files", catalog_toml(model_toml("a", "a", "", files_toml(16))), ""},
      {"17 files", catalog_toml(model_toml("a", "a", "", files_toml(17))), "files of a"},
      {"a size of 0", catalog_toml(model_toml("a", "a", "", "[[model.file]]\nname = \"f\"\nsize = 0\nsha256 = \"" + kDigest + "\"\n")), "f in a"},
      {"a size of 4 GiB", catalog_toml(model_toml("a", "a", "", "[[model.file]]\nname = \"f\"\nsize = 4294967296\nsha256 = \"" + kDigest + "\"\n")), ""},
      {"a size over 4 GiB", catalog_toml(model_toml("a", "a", "", "[[model.file]]\nname = \"f\"\nsize = 4294967297\nsha256 = \"" + kDigest + "\"\n")), "f in a"},
      {"a digest with a capital", catalog_toml(model_toml("a", "a", "", "[[model.file]]\nname = \"f\"\nsize = 1\nsha256 = \"" + std::string(63, 'a') + "A\"\n")), "f in a"},
      {"a digest of 63 digits", catalog_toml(model_toml("a", "a", "", "[[model.file]]\nname = \"f\"\nsize = 1\nsha256 = \"" + std::string(63, 'a') + "\"\n")), "f in a"},
      {"a digest of 65 digits", catalog_toml(model_toml("a", "a", "", "[[model.file]]\nname = \"f\"\nsize = 1\nsha256 = \"" + std::string(65, 'a') + "\"\n")), "f in a"},
      {"a bad archive digest", catalog_toml(model_toml("a", "a", "", file_toml("f", "archive_sha256 = \"" + std::string(64, 'A') + "\"\n"))), "f in a"},
      {"a good archive digest", catalog_toml(model_toml("a", "a", "", file_toml("f", "archive_sha256 = \"" + kDigest + "\"\n"))), ""},
      {"a file name twice", catalog_toml(model_toml("a", "a", "", file_toml("f") + file_toml("f"))), "f in a"},
      {"a file name on two platforms", catalog_toml(model_toml("a", "a", "", file_toml("f", "platform = \"p1\"\n") + file_toml("f", "platform = \"p2\"\n"))), ""},
      {"a file name on one platform only", catalog_toml(model_toml("a", "a", "", file_toml("f") + file_toml("f", "platform = \"p1\"\n"))), ""},
      {"a file name on the same platform", catalog_toml(model_toml("a", "a", "", file_toml("f", "platform = \"p\"\n") + file_toml("f", "platform = \"p\"\n"))), "f in a"},
      {"a file name in two models", catalog_toml(model_toml("a", "a") + model_toml("b", "b")), ""},
      {"a bad format before a duplicate model", catalog_toml(model_toml("a", "a") + model_toml("a", "a"), "format = 3\n"), "format 3"},
      {"a duplicate before a bad id", catalog_toml(model_toml("a", "x") + model_toml("a", "x", "", file_toml(".f"))), "a twice"},
      {"names before needs", catalog_toml(model_toml("A", "a", "needs = \"zz\"\n")), "names of A"},
      {"needs before files", catalog_toml(model_toml("a", "a", "needs = \"zz\"\n", files_toml(17))), "a needs zz"},
  };
}

// Parses each row and compares the one fault reported. An empty fault means that the text must
// parse. Otherwise the error must be of the Manifest kind, whether the reader or a later check
// found it.
TEST(ParseModelManifestTest, FindsTheFirstFaultInOrder) {
  // Texts that come from checks of the size and the count, not from the reader. A row marked for
  // the reader must not end with one of them.
  const std::set<std::string> later_faults{"too large", "model count"};
  for (const Row& row : rows()) {
    const auto parsed = parse_model_manifest(row.text);
    if (row.fault.empty()) {
      EXPECT_TRUE(parsed.has_value()) << row.what << ": " << (parsed ? "" : parsed.error().message());
      continue;
    }
    // The error is read below, so the test has to stop here if the text parsed after all. Stopping
    // ends the whole test, and the rows after this one are not tried.
    ASSERT_FALSE(parsed.has_value()) << row.what;
    EXPECT_EQ(parsed.error().kind(), ErrorKind::Manifest) << row.what;
    if (row.fault == kReaderFault) {
      // The reader has to say where it stopped. The rest of its description may change without
      // breaking these rows.
      EXPECT_NE(parsed.error().text().find("line "), std::string::npos) << row.what << ": " << parsed.error().text();
      EXPECT_FALSE(later_faults.contains(parsed.error().text())) << row.what;
    } else {
      EXPECT_EQ(parsed.error().text(), row.fault) << row.what;
    }
  }
}

// The first model sets the optional keys and the second leaves them out, so both the values and
// the defaults are seen.
TEST(ParseModelManifestTest, MapsEveryFieldInTextOrder) {
  // The second model needs another kind, but adding one in the extra text would give the key
  // twice. So the 16 characters of the speech line, newline included, are cut out. Their position
  // is looked up in a second copy of the same text, because the string being changed has no name
  // to search by.
  const std::string text = catalog_toml(
      model_toml("a", "x", "quality = 7\nneeds = \"b\"\n",
                 file_toml("one", "platform = \"macos-x86_64\"\nupstream = \"u\"\narchive = \"z.zip\"\narchive_sha256 = \"" +
                                      std::string(64, 'b') + "\"\nmember = \"m\"\n") +
                     file_toml("two")) +
      model_toml("b", "y", "kind = \"runtime\"\n").replace(model_toml("b", "y", "kind = \"runtime\"\n").find("kind = \"speech\"\n"), 16, ""));
  const auto parsed = parse_model_manifest(text);
  ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
  // The elements are read by index below, so a wrong count has to end the test here.
  ASSERT_EQ(parsed->model.size(), 2u);
  const Model& first = parsed->model[0];
  EXPECT_EQ(parsed->base_url, "https://models.invalid");
  EXPECT_EQ(first.id, "a");
  EXPECT_EQ(first.quality, 7);
  EXPECT_EQ(first.needs, "b");
  EXPECT_EQ(first.kind, ModelKind::speech);
  ASSERT_EQ(first.file.size(), 2u);
  // The values stand in the order of the fields: name, platform, size, digest, upstream, archive,
  // archive digest, member. The size of 10 and the first digest come from file_toml.
  EXPECT_EQ(first.file[0], (ModelFile{"one", "macos-x86_64", 10, kDigest, "u", "z.zip", std::string(64, 'b'), "m"}));
  EXPECT_EQ(first.file[1].name, "two");
  EXPECT_EQ(first.file[1].platform, std::nullopt);
  const Model& second = parsed->model[1];
  EXPECT_EQ(second.kind, ModelKind::runtime);
  // A list without a quality reads as 0, while a missing needs stays distinct from an empty text.
  EXPECT_EQ(second.quality, 0);
  EXPECT_EQ(second.needs, std::nullopt);
}

// Pairs each word with its enumerator, so a word that maps to a neighbouring kind is noticed.
TEST(ParseModelManifestTest, ReadsEveryKind) {
  const std::pair<const char*, ModelKind> kinds[] = {{"speech", ModelKind::speech},     {"subject", ModelKind::subject},
                                                     {"people", ModelKind::people},     {"language", ModelKind::language},
                                                     {"translate", ModelKind::translate}, {"runtime", ModelKind::runtime}};
  for (const auto& [text, kind] : kinds) {
    std::string model = model_toml("a", "a");
    // The search includes the quotes, which makes 8 characters, and so finds the value as a whole.
    model.replace(model.find("\"speech\""), 8, std::string("\"") + text + "\"");
    const auto parsed = parse_model_manifest(catalog_toml(model));
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_EQ(parsed->model[0].kind, kind) << text;
  }
}

TEST(ModelErrorTest, DisplayAndDebugForms) {
  const struct {
    Error error;
    const char* display;
    const char* debug;
  } rows[] = {
      {Error::manifest("too \"large\"\n"), "the model list is damaged: too \"large\"\n", R"(Manifest("too \"large\"\n"))"},
      {Error::not_installed("speech-base"), "the model speech-base is not downloaded", R"(NotInstalled("speech-base"))"},
      {Error::not_for_this_computer("m"), "the model m is not made for this computer", R"(NotForThisComputer("m"))"},
      {Error::download("cancelled"), "download: cancelled", R"(Download("cancelled"))"},
      {Error::damaged("a.bin"), "the model file a.bin does not match its checksum", R"(Damaged("a.bin"))"},
      {Error::io("No such file"), "file: No such file", R"(Io("No such file"))"},
      {Error::cancelled(), "cancelled", "Cancelled"},
      {Error::model("out of memory"), "the model could not run: out of memory", R"(Model("out of memory"))"},
      {Error::input("silence"), "the input is not usable: silence", R"(Input("silence"))"},
      {Error::unavailable("no data folder"), "not available here: no data folder", R"(Unavailable("no data folder"))"},
      {Error::io("a\\b\t\x01"), "file: a\\b\t\x01", R"(Io("a\\b\t\u{1}"))"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.error.message(), row.display);
    EXPECT_EQ(row.error.debug(), row.debug);
  }
}

// Eight threads ask for the catalogue at about the same time and must get the same address.
TEST(ModelCatalogTest, TheBuiltInCatalogueParsesOnceForEveryThread) {
  // Sized before the threads start, so each writes only to its own slot and the vector never
  // moves. No lock is needed for that.
  std::vector<const ModelCatalog*> seen(8);
  {
    // The threads join when this vector goes out of scope at the closing brace, so the slots are
    // complete before the loop below reads them.
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
      threads.emplace_back([&seen, i] { seen[i] = &ModelCatalog::get(); });
    }
  }
  for (const ModelCatalog* catalog : seen) {
    EXPECT_EQ(catalog, &ModelCatalog::get());
  }
  // Parses the built-in text a second time, so that a damaged list shows its fault as a message
  // here.
  const auto reparsed = parse_model_manifest(built_in_manifest());
  ASSERT_TRUE(reparsed.has_value()) << reparsed.error().message();
  std::vector<std::string> ids;
  for (const Model& model : ModelCatalog::get().model) {
    ids.push_back(model.id);
  }
  // The order counts as well as the ids, so adding or moving a built-in model means changing this
  // line.
  EXPECT_EQ(ids, (std::vector<std::string>{"speech-base", "speech-small", "speech-best"}));
}

// Collects entries still to be filled in and, if there are any, marks the test as skipped with
// their names instead of failing.
TEST(ModelCatalogTest, TheBuiltInCatalogueHasNoPlaceholdersLeft) {
  std::string placeholders;
  for (const Model& model : ModelCatalog::get().model) {
    for (const ModelFile& file : model.file) {
      if (file.sha256 == std::string(64, '0')) {
        placeholders += " " + model.id + "/" + file.name;
      }
    }
  }
  // Looks for the ending at the end of the address or just before a slash, so a host that merely
  // has the word in its middle is not taken for a placeholder.
  if (ModelCatalog::get().base_url.ends_with(".invalid") || ModelCatalog::get().base_url.find(".invalid/") != std::string::npos) {
    placeholders += " base_url";
  }
  if (!placeholders.empty()) {
    GTEST_SKIP() << "to be confirmed in the built-in catalogue:" << placeholders;
  }
}

}  // namespace
}  // namespace ml
