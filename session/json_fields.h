#pragma once

// A record of the session model read and written from one table of its fields,
// in the order they are read and written:
//
//   constexpr auto kSpan = json_fields::Record<Span>("Span")
//                              .required("start", &Span::start)
//                              .required("end", &Span::end);
//   json::Result<Span> Span::deserialize(const Json& value) { return kSpan.read(value); }
//   Json Span::serialize() const { return kSpan.write(*this); }
//
// Reading is json::RecordReader's, so the record's name is the one its errors
// give. A record with an `extra` member keeps the keys it does not define there
// and writes them back after its own.

#include <concepts>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/json/json.h"
#include "session/extra.h"
#include "session/json_codecs.h"
#include "session/json_support.h"

namespace sound_app::session::json_fields {

// Writes every value of the field.
struct AlwaysWritten {
  template <class M>
  constexpr bool operator()(const M&) const {
    return false;
  }
};

// Leaves the field out while it holds `value`.
template <class M>
struct LeftOutAt {
  M value;
  constexpr bool operator()(const M& held) const { return held == value; }
};

template <class R, class M, class C, class LeftOut>
struct Field {
  static constexpr bool kWriteMayFail = json_fields::kWriteMayFail<C>;

  std::string_view key;
  bool is_required;
  M R::*member;
  C codec;
  LeftOut left_out;
};

template <class R>
concept HasExtra = requires(R record) {
  { record.extra } -> std::same_as<Extra&>;
};

template <class R, class... F>
class Record {
 public:
  // `name` is the record's type name in reading errors ("struct {name}").
  constexpr explicit Record(std::string_view name) requires(sizeof...(F) == 0) : name_(name) {}
  constexpr Record(std::string_view name, std::tuple<F...> fields)
      : name_(name), fields_(std::move(fields)) {}

  // A field the stored record must have.
  template <class M, class C = Codec<M>>
  constexpr auto required(std::string_view key, M R::*member, C codec = {}) const {
    return with(Field<R, M, C, AlwaysWritten>{key, true, member, codec, {}});
  }

  // A field that keeps its default when the stored record has none.
  template <class M, class C = Codec<M>>
  constexpr auto optional(std::string_view key, M R::*member, C codec = {}) const {
    return with(Field<R, M, C, AlwaysWritten>{key, false, member, codec, {}});
  }

  // The same, and not written while it holds the value of `left_out`.
  template <class M>
  constexpr auto optional(std::string_view key, M R::*member, LeftOutAt<M> left_out) const {
    return with(Field<R, M, Codec<M>, LeftOutAt<M>>{key, false, member, {}, left_out});
  }

  [[nodiscard]] json::Result<R> read(const Json& value) const {
    R record;
    json::RecordReader reader(name_);
    std::apply(
        [&](const auto&... field) {
          ((field.is_required ? reader.required(field.key, reader_of(record, field))
                              : reader.optional(field.key, reader_of(record, field))),
           ...);
        },
        fields_);
    if constexpr (HasExtra<R>) reader.keep_unknown(record.extra);
    if (auto read = reader.read(value); !read) return std::unexpected(std::move(read.error()));
    if constexpr (HasExtra<R>) {
      // No other keys: null again, as in a record made in memory.
      if (record.extra.is_object() && record.extra.empty()) record.extra = nullptr;
    }
    return record;
  }

  // The record as an object, or (where a field can fail to write) the first
  // field's failure.
  auto write(const R& record) const {
    Json object = Json::object();
    std::optional<json::Error> failure;
    const auto write_field = [&](const auto& field) {
      const auto& held = record.*field.member;
      if (field.left_out(held)) return true;
      return put_written(field.codec.write(held), failure, [&](Json value) {
        json_support::append(object, field.key, std::move(value));
      });
    };
    std::apply([&](const auto&... field) { (write_field(field) && ...); }, fields_);
    if constexpr (HasExtra<R>) json_support::append_extra(object, record.extra);
    return written<(F::kWriteMayFail || ...)>(std::move(object), failure);
  }

  // An array of such records.
  [[nodiscard]] json::Result<std::vector<R>> read_list(const Json& value) const {
    return json::read_sequence(value, [this](const Json& element) { return read(element); });
  }

  auto write_list(const std::vector<R>& records) const {
    return array_of(records, [this](const R& record) { return write(record); });
  }

 private:
  template <class Next>
  constexpr Record<R, F..., Next> with(Next field) const {
    return {name_, std::tuple_cat(fields_, std::tuple<Next>(field))};
  }

  // Reads the field's value into its member of `record`.
  template <class Of>
  static json::FieldReader reader_of(R& record, const Of& field) {
    return json::into(record.*field.member,
                      [codec = field.codec](const Json& value) { return codec.read(value); });
  }

  std::string_view name_;
  std::tuple<F...> fields_;
};

}  // namespace sound_app::session::json_fields
