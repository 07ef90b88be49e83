#pragma once

// The strict JSON kit: parsing, typed reading with the JSON reader's error
// wording, and writing, on nlohmann::ordered_json. No nlohmann exception leaves it.
//
//   namespace json = base::json;
//
//   json::Result<json::Value> parsed = json::parse(text);   // duplicates, depth > 128,
//   if (!parsed) return fail(parsed.error().text());          // trailing text refused
//
//   // A record: object or positional array, first missing required field reported.
//   Span span;
//   if (auto read = json::RecordReader("Span")
//                       .required("start", json::into(span.start))     // u64
//                       .required("end", json::into(span.end))
//                       .read(value);
//       !read) {
//     return std::unexpected(read.error());
//   }
//
//   // Fields read by a function of their own; unknown keys kept in `extra`.
//   json::RecordReader("Track")
//       .required("id", json::into(track.id))
//       .optional("clips", json::into(track.clips, [](const json::Value& v) {
//          return json::read_sequence(v, read_clip); }))
//       .optional("kind", json::into(track.kind, [](const json::Value& v) {
//          return json::read_unit_enum<TrackKind>(v, kTrackKindNames); }))
//       .keep_unknown(track.extra)
//       .read(value);
//
//   // An enumeration with data: "Master" or {"Bus": 3}.
//   auto variant = json::read_variant(value, kOutputNames);   // unknown names listed
//   if (variant->index == 0) -> json::read_unit_payload(*variant)
//   else -> json::read_payload(*variant), then read_integer<std::uint64_t> of it
//   (GCC 12's std::expected has no and_then/transform: test and return by hand.)
//
//   // Object keys that are numbers: "10" → 10; "01", "-1", "1e1" refused.
//   json::Result<std::uint64_t> lane = json::read_integer_key<std::uint64_t>(key);
//
//   // Writing: floats widened exactly, NaN/inf as null; objects built in linear time.
//   json::ObjectBuilder object;
//   object.set("gain_db", json::f32_value(gain)).set("id", json::Value(id));
//   json::Result<std::string> text = json::to_text(object.take());
//
//   // Large answers written straight as text, byte for byte as to_text() would.
//   json::TextWriter out;
//   out.begin_array().string(name).f32(gain).end_array();
//
// Errors: Error{message, line, column}; text() gives "{} at line {} column {}" when
// the error has a position (parse errors), else the message. The typed readers word
// their messages as "invalid type: {found}, expected {what}", "invalid value: …",
// "invalid length {n}, expected {what}", "unknown variant `x`, expected one of `A`,
// `B`", "missing field `x`" and "duplicate field `x`". Never call get<uint32_t>() on
// a value from outside: it wraps -1 and truncates 2^32; use read_integer<T>.

#include "base/json/error.h"
#include "base/json/parse.h"
#include "base/json/read.h"
#include "base/json/record.h"
#include "base/json/text_writer.h"
#include "base/json/value.h"
#include "base/json/write.h"
