/*
 * Turns catalogue text into a ModelCatalog in two passes. The first walks the TOML tree and
 * settles its shape: known and required keys, value types and integer ranges, with a fault kept as
 * a ReadFault that names line and column where it has them. The second runs over the finished
 * catalogue and checks what the values mean: name alphabets, limits, duplicates and links between
 * models. parse_model_manifest runs both and stops at the first fault, so the second pass can rely
 * on each required field having been present.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <toml++/toml.h>

#include "speech/models/catalog.h"

namespace ml {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kMaxModels = 64;
// Counts a model's entries for all platforms together, not the files one computer uses.
constexpr std::size_t kMaxFiles = 16;
constexpr std::size_t kMaxIdBytes = 48;
constexpr std::size_t kMaxFolderNameBytes = 96;
// This is 2^32 bytes, and the limit is inclusive: a file of exactly 4 GiB passes.
constexpr std::uint64_t kMaxFileSize = 4'294'967'296;

constexpr std::array<std::pair<std::string_view, ModelKind>, 6> kKinds{{
    {"speech", ModelKind::speech},
    {"subject", ModelKind::subject},
    {"people", ModelKind::people},
    {"language", ModelKind::language},
    {"translate", ModelKind::translate},
    {"runtime", ModelKind::runtime},
}};

// A fault of the reader, with the place it was found at.
struct ReadFault {
  // Becomes the message of the Manifest error in parse_model_manifest, so it must read well
  // without further context.
  std::string text;
};

std::string at(const toml::source_region& place, std::string_view description) {
  if (place.begin.line == 0) {
    return std::string(description);
  }
  return fmt::format("{} at line {}, column {}", description, place.begin.line, place.begin.column);
}

// The fields of one TOML table, read strictly: every key must be a known field, and every
// field is taken once.
class TableReader {
 public:
  // Keeps a reference and two views and copies nothing: the table, the description and the field
  // list must outlive the reader.
  TableReader(const toml::table& table, std::string_view what, std::span<const std::string_view> fields)
      : table_(table), what_(what), fields_(fields) {}

  std::expected<void, ReadFault> known_keys_only() const {
    for (const auto& [key, value] : table_) {
      // Catches a misspelt optional key, which would otherwise look just like an absent one. With
      // `platfrom` in place of `platform`, the file would be taken to serve every platform.
      if (std::ranges::find(fields_, key.str()) == fields_.end()) {
        return std::unexpected(ReadFault{at(key.source(), fmt::format("unknown key `{}` in {}", key.str(), what_))});
      }
    }
    return {};
  }

  // Null means the key is absent. The value's type is not looked at here; the caller has to check
  // it.
  const toml::node* optional(std::string_view key) const { return table_.get(key); }

  std::expected<const toml::node*, ReadFault> required(std::string_view key) const {
    const toml::node* node = table_.get(key);
    if (node == nullptr) {
      return std::unexpected(ReadFault{at(table_.source(), fmt::format("missing key `{}` in {}", key, what_))});
    }
    return node;
  }

  std::expected<std::string, ReadFault> text(std::string_view key) const {
    auto node = required(key);
    if (!node) {
      return std::unexpected(node.error());
    }
    return text_of(**node, key);
  }

  // Only an absent key gives an empty optional. A key that is there with a value other than a
  // string is still a fault.
  std::expected<std::optional<std::string>, ReadFault> optional_text(std::string_view key) const {
    const toml::node* node = optional(key);
    if (node == nullptr) {
      return std::optional<std::string>();
    }
    auto value = text_of(*node, key);
    if (!value) {
      return std::unexpected(value.error());
    }
    return std::optional<std::string>(std::move(*value));
  }

  std::expected<std::uint64_t, ReadFault> integer(std::string_view key, std::uint64_t max) const {
    auto node = required(key);
    if (!node) {
      return std::unexpected(node.error());
    }
    return integer_of(**node, key, max);
  }

  // Split from integer() so that a caller holding the node of an optional key can apply the same
  // type and range checks, as read_model does for `quality`.
  std::expected<std::uint64_t, ReadFault> integer_of(const toml::node& node, std::string_view key,
                                                     std::uint64_t max) const {
    const auto* value = node.as_integer();
    if (value == nullptr) {
      return std::unexpected(ReadFault{at(node.source(), fmt::format("`{}` in {} must be an integer", key, what_))});
    }
    const std::int64_t number = value->get();
    // TOML integers are signed 64-bit, so negative numbers do arrive here. The limit is inclusive:
    // with a max of 255, 255 passes while 256 and -1 are faults.
    if (number < 0 || static_cast<std::uint64_t>(number) > max) {
      return std::unexpected(
          ReadFault{at(node.source(), fmt::format("`{}` in {} is out of range: {}", key, what_, number))});
    }
    return static_cast<std::uint64_t>(number);
  }

  // The tables of an array of tables.
  std::expected<std::vector<const toml::table*>, ReadFault> tables(std::string_view key) const {
    auto node = required(key);
    if (!node) {
      return std::unexpected(node.error());
    }
    const toml::array* array = (*node)->as_array();
    std::vector<const toml::table*> found;
    if (array == nullptr) {
      return std::unexpected(
          ReadFault{at((*node)->source(), fmt::format("`{}` in {} must be an array of tables", key, what_))});
    }
    // An empty array passes and gives an empty list; check_model and parse_model_manifest refuse
    // empty lists later. The pointers lead into the parsed tree and are valid only while its root
    // lives.
    for (const toml::node& element : *array) {
      const toml::table* table = element.as_table();
      if (table == nullptr) {
        return std::unexpected(
            ReadFault{at(element.source(), fmt::format("`{}` in {} must be an array of tables", key, what_))});
      }
      found.push_back(table);
    }
    return found;
  }

 private:
  std::expected<std::string, ReadFault> text_of(const toml::node& node, std::string_view key) const {
    const auto* value = node.as_string();
    if (value == nullptr) {
      return std::unexpected(ReadFault{at(node.source(), fmt::format("`{}` in {} must be a string", key, what_))});
    }
    // Returns a copy, so the text outlives the parsed tree.
    return value->get();
  }

  const toml::table& table_;
  std::string_view what_;
  std::span<const std::string_view> fields_;
};

constexpr std::array<std::string_view, 3> kRootFields{"format", "base_url", "model"};
constexpr std::array<std::string_view, 11> kModelFields{
    "id", "name", "version", "kind", "quality", "needs", "licence", "weights_licence", "project", "source", "file"};
constexpr std::array<std::string_view, 8> kFileFields{"name",   "platform", "size",           "sha256",
                                                      "upstream", "archive", "archive_sha256", "member"};

// Propagates a reader fault out of the enclosing function.
#define ORV_READ(target, expression)            \
  do {                                          \
    auto read_value = (expression);             \
    if (!read_value) {                          \
      return std::unexpected(read_value.error()); \
    }                                           \
    target = std::move(*read_value);            \
  } while (false)

std::expected<ModelFile, ReadFault> read_file(const toml::table& table) {
  const TableReader reader(table, "a model file", kFileFields);
  // Runs before any field is read, so an unknown key is reported ahead of a missing or mistyped
  // one.
  if (auto known = reader.known_keys_only(); !known) {
    return std::unexpected(known.error());
  }
  ModelFile file;
  ORV_READ(file.name, reader.text("name"));
  ORV_READ(file.platform, reader.optional_text("platform"));
  // Only the sign and type matter at this stage, as the max is the largest TOML integer. A size of
  // 0 or one above kMaxFileSize gets through here and is refused by file_passes.
  ORV_READ(file.size, reader.integer("size", std::numeric_limits<std::int64_t>::max()));
  ORV_READ(file.sha256, reader.text("sha256"));
  ORV_READ(file.upstream, reader.optional_text("upstream"));
  ORV_READ(file.archive, reader.optional_text("archive"));
  ORV_READ(file.archive_sha256, reader.optional_text("archive_sha256"));
  ORV_READ(file.member, reader.optional_text("member"));
  return file;
}

std::expected<Model, ReadFault> read_model(const toml::table& table) {
  const TableReader reader(table, "a model", kModelFields);
  if (auto known = reader.known_keys_only(); !known) {
    return std::unexpected(known.error());
  }
  Model model;
  ORV_READ(model.id, reader.text("id"));
  ORV_READ(model.name, reader.text("name"));
  ORV_READ(model.version, reader.text("version"));
  std::string kind;
  ORV_READ(kind, reader.text("kind"));
  // The spelling must match exactly, so `Speech` is an unknown kind.
  const auto found = std::ranges::find(kKinds, kind, &std::pair<std::string_view, ModelKind>::first);
  if (found == kKinds.end()) {
    // The lookup cannot give null here, because reading `kind` as text has already succeeded.
    return std::unexpected(ReadFault{at(table.get("kind")->source(), fmt::format("unknown model kind `{}`", kind))});
  }
  model.kind = found->second;
  // Without the key, quality keeps its default of 0. A present key must hold 0 to 255, which is
  // what makes the narrowing cast below lossless.
  if (const toml::node* quality = reader.optional("quality")) {
    std::uint64_t value = 0;
    ORV_READ(value, reader.integer_of(*quality, "quality", std::numeric_limits<std::uint8_t>::max()));
    model.quality = static_cast<std::uint8_t>(value);
  }
  ORV_READ(model.needs, reader.optional_text("needs"));
  ORV_READ(model.licence, reader.text("licence"));
  ORV_READ(model.weights_licence, reader.text("weights_licence"));
  ORV_READ(model.project, reader.text("project"));
  ORV_READ(model.source, reader.text("source"));
  std::vector<const toml::table*> files;
  ORV_READ(files, reader.tables("file"));
  for (const toml::table* file_table : files) {
    ModelFile file;
    ORV_READ(file, read_file(*file_table));
    model.file.push_back(std::move(file));
  }
  return model;
}

std::expected<ModelCatalog, ReadFault> read_catalog(const toml::table& root) {
  const TableReader reader(root, "the catalogue", kRootFields);
  if (auto known = reader.known_keys_only(); !known) {
    return std::unexpected(known.error());
  }
  ModelCatalog catalog;
  std::uint64_t format = 0;
  // The reader accepts any number that fits the 32-bit field; parse_model_manifest then insists on
  // 1.
  ORV_READ(format, reader.integer("format", std::numeric_limits<std::uint32_t>::max()));
  catalog.format = static_cast<std::uint32_t>(format);
  ORV_READ(catalog.base_url, reader.text("base_url"));
  std::vector<const toml::table*> models;
  ORV_READ(models, reader.tables("model"));
  for (const toml::table* model_table : models) {
    Model model;
    ORV_READ(model, read_model(*model_table));
    catalog.model.push_back(std::move(model));
  }
  return catalog;
}

#undef ORV_READ

std::expected<ModelCatalog, ReadFault> read_toml(std::string_view text) {
  try {
    const toml::table root = toml::parse(text);
    // The tree dies with this function, so read_catalog must copy out everything it keeps.
    return read_catalog(root);
  } catch (const toml::parse_error& fault) {
    return std::unexpected(ReadFault{at(fault.source(), fault.description())});
  } catch (const std::exception& fault) {
    return std::unexpected(ReadFault{fault.what()});
  }
}

// Model names, versions and file names become path components in model_file_path. With no slash
// allowed and no leading dot, a name stays a single component and can be neither `.` nor `..`. For
// example `v1.2` passes, while `.cache` and `a/b` fail.
bool is_folder_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxFolderNameBytes || name.front() == '.') {
    return false;
  }
  return std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

// Narrower than a folder name: no capitals, dots or underscores, and at most 48 bytes.
bool is_model_id(std::string_view id) {
  return !id.empty() && id.size() <= kMaxIdBytes &&
         std::ranges::all_of(id, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

// Capital hex digits are refused, so a digest has one spelling and verified_model_paths can
// compare it as plain text.
bool is_sha256_text(std::string_view text) {
  return text.size() == 64 &&
         std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The checks of one file, in order; false at the first that fails.
bool file_passes(const Model& model, std::size_t index) {
  const ModelFile& file = model.file[index];
  if (!is_folder_name(file.name) || file.size < 1 || file.size > kMaxFileSize || !is_sha256_text(file.sha256) ||
      (file.archive_sha256 && !is_sha256_text(*file.archive_sha256))) {
    return false;
  }
  for (std::size_t earlier = 0; earlier < index; ++earlier) {
    // The same name may come back for another platform: two `model.bin` entries pass when one is
    // for macOS and the other for Linux, but not when both name the same platform.
    if (model.file[earlier].name == file.name && model.file[earlier].platform == file.platform) {
      return false;
    }
  }
  return true;
}

std::expected<void, Error> check_model(const ModelCatalog& catalog, std::size_t index) {
  const Model& model = catalog.model[index];
  // Looking back is enough, because the caller checks the indexes in rising order and so covers
  // each pair. Names must differ as well as ids, since the name is the model's folder: two models
  // sharing it would be removed together.
  for (std::size_t earlier = 0; earlier < index; ++earlier) {
    if (catalog.model[earlier].id == model.id || catalog.model[earlier].name == model.name) {
      return std::unexpected(Error::manifest(fmt::format("{} twice", model.id)));
    }
  }
  if (!is_model_id(model.id) || !is_folder_name(model.name) || !is_folder_name(model.version)) {
    return std::unexpected(Error::manifest(fmt::format("names of {}", model.id)));
  }
  if (model.needs) {
    const auto needed = std::ranges::find(catalog.model, *model.needs, &Model::id);
    // A needed model must exist, be another model and need nothing itself. If a needs b and b
    // needs c, a is refused. This lets model_download_size and model_available_here follow a
    // single link. The search covers the whole list, so the needed model may stand later in the
    // catalogue. The end test must come before `needed` is dereferenced.
    if (*model.needs == model.id || needed == catalog.model.end() || needed->needs) {
      return std::unexpected(Error::manifest(fmt::format("{} needs {}", model.id, *model.needs)));
    }
  }
  if (model.file.empty() || model.file.size() > kMaxFiles) {
    return std::unexpected(Error::manifest(fmt::format("files of {}", model.id)));
  }
  for (std::size_t file = 0; file < model.file.size(); ++file) {
    if (!file_passes(model, file)) {
      return std::unexpected(Error::manifest(fmt::format("{} in {}", model.file[file].name, model.id)));
    }
  }
  return {};
}

}  // namespace

std::expected<ModelCatalog, Error> parse_model_manifest(std::string_view text) {
  // Tested before parsing, so the parser's work is bounded. A byte order mark counts towards the
  // limit.
  if (text.size() > kManifestLimit) {
    return std::unexpected(Error::manifest("too large"));
  }
  if (text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  auto read = read_toml(text);
  if (!read) {
    return std::unexpected(Error::manifest(std::move(read.error().text)));
  }
  ModelCatalog catalog = std::move(*read);
  if (catalog.format != 1) {
    return std::unexpected(Error::manifest(fmt::format("format {}", catalog.format)));
  }
  if (catalog.base_url.size() < 8 || !catalog.base_url.starts_with("https://") || catalog.base_url.ends_with('/')) {
    return std::unexpected(Error::manifest(fmt::format("base url {}", catalog.base_url)));
  }
  // Also bounds check_model, which compares each model with all earlier ones.
  if (catalog.model.empty() || catalog.model.size() > kMaxModels) {
    return std::unexpected(Error::manifest("model count"));
  }
  // Starts only once the list is complete, because a `needs` link may point forward.
  for (std::size_t model = 0; model < catalog.model.size(); ++model) {
    if (auto checked = check_model(catalog, model); !checked) {
      return std::unexpected(checked.error());
    }
  }
  return catalog;
}

}  // namespace ml
