// A track's send to the shared room: the session's first bus, made with a reverb when there is
// none yet. One merged step per slider drag.

#include <algorithm>
#include <optional>
#include <string>

#include "document/history/edit_kind.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

// Sends at or below -60 dB are none; the float nearest above -60 still sends.
constexpr double kSilentSendDb = -59.999998;
constexpr float kLoudestSendDb = 6.0f;

session::Bus shared_room(std::uint64_t id) {
  session::Bus room;
  room.id = id;
  room.name = std::string(l10n::texts<l10n::EditorTexts>().shared_room);
  room.inserts = {{session::Effect(session::Reverb{
                       .room = 0.6f, .damping = 0.4f, .predelay_ms = 20.0f, .width = 1.0f, .wet = 1.0f, .dry = 0.0f}),
                   true,
                   {}}};
  return room;
}

// The room bus's id, making the bus when the session has none; none when the ids ran out.
std::optional<std::uint64_t> room_bus(session::Session& session) {
  if (!session.buses.empty()) return session.buses.front().id;
  const auto id = session.take_next_id();
  if (!id) return std::nullopt;
  session.buses.push_back(shared_room(*id));
  return *id;
}

}  // namespace

void Editor::set_room_send(std::uint64_t track_id, float level_db, EditorContext& cx) {
  merge_session_edit(
      document::edit_kind(document::Adjustment::RoomSend, track_id),
      l10n::texts<l10n::EditorTexts>().history_room_send,
      [&](session::Session& s) {
        const auto track = std::ranges::find(s.tracks, track_id, &session::Track::id);
        if (track == s.tracks.end()) return;
        const auto index = static_cast<std::size_t>(track - s.tracks.begin());
        const bool sends = level_db > kSilentSendDb;
        // A silent send needs no room: without a bus there is nothing to take away.
        if (!sends && s.buses.empty()) return;
        const std::optional<std::uint64_t> room = room_bus(s);
        if (!room) return;
        std::vector<session::Send>& track_sends = s.tracks.edit(index).sends;
        std::erase_if(track_sends, [&](const session::Send& send) { return send.bus == *room; });
        if (sends) track_sends.push_back({*room, std::min(level_db, kLoudestSendDb), false, {}});
      },
      cx);
}

}  // namespace sound_app::editor
