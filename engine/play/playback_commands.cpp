/*
 * Turns the editor's play, stop, seek and loop actions into engine commands, and has graphs
 * compiled on the executor before anything new can sound. prepare_playback hands the session to a
 * job and a numbered ticket to the continuation, which checks the ticket against the present tab,
 * revision and player; start_prepared then installs the graph and starts or resumes the transport.
 * Previews take a shorter path through play_file_range, without a serial. Both share PlayState,
 * where playing_document and previewing tell which of them runs.
 */
#include "engine/play/playback_commands.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <variant>

#include "base/log.h"
#include "base/saturating.h"
#include "document/edits/session_edits.h"
#include "engine/play/active_document.h"
#include "engine/play/log_target.h"
#include "engine/play/output_setup.h"
#include "engine/play/recording.h"
#include "texts/lookup.h"

namespace sound_app::editor::play {
namespace {

constexpr std::uint32_t kRateWithoutDocument = 48000;
constexpr std::uint32_t kPreviewSeconds = 20;

// Asks the engine rather than the flags in PlayState, so it is also true while a preview or a take
// runs.
bool engine_playing(const PlayState& state) {
  return state.player && state.player->status().playing.load() != 0;
}

engine::EngineCommand locate_command(const Player& player, std::uint64_t frame) {
  auto command = engine::EngineCommand::of(engine::CommandKind::Locate);
  command.word1 = player.to_engine(frame);
  return command;
}


void start_prepared(PlayEditor editor, const PrepareTicket& ticket, PreparedGraph prepared) {
  Player& player = *editor.state.player;
  PlaySource source{.strips = std::move(prepared.strips), .step_id = ticket.step_id, .tab_id = ticket.tab_id,
                    .sample_rate = ticket.sample_rate, .preview = false};
  // Both are read before the install: to_document converts with the rate of the installed source,
  // and install_graph replaces that source.
  const bool playing = engine_playing(editor.state);
  const std::uint64_t position = player.to_document(player.status().position.load());
  if (auto installed = player.install_graph(std::move(prepared.graph), std::move(source)); !installed) {
    ORV_LOG_WARN(kLogTarget, "the mixer could not take the new graph: {}", installed.error().message());
    if (editor.state.take) abandon_take(editor, installed.error());
    return;
  }
  // With a range the transport starts there, and playing_document stays false for a take. Without
  // one, only a transport that was already running is sent back to its place, so a rebuild does
  // not start playback by itself.
  if (ticket.range) {
    auto started = player.start_transport(ticket.range->start, ticket.range->loop);
    // A refused start is dropped, the next command tries again; a take's start failed.
    if (started) {
      editor.state.playing_document = !editor.state.take;
    } else if (editor.state.take) {
      abandon_take(editor, started.error());
    }
  } else if (playing) {
    (void)player.send_seek(position);
  }
}

// Stops the transport: a preview's source goes, the document keeps the place it stopped at.
void stop_what_plays(PlayState& state) {
  state.playing_document = false;
  const bool preview = std::exchange(state.previewing, false);
  if (!state.player) return;
  Player& player = *state.player;
  stop_transport(player);
  // A preview counts frames from its own start, so its position means nothing in the document and
  // play_position is left alone.
  if (preview) {
    player.source.reset();
  } else {
    state.play_position = player.to_document(player.status().position.load());
  }
}

}  // namespace

// The order of the cases matters: a take is finished first, then anything that plays is stopped,
// previews included, and only an idle engine leads to a new compile.
void play_pause(PlayEditor editor) {
  PlayState& state = editor.state;
  if (state.take) {
    finish_take(editor);
    return;
  }
  if (engine_playing(state)) {
    stop_what_plays(state);
    editor.host.redraw();
    return;
  }
  if (!editor.host.active_index()) return;
  if (!ensure_output_stream(state, editor.services)) return;
  prepare_playback(editor, play_range(editor));
  editor.services.settings.mark_lesson_step("listen");
}

void stop_playback(PlayEditor editor) {
  if (editor.state.playing()) stop_what_plays(editor.state);
  editor.host.redraw();
}

// Unlike stop_what_plays, this does not read the engine's position back into play_position.
void stop_all(PlayEditor editor) {
  finish_take(editor);
  editor.state.previewing = false;
  editor.state.playing_document = false;
  if (!editor.state.player) return;
  stop_transport(*editor.state.player);
  editor.state.player->source.reset();
}

void give_up_player(PlayEditor editor) {
  finish_take(editor);
  editor.state.previewing = false;
  editor.state.playing_document = false;
  if (!editor.state.player) return;
  // The engine goes with the player, so a refused stop leaves nothing playing.
  (void)editor.state.player->send(engine::EngineCommand::of(engine::CommandKind::Stop));
  editor.state.player->pump();
  editor.state.player.reset();
}

void restart_playback(PlayEditor editor) {
  if (!source_is_active_document(editor.state, editor.host)) return;
  const document::DocumentTab& tab = editor.host.tab(*editor.host.active_index());
  Player& player = *editor.state.player;
  if (player.source->step_id == tab.document_revision) return;
  if (engine_playing(editor.state)) {
    prepare_playback(editor, std::nullopt);
  } else {
    // play_pause prepares a new graph for each start, so an idle player only has to forget the
    // outdated source.
    player.source.reset();
  }
}

void prepare_playback(PlayEditor editor, PlayRange range) {
  const auto active = editor.host.active_index();
  if (!active || !editor.state.player) return;
  const document::DocumentTab& tab = editor.host.tab(*active);
  session::Session session;
  std::shared_ptr<audio::MediaCache> cache;
  if (const auto* file = sound_file_of(tab)) {
    std::tie(session, cache) = document::from_sound_file(file->audio);
  } else {
    session = std::get<session::Session>(tab.document().body);
    cache = editor.host.media_cache(*active);
  }
  // Raising latest_prepare outdates the compiles still under way: after tickets 4 and 5, the
  // result of 4 is dropped even if it arrives last. The ticket has to be filled before the job's
  // lambda moves the session away, because it takes sample_rate from it.
  const PrepareTicket ticket{.serial = ++editor.state.latest_prepare, .range = std::move(range),
                             .tab_id = editor.host.tab_id(*active), .step_id = tab.document_revision,
                             .sample_rate = session.sample_rate};
  // Copied here so that the job does not reach for the player, which may be given up while the job
  // runs.
  const std::uint32_t engine_rate = editor.state.player->engine_rate;
  run_then<std::expected<PreparedGraph, base::AudioError>>(
      editor.services.executor,
      [session = std::move(session), cache = std::move(cache), engine_rate]() mutable {
        return prepare_playback_job(std::move(session), std::move(cache), engine_rate);
      },
      [editor, ticket](std::expected<PreparedGraph, base::AudioError> prepared) {
        on_playback_prepared(editor, ticket, std::move(prepared));
      });
}

void on_playback_prepared(PlayEditor editor, const PrepareTicket& ticket,
                          std::expected<PreparedGraph, base::AudioError> prepared) {
  // Compiles finish in any order: only the latest one counts.
  if (ticket.serial != editor.state.latest_prepare) return;
  const auto active = editor.host.active_index();
  if (!active || editor.host.tab_id(*active) != ticket.tab_id || !editor.state.player) return;
  // Tested before the error, so a failure that belongs to an outdated step neither shows a notice
  // nor abandons a take. The new compile keeps the ticket's range, and with it the requested
  // start.
  if (editor.host.tab(*active).document_revision != ticket.step_id) {
    // Built from a step that is no longer current.
    prepare_playback(editor, ticket.range);
    return;
  }
  if (!prepared) {
    // A take whose session cannot play would never capture: its start failed.
    if (editor.state.take) return abandon_take(editor, prepared.error());
    ORV_LOG_WARN(kLogTarget, "the session could not be prepared for playback: {}", prepared.error().message());
    editor.services.notices.error(l10n::texts<l10n::EditorTexts>().playback_prepare_failed);
    return;
  }
  start_prepared(editor, ticket, std::move(*prepared));
  editor.host.redraw();
}

void play_file_range(PlayEditor editor, std::vector<dsp::RackItem> items) {
  const auto active = editor.host.active_index();
  const document::SoundFile* file = active ? sound_file_of(editor.host.tab(*active)) : nullptr;
  if (!file || !ensure_output_stream(editor.state, editor.services)) return;
  const document::DocumentTab& tab = editor.host.tab(*active);
  const std::uint32_t rate = file->audio->sample_rate;
  const std::uint64_t longest = std::uint64_t{kPreviewSeconds} * rate;
  const std::uint64_t length = document_length(tab);
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  // The cap cuts the selection or the rest of the file: at 44100 Hz longest is 882000 frames, so a
  // selection from 100000 to 2000000 ends at 982000. With no selection and the play position at
  // the end, start equals end and nothing is prepared; the same goes for a file without channels,
  // where both stay 0.
  if (!tab.view.selection_empty()) {
    start = tab.view.start;
    end = std::min(tab.view.end, start + longest);
  } else if (!file->audio->channels.empty()) {
    start = std::min(editor.state.play_position, length);
    end = std::min(start + longest, length);
  }
  if (end <= start) return;
  PreviewRequest request{.samples = file->audio, .view = tab.view,
                         .noise_profile = editor.host.noise_profile(*active), .items = std::move(items),
                         .start = start, .end = end, .engine_rate = editor.state.player->engine_rate};
  const std::uint32_t tab_id = editor.host.tab_id(*active);
  run_then<std::expected<PreparedPreview, base::AudioError>>(
      editor.services.executor, [request = std::move(request)]() mutable { return preview_job(std::move(request)); },
      [editor, tab_id, rate](std::expected<PreparedPreview, base::AudioError> prepared) {
        on_file_playback_prepared(editor, tab_id, rate, std::move(prepared));
      });
}

void on_file_playback_prepared(PlayEditor editor, std::uint32_t tab_id, std::uint32_t sample_rate,
                               std::expected<PreparedPreview, base::AudioError> prepared) {
  if (!editor.state.player) return;
  if (!prepared) {
    editor.services.notices.error(prepared.error().message());
    return;
  }
  Player& player = *editor.state.player;
  // The preview has its own time line, hence the start at 0 and the loop over its whole length
  // below; sample_rate is still the file's, since positions are converted with it.
  PlaySource source{.strips = std::move(prepared->prepared.strips), .step_id = 0, .tab_id = tab_id,
                    .sample_rate = sample_rate, .preview = true};
  // A refused graph or start is dropped: the preview simply does not play.
  if (!player.install_graph(std::move(prepared->prepared.graph), std::move(source))) return;
  (void)player.start_transport(0, FrameSpan{0, prepared->length});
  editor.state.previewing = true;
  editor.state.playing_document = false;
  editor.host.redraw();
}

void seek_to_seconds(PlayEditor editor, double seconds) {
  if (editor.state.take) return;
  const auto active = editor.host.active_index();
  const std::uint32_t rate = active ? editor.host.tab(*active).sample_rate() : kRateWithoutDocument;
  // seconds is an offset from the play position, not a place: at 44100 Hz, -5 from frame 441000
  // gives 220500. Going back beyond the start relies on the saturating conversion to end at 0.
  const std::uint64_t target =
      base::saturating_truncate<std::uint64_t>(seconds * rate + static_cast<double>(editor.state.play_position));
  set_play_position(editor, target, false);
  if (!active) return;
  // set_play_position limits its own copy of the frame, so target has to be limited again for the
  // view.
  const std::uint64_t length = document_length(editor.host.tab(*active));
  scroll_to_show(editor.host, *active, static_cast<double>(std::min(target, length)));
}

void set_play_position(PlayEditor editor, std::uint64_t frame, bool locate) {
  if (editor.state.take) return;
  const auto active = editor.host.active_index();
  frame = std::min(frame, active ? document_length(editor.host.tab(*active)) : 0);
  editor.state.play_position = frame;
  if (editor.state.player && source_is_active_document(editor.state, editor.host)) {
    Player& player = *editor.state.player;
    // Refused commands are dropped: the position is the editor's either way.
    if (engine_playing(editor.state)) {
      (void)player.send_seek(frame);
    } else if (locate) {
      (void)player.send(locate_command(player, frame));
    }
  }
  editor.host.redraw();
}

PlayStart play_range(PlayEditor editor) {
  const auto active = editor.host.active_index();
  if (!active) return {};
  const bool loop = editor.services.settings.preferences().loop_playback;
  const document::DocumentTab& tab = editor.host.tab(*active);
  // A selection in a sound file wins over the play position, and its end goes along only when
  // looping is on.
  if (sound_file_of(tab) && !tab.view.selection_empty()) {
    const FrameSpan selection{tab.view.start, tab.view.end};
    return {selection.first, loop ? std::optional(selection) : std::nullopt};
  }
  const std::uint64_t length = document_length(tab);
  // A position at or past the end starts over at 0. The loop spans the whole document even from a
  // later start: from frame 300 of 1000, the first pass runs from 300 and the next ones from 0.
  const std::uint64_t start = editor.state.play_position < length ? editor.state.play_position : 0;
  return {start, loop && length != 0 ? std::optional(FrameSpan{0, length}) : std::nullopt};
}

// Only the loop of play_range is used, so the running transport is not moved; an empty one
// switches looping off. A stopped transport needs nothing, since start_transport sends the loop
// itself.
void update_loop(PlayEditor editor) {
  if (editor.state.take) return;
  if (!engine_playing(editor.state) || !source_is_active_document(editor.state, editor.host)) return;
  Player& player = *editor.state.player;
  (void)player.send_loop(play_range(editor).loop);
}

}  // namespace sound_app::editor::play
