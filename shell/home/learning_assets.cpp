/*
 * Gives read-only views of recordings and pictures that are linked into the program as pairs of
 * begin and end symbols. Recordings have one function each, while pictures are found by name in a
 * table; both ways end in between, which turns a symbol pair into a span.
 */
#include "shell/home/learning_assets.h"

#include <array>

// Each asset lies between its two symbols (learning_assets.S.in).
#define ORV_ASSET(name) extern "C" const std::uint8_t name[], name##_end[];
// Declares a start and an end array of unknown size. C linkage keeps the names unmangled, so they
// match the assembler's symbols.
ORV_ASSET(orv_learning_two_voices)
ORV_ASSET(orv_learning_dialogue)
ORV_ASSET(orv_learning_voiceover)
ORV_ASSET(orv_learning_lecture)
ORV_ASSET(orv_learning_piano)
ORV_ASSET(orv_learning_birds)
ORV_ASSET(orv_learning_podcast)
ORV_ASSET(orv_picture_two_voices)
ORV_ASSET(orv_picture_podcast)
ORV_ASSET(orv_picture_voiceover)
ORV_ASSET(orv_picture_lecture)
ORV_ASSET(orv_picture_piano)
ORV_ASSET(orv_picture_birds)
ORV_ASSET(orv_picture_open)
ORV_ASSET(orv_picture_play)
ORV_ASSET(orv_picture_edit)
ORV_ASSET(orv_picture_fix)
ORV_ASSET(orv_picture_noise)
ORV_ASSET(orv_picture_clicks)
ORV_ASSET(orv_picture_record)
ORV_ASSET(orv_picture_session)
ORV_ASSET(orv_picture_markers)
ORV_ASSET(orv_picture_effects)
ORV_ASSET(orv_picture_ringtone)
#undef ORV_ASSET

namespace shell::home::assets {
namespace {

// The end symbol is one past the last byte, so the difference is the length: 0x1000 and 0x1400
// give 1024 bytes. Nothing is copied, and the view stays valid as long as the program runs.
Bytes between(const std::uint8_t* begin, const std::uint8_t* end) {
  return {begin, static_cast<std::size_t>(end - begin)};
}

// Holds two pointers rather than a span's length, as the distance between the symbols is settled
// only at link time.
struct Named {
  std::string_view name;
  const std::uint8_t* begin;
  const std::uint8_t* end;
};

// Pasting the _end suffix keeps the start of one asset from being paired with the end of another.
#define ORV_PICTURE(name, symbol) Named{name, symbol, symbol##_end}
// The array's length is deduced, so a new picture needs its ORV_ASSET declaration above and an
// entry here.
const std::array kPictures{
    ORV_PICTURE("two-voices", orv_picture_two_voices), ORV_PICTURE("podcast", orv_picture_podcast),
    ORV_PICTURE("voiceover", orv_picture_voiceover),   ORV_PICTURE("lecture", orv_picture_lecture),
    ORV_PICTURE("piano", orv_picture_piano),           ORV_PICTURE("birds", orv_picture_birds),
    ORV_PICTURE("open", orv_picture_open),             ORV_PICTURE("play", orv_picture_play),
    ORV_PICTURE("edit", orv_picture_edit),             ORV_PICTURE("fix", orv_picture_fix),
    ORV_PICTURE("noise", orv_picture_noise),           ORV_PICTURE("clicks", orv_picture_clicks),
    ORV_PICTURE("record", orv_picture_record),         ORV_PICTURE("session", orv_picture_session),
    ORV_PICTURE("markers", orv_picture_markers),       ORV_PICTURE("effects", orv_picture_effects),
    ORV_PICTURE("ringtone", orv_picture_ringtone),
};
#undef ORV_PICTURE

}  // namespace

// Function and symbol names differ: this one reads the two_voices symbols, and dialogue_flac the
// dialogue ones.
Bytes dialogue_with_hum_flac() { return between(orv_learning_two_voices, orv_learning_two_voices_end); }
Bytes dialogue_flac() { return between(orv_learning_dialogue, orv_learning_dialogue_end); }
Bytes narration_with_clicks_flac() { return between(orv_learning_voiceover, orv_learning_voiceover_end); }
Bytes reading_with_fan_noise_flac() { return between(orv_learning_lecture, orv_learning_lecture_end); }
Bytes piano_piece_mp3() { return between(orv_learning_piano, orv_learning_piano_end); }
Bytes birds_at_dawn_mp3() { return between(orv_learning_birds, orv_learning_birds_end); }
Bytes podcast_session_zsound() { return between(orv_learning_podcast, orv_learning_podcast_end); }

// A linear, case-sensitive search: "open" finds its picture, "Open" does not.
Bytes picture(std::string_view name) {
  for (const Named& known : kPictures) {
    if (known.name == name) return between(known.begin, known.end);
  }
  return {};
}

}  // namespace shell::home::assets
