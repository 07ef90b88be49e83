#include "texts/tools/data_file_reader.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "texts/tools/text_checks.h"

namespace text_tables {
namespace {

using Json = nlohmann::ordered_json;

// Builds the DataFile from parse events, stopping at the first refusal. Depth 1 is the
// file's object, 2 a group's object, 3 a message's array, 4 a row.
class DataFileBuilder final : public nlohmann::json_sax<Json> {
 public:
  DataFileBuilder(std::string_view bytes, const std::string& path) : bytes_(bytes) {
    file_.path = path;
  }

  std::expected<DataFile, DataError> result() && {
    if (error_) {
      return std::unexpected(*error_);
    }
    return std::move(file_);
  }

  bool null() override { return wrong_value("null"); }
  bool boolean(bool) override { return wrong_value("a boolean"); }
  bool number_integer(number_integer_t) override { return wrong_value("a number"); }
  bool number_unsigned(number_unsigned_t) override { return wrong_value("a number"); }
  bool number_float(number_float_t, const string_t&) override { return wrong_value("a number"); }
  bool binary(binary_t&) override { return wrong_value("binary data"); }

  bool string(string_t& text) override {
    switch (depth_) {
      case 2:
        message().shape = {Shape::Kind::text, 1, 1};
        message().texts.push_back(std::move(text));
        return true;
      case 3:
        if (rows_in_message_ > 0) {
          return refuse("rows and single texts are mixed");
        }
        message().texts.push_back(std::move(text));
        ++texts_in_array_;
        return true;
      case 4:
        message().texts.push_back(std::move(text));
        ++texts_in_array_;
        return true;
      default:
        return wrong_value("a text");
    }
  }

  bool start_object(std::size_t) override {
    if (depth_ > 1) {
      return wrong_value("an object");
    }
    ++depth_;
    return true;
  }

  bool end_object() override {
    --depth_;
    return true;
  }

  bool key(string_t& name) override {
    if (depth_ == 1) {
      group_name_ = name;
      message_name_.clear();
      if (file_.find(name) != nullptr) {
        return refuse("the group is given twice");
      }
      file_.groups.push_back({name, {}});
      return true;
    }
    message_name_ = name;
    for (const Message& existing : group().messages) {
      if (existing.name == name) {
        return refuse("the message is given twice");
      }
    }
    group().messages.push_back({name, {}, {}});
    return true;
  }

  bool start_array(std::size_t) override {
    if (depth_ == 2) {
      depth_ = 3;
      rows_in_message_ = 0;
      row_width_.reset();
      texts_in_array_ = 0;
      return true;
    }
    if (depth_ == 3) {
      if (texts_in_array_ > 0) {
        return refuse("rows and single texts are mixed");
      }
      depth_ = 4;
      texts_in_array_ = 0;
      return true;
    }
    return wrong_value("a list");
  }

  bool end_array() override {
    if (depth_ == 4) {
      depth_ = 3;
      if (texts_in_array_ == 0) {
        return refuse("a row is empty");
      }
      if (row_width_ && *row_width_ != texts_in_array_) {
        return refuse(fmt::format("row {} has {} texts where row 0 has {}", rows_in_message_,
                                  texts_in_array_, *row_width_));
      }
      row_width_ = texts_in_array_;
      ++rows_in_message_;
      texts_in_array_ = 0;
      return true;
    }
    depth_ = 2;
    if (rows_in_message_ > 0) {
      message().shape = {Shape::Kind::rows, rows_in_message_, *row_width_};
    } else if (texts_in_array_ > 0) {
      message().shape = {Shape::Kind::list, texts_in_array_, 1};
    } else {
      return refuse("the list is empty");
    }
    return true;
  }

  bool parse_error(std::size_t position, const std::string& last_token,
                   const nlohmann::detail::exception& failure) override {
    if (!is_valid_utf8(last_token)) {
      return refuse("the text is not valid UTF-8");
    }
    const auto [line, column] = line_and_column(position);
    std::string reason = failure.what();
    if (const std::size_t colon = reason.find(": "); colon != std::string::npos) {
      reason.erase(0, colon + 2);
    }
    return refuse(fmt::format("malformed JSON at line {} column {}: {}", line, column, reason));
  }

 private:
  Group& group() { return file_.groups.back(); }
  Message& message() { return group().messages.back(); }

  bool wrong_value(const char* what) {
    if (depth_ == 0) {
      return refuse(fmt::format("the file holds {} where an object of groups belongs", what));
    }
    if (depth_ == 1) {
      return refuse(fmt::format("{} where an object of messages belongs", what));
    }
    return refuse(fmt::format("{} where a text, a list of texts or rows of texts belong", what));
  }

  bool refuse(const std::string& problem) {
    if (!error_) {
      error_ = data_error(file_.path, group_name_, message_name_, problem);
    }
    return false;
  }

  std::pair<std::size_t, std::size_t> line_and_column(std::size_t position) const {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < position && i < bytes_.size(); ++i) {
      if (bytes_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return {line, column};
  }

  std::string_view bytes_;
  DataFile file_;
  std::optional<DataError> error_;
  std::string group_name_;
  std::string message_name_;
  int depth_ = 0;
  std::size_t rows_in_message_ = 0;
  std::size_t texts_in_array_ = 0;
  std::optional<std::size_t> row_width_;
};

}  // namespace

std::expected<DataFile, DataError> parse_data_file(std::string_view bytes,
                                                   const std::string& path) {
  DataFileBuilder builder(bytes, path);
  Json::sax_parse(bytes, &builder, nlohmann::detail::input_format_t::json, true, false);
  return std::move(builder).result();
}

std::expected<DataFile, DataError> read_data_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::unexpected(data_error(path, {}, {}, "the file cannot be read"));
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in.good() && !in.eof()) {
    return std::unexpected(data_error(path, {}, {}, "the file cannot be read"));
  }
  return parse_data_file(bytes.str(), path);
}

}  // namespace text_tables
