/*
 * Pins down when two JSON values and two documents count as equal, and how an edit copies shared
 * data. The equality tests run tables of cases, in which a file or session document is often
 * paired with a copy that a small function has changed. Such copies share their sample buffer and
 * lists with the original, so a case can tell shared data from separate data with equal contents.
 * The last two tests compare addresses and handles to show which parts an edit replaces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/json/parse.h"
#include "document/document.h"
#include "document/json_equality.h"
#include "document/samples_mut.h"
#include "document/tests/document_fixtures.h"

namespace sound_app::document {
namespace {

using namespace testing;
using base::json::Value;

// The parse result is dereferenced without a check, so the text passed in must be valid JSON.
Value json(std::string_view text) { return *base::json::parse(text); }

TEST(JsonEqualityTest, ComparesKindsNumbersAndObjectsAsDocumentsDo) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // Key order in an object does not matter, but element order in an array does. Integers and
  // floating-point numbers are different kinds, so 1 and 1.0 differ, while 0.0 and -0.0 are equal.
  // An absent key is not the same as one that holds an empty object.
  const std::vector<Case> cases = {
      {R"({"a":1,"b":2})", R"({"b":2,"a":1})", true},
      {R"({"a":1})", R"({"a":1.0})", false},
      {R"({})", R"({"tags":{}})", false},
      {"0.0", "-0.0", true},
      {"1", "-1", false},
      {"[1,2]", "[2,1]", false},
      {R"({"a":[{"x":null,"y":true}]})", R"({"a":[{"y":true,"x":null}]})", true},
      {R"("é")", R"("é")", true},
      {"true", "1", false},
      {"null", "{}", false},
      {R"({"a":1})", R"({"a":1,"b":1})", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_equal(json(c.a), json(c.b)), c.equal) << c.a << " vs " << c.b;
  }
  // An unsigned and a signed representation of the same integer are equal.
  EXPECT_TRUE(json_equal(Value(std::uint64_t{5}), Value(std::int64_t{5})));
  EXPECT_FALSE(json_equal(Value(std::numeric_limits<double>::quiet_NaN()),
                          Value(std::numeric_limits<double>::quiet_NaN())));
}

// Takes the document by value, so the caller's one stays as it was. The copy still shares its
// sample buffer and marker list with it, which is why changes to those go through samples_mut or a
// replaced pointer.
Document with(Document document, const std::function<void(Document&)>& change) {
  change(document);
  return document;
}

TEST(DocumentEqualityTest, FollowsTheEqualityRules) {
  const Document file = file_document(ramp_audio(2, 16), {marker(3)});
  const Document session{Value::object(), std::nullopt, small_session()};
  const Document empty_session{Value::object(), std::nullopt, session::Session::create(48000)};

  Document nan_file = file_document(ramp_audio(1, 4));
  samples_mut(file_of(nan_file)).channels[0][1] = std::numeric_limits<float>::quiet_NaN();
  Document nan_copy = nan_file;
  // Gives the copy a buffer of its own with the same samples. Without this line both documents
  // would share one buffer, and the case for a separate buffer would repeat the shared one.
  file_of(nan_copy).audio = std::make_shared<dsp::AudioBuffer>(*file_of(nan_file).audio);

  const auto picture = [](std::vector<std::uint8_t> bytes, bool png) {
    return audio::Picture{std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), png};
  };

  struct Case {
    const char* name;
    Document a;
    Document b;
    bool equal;
  };
  // A shared buffer counts as equal even with NaN in it. With separate buffers the samples decide,
  // and NaN differs from itself.
  const std::vector<Case> cases = {
      {"file and its copy", file, file, true},
      {"session and its copy", session, session, true},
      {"one sample changed", file,
       with(file, [](Document& d) { samples_mut(file_of(d)).channels[1][5] = 0.5f; }), false},
      {"same buffer, one note differs", file, with(file, [](Document& d) {
         // The list behind the pointer is const and shared with the other document, so it is
         // copied, changed and then put in place as a new list.
         auto markers = *file_of(d).markers;
         markers[0].note = "n";
         file_of(d).markers = std::make_shared<const std::vector<session::Marker>>(markers);
       }),
       false},
      {"equal markers in separate lists", file, with(file, [](Document& d) {
         file_of(d).markers = std::make_shared<const std::vector<session::Marker>>(
             *file_of(d).markers);
       }),
       true},
      {"NaN in a shared buffer", nan_file, nan_file, true},
      {"NaN in a separate buffer", nan_file, nan_copy, false},
      {"-0.0 equals 0.0", file_document(ramp_audio(1, 1)), with(file_document(ramp_audio(1, 1)),
       [](Document& d) { samples_mut(file_of(d)).channels[0][0] = -0.0f; }),
       true},
      {"other sample rate", file_document(ramp_audio(1, 4, 48000)),
       file_document(ramp_audio(1, 4, 44100)), false},
      {"metadata key order", with(file, [](Document& d) { d.metadata = json(R"({"a":1,"b":2})"); }),
       with(file, [](Document& d) { d.metadata = json(R"({"b":2,"a":1})"); }), true},
      {"metadata 1 and 1.0", with(file, [](Document& d) { d.metadata = json(R"({"a":1})"); }),
       with(file, [](Document& d) { d.metadata = json(R"({"a":1.0})"); }), false},
      {"empty metadata and empty tags", file,
       with(file, [](Document& d) { d.metadata = json(R"({"tags":{}})"); }), false},
      {"pictures differing in the png flag",
       with(file, [&](Document& d) { d.picture = picture({1, 2, 3}, true); }),
       with(file, [&](Document& d) { d.picture = picture({1, 2, 3}, false); }), false},
      {"equal picture bytes", with(file, [&](Document& d) { d.picture = picture({1, 2}, true); }),
       with(file, [&](Document& d) { d.picture = picture({1, 2}, true); }), true},
      {"one picture absent", file, with(file, [&](Document& d) { d.picture = picture({1}, true); }),
       false},
      {"file and empty session", file_document(ramp_audio(0, 0)), empty_session, false},
      {"clip gain changed", session, with(session, [](Document& d) {
         session_of(d).tracks.edit(1).clips.edit(0).gain_db = -3.0f;
       }),
       false},
      {"clip extra 1 and 1.0",
       with(session, [](Document& d) { session_of(d).tracks.edit(0).clips.edit(0).extra = json(R"({"k":1})"); }),
       with(session, [](Document& d) { session_of(d).tracks.edit(0).clips.edit(0).extra = json(R"({"k":1.0})"); }),
       false},
      {"track extra null and empty", session,
       with(session, [](Document& d) { session_of(d).tracks.edit(0).extra = Value::object(); }),
       true},
      {"media path with doubled and trailing separators", session, with(session, [](Document& d) {
         session_of(d).media.edit(0).path = "/media//voice.wav/";
       }),
       true},
      {"media path elsewhere", session,
       with(session, [](Document& d) { session_of(d).media.edit(0).path = "/media/other.wav"; }),
       false},
      {"rebuilt equal session", session,
       Document{Value::object(), std::nullopt, small_session()}, true},
      {"next id differs", session, with(session, [](Document& d) { session_of(d).next_id = 9; }),
       false},
      {"master insert differs", session, with(session, [](Document& d) {
         session_of(d).master_inserts.push_back(
             session::Insert{session::Effect::with_defaults(session::EffectKind{}), true, {}});
       }),
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Document::eq(c.a, c.b), c.equal) << c.name;
    // Equality must give the same answer with the sides exchanged, so a check that looks at only
    // one side's data fails here.
    EXPECT_EQ(Document::eq(c.b, c.a), c.equal) << c.name << " (swapped)";
  }
}

TEST(CopyOnWriteTest, SamplesChangeInPlaceOnlyForTheSoleHolder) {
  Document previous = file_document(ramp_audio(2, 8));
  const dsp::AudioBuffer* original = file_of(previous).audio.get();

  // Both documents now hold the same buffer, so samples_mut has to copy it before handing out a
  // writable reference.
  Document next = previous;
  dsp::AudioBuffer& copy = samples_mut(file_of(next));
  EXPECT_NE(&copy, original);
  copy.channels[0][0] = 42.0f;
  EXPECT_EQ(file_of(previous).audio->channels[0][0], 0.0f);
  EXPECT_EQ(file_of(previous).audio.get(), original);

  // Now the sole holder: changed where it stands.
  dsp::AudioBuffer& again = samples_mut(file_of(next));
  EXPECT_EQ(&again, &copy);
}

TEST(CopyOnWriteTest, AOneClipEditSharesEverythingElse) {
  const session::Session before = small_session();
  session::Session after = before.clone();
  // Moves the second clip of the second track from 4000 to 4500. The edit() calls replace each
  // level on the way: the track list, that track, its clip list and that clip.
  after.tracks.edit(1).clips.edit(1).start = 4500;

  EXPECT_FALSE(after.tracks.same_list(before.tracks));
  // The untouched track keeps its handle although the list around it is new, and the same holds
  // one level down for the untouched clip.
  EXPECT_EQ(after.tracks.handle(0), before.tracks.handle(0));
  EXPECT_NE(after.tracks.handle(1), before.tracks.handle(1));
  EXPECT_EQ(after.tracks[1].clips.handle(0), before.tracks[1].clips.handle(0));
  EXPECT_NE(after.tracks[1].clips.handle(1), before.tracks[1].clips.handle(1));
  EXPECT_EQ(before.tracks[1].clips[1].start, 4000u);
  EXPECT_TRUE(after.media.same_list(before.media));
  EXPECT_TRUE(after.markers.same_list(before.markers));
  EXPECT_TRUE(after.buses.same_list(before.buses));

  const auto boxed = before.clone_boxed();
  EXPECT_TRUE(boxed->tracks.same_list(before.tracks));
}

}  // namespace
}  // namespace sound_app::document
