/*
 * Records the input into a file while the transport runs, then opens the file as a new tab or
 * places it as a clip on a session track. A start plans the take, creates the file and its writer,
 * opens the input, switches on the engine's capture and only then starts the transport. The
 * capture ring links the audio side to the writer, which is why every way of ending a take closes
 * the input before it finishes the recorder. A start that fails once the input or the engine is
 * involved is rolled back and its file deleted.
 */
#include "engine/play/recording.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "base/fill_placeholders.h"
#include "base/log.h"
#include "document/display_file_name.h"
#include "document/session_file/open_session_file.h"
#include "engine/frames.h"
#include "engine/mix_graph.h"
#include "engine/play/active_document.h"
#include "engine/play/log_target.h"
#include "engine/play/output_setup.h"
#include "engine/play/playback_commands.h"
#include "engine/play/take_folder.h"
#include "engine/playback_graph.h"
#include "engine/take_file.h"
#include "engine/take_writer.h"
#include "texts/lookup.h"

namespace sound_app::editor::play {
namespace {

// Also stands in as the document's rate when no tab is active.
constexpr std::uint32_t kSilentInputRate = 48000;
constexpr float kClickVolume = 0.5f;
constexpr std::uint8_t kMaxCountInBars = 2;
// A linear peak of about -45 dB: 20 * log10(0.0056) is -45.04.
constexpr float kQuietPeak = 0.0056f;
constexpr double kQuietLoudness = -50.0;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

bool no_audio_requested() { return std::getenv("SOUND_NO_AUDIO") != nullptr; }

// Where a take goes and where its playback starts.
struct TakePlan {
  TakeTarget target = TakeTarget::NewDocument;
  // Filled only for PunchedTrack, in frames of the session's document.
  FrameSpan punch{};
  std::uint64_t track_id = 0;
  std::uint32_t tab_id = 0;
  std::uint64_t playback_start = 0;
  std::optional<std::filesystem::path> folder;  // none: the private folder of a run without audio
};

// A take's file, writer and capture ring, before the engine takes part.
struct StartedWriter {
  engine::TakeRecorder recorder;
  std::shared_ptr<engine::CaptureRing> capture;
};

// The two device causes have notices of their own and are not logged; any other error is logged
// with its message, because its notice is a general one.
void report_start_failure(PlayEditor editor, const base::AudioError& error) {
  switch (error.kind()) {
    case base::AudioError::Kind::NoDevice:
      editor.services.notices.error(texts().no_microphone);
      return;
    case base::AudioError::Kind::MicrophoneDenied:
      editor.services.notices.error(texts().microphone_denied);
      return;
    default:
      ORV_LOG_WARN(kLogTarget, "recording could not start: {}", error.message());
      editor.services.notices.error(texts().recording_could_not_start);
  }
}

// The selected track wins whatever its kind. A selected id that matches no track falls through to
// the first dialogue track, and without one to the first track of the session.
std::optional<std::uint64_t> recording_track(const session::Session& session, const document::ViewState& view) {
  if (session.tracks.empty()) return std::nullopt;
  if (view.selected_track) {
    for (const session::Track& track : session.tracks) {
      if (track.id == *view.selected_track) return track.id;
    }
  }
  for (const session::Track& track : session.tracks) {
    if (track.kind == session::TrackKind::Dialogue) return track.id;
  }
  return session.tracks.front().id;
}

// The plan for the active document, or none after a notice saying why not.
std::optional<TakePlan> plan_take(PlayEditor editor, bool no_audio) {
  // Left empty in a run without audio, which made_folder later turns into the private folder.
  const auto default_folder = [&]() -> std::optional<std::filesystem::path> {
    if (no_audio) return std::nullopt;
    return user_recordings_folder(editor.host.app_name());
  };
  const auto active = editor.host.active_index();
  // No active tab and a tab that is not a session both give null here, and both lead to a take
  // into a new document.
  const auto* session = active ? std::get_if<session::Session>(&editor.host.tab(*active).document().body) : nullptr;
  if (!session) {
    return TakePlan{.target = TakeTarget::NewDocument, .punch = {}, .track_id = 0, .tab_id = 0,
                    .playback_start = 0, .folder = default_folder()};
  }

  const document::DocumentTab& tab = editor.host.tab(*active);
  const auto track = recording_track(*session, tab.view);
  if (!track) {
    editor.services.notices.plain(texts().add_track_to_record);
    return std::nullopt;
  }
  TakePlan plan{.target = TakeTarget::SessionTrack, .punch = {}, .track_id = *track, .tab_id = editor.host.tab_id(*active),
                .playback_start = editor.state.play_position, .folder = std::nullopt};
  const auto path = editor.host.file_path(*active);
  // The folder beside the session's file comes first, even in a run without audio; the default
  // serves a session without a path or one for which no folder is found.
  plan.folder = path ? recordings_folder_beside(*path) : std::nullopt;
  if (!plan.folder) plan.folder = default_folder();
  if (editor.state.punch) {
    if (tab.view.selection_empty()) {
      editor.services.notices.plain(texts().punch_in_no_selection);
      return std::nullopt;
    }
    plan.target = TakeTarget::PunchedTrack;
    plan.punch = {tab.view.start, tab.view.end};
    // Playback begins at the tab's pre-roll point for the punch, not at the current play position;
    // the punch itself stays the selection.
    plan.playback_start = tab.preroll_start(plan.punch.first, 0);
  }
  return plan;
}

std::tm local_time(std::chrono::system_clock::time_point at) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  // Writes into the caller's struct, where std::localtime would use one shared by the whole
  // process.
  localtime_r(&seconds, &local);
  return local;
}

[[nodiscard]] std::expected<std::filesystem::path, base::AudioError> made_folder(
    const std::optional<std::filesystem::path>& folder) {
  if (!folder) {
    auto own = private_recordings_folder();
    if (!own) return std::unexpected(base::AudioError(own.error()));
    return *own;
  }
  std::error_code failed;
  // A folder that already exists is not an error, and the error_code overload reports a failure
  // without throwing.
  std::filesystem::create_directories(*folder, failed);
  if (failed) return std::unexpected(base::AudioError(base::IoError::from_errno(failed.value())));
  return *folder;
}

// The writer owns everything it reads: the file, its shares of the ring and the stop flag, and
// the system's clock rather than the editor's, which goes with the editor.
[[nodiscard]] std::expected<StartedWriter, base::AudioError> start_writer(const std::filesystem::path& path,
                                                                          std::uint32_t rate,
                                                                          std::uint16_t channels) {
  auto file = engine::create_take_file(path, rate, channels);
  if (!file) return std::unexpected(base::AudioError(file.error()));
  // Ten seconds over all channels: 48000 Hz in stereo gives 480000 * 2 = 960000 samples. That is
  // how far the writer can fall behind before the ring is full.
  const auto capacity = static_cast<std::size_t>(static_cast<float>(rate) * 10.0f) * channels;
  auto capture = std::make_shared<engine::CaptureRing>(capacity);
  // Shared by the writer's setup and the recorder, so the flag stays valid whichever of the two
  // goes first.
  auto stop = std::make_shared<std::atomic<bool>>(false);
  engine::TakeWriterSetup setup{.file = std::move(*file), .capture = capture, .stop = stop, .clock = nullptr,
                                .data_bytes = 0, .data_size_at = 40, .channels = channels,
                                .format = audio::PcmDepth::Float32, .dither = {}};
  engine::TakeRecorder recorder;
  recorder.path = path;
  // The lambda moves its setup into run_take_writer, which needs `mutable` and makes it good for a
  // single run.
  recorder.writer = engine::start_take_writer(
      [setup = std::move(setup)]() mutable { return run_take_writer(std::move(setup)); });
  recorder.stop = std::move(stop);
  recorder.capture = capture;
  recorder.sample_rate = rate;
  recorder.channels = channels;
  return StartedWriter{std::move(recorder), std::move(capture)};
}

// Stops the input stream, after logging what it left.
void close_input(RecordingTake& take) {
  // The status is reached through the input, so it has to be read before the reset.
  log_input_errors(take);
  take.input.reset();
}

// Takes back what a start that failed had set up: the engine's capture, the
// input, the writer and the file. What the engine refuses here changes nothing.
void undo_start(Player* player, RecordingTake& take) {
  // The player is null when the input could not be opened: the engine has not been told of the
  // take by then.
  if (player) {
    stop_transport(*player);
    // Off is the command with its flag left alone; send_capture_commands sets the flag to 1 for
    // on.
    auto record_off = engine::EngineCommand::of(engine::CommandKind::Record);
    (void)player->send(record_off);
    (void)player->handle().set_capture_target(nullptr);
    if (player->handle().monitor_installed()) (void)player->handle().set_input_monitor(std::nullopt, 0.0f);
  }
  // With the input closed nothing more arrives from it while the recorder finishes.
  close_input(take);
  (void)take.recorder.finish();
  // The file goes last, after the writer is done with it. A failed removal is ignored, as the
  // caller reports the error that stopped the start.
  std::error_code ignored;
  std::filesystem::remove(take.path, ignored);
}

// The ring is handed over before Record is switched on, so the engine has a target once it
// captures. The first refusal ends the sequence with the earlier commands still in force; the
// caller then has to run undo_start.
[[nodiscard]] std::expected<void, base::AudioError> send_capture_commands(
    Player& player, const std::shared_ptr<engine::CaptureRing>& capture,
    std::optional<engine::MonitorSource> monitor) {
  if (auto sent = player.handle().set_capture_target(capture); !sent) return sent;
  auto record_on = engine::EngineCommand::of(engine::CommandKind::Record);
  record_on.flag = 1;
  if (auto sent = player.send(record_on); !sent) return sent;
  if (monitor) return player.handle().set_input_monitor(std::move(monitor), 1.0f);
  return {};
}

// Has to run before the transport starts, because start_transport is what sends the armed
// count-in. A preference of 0 bars arms nothing, and 5 bars are held to 2.
void arm_count_in(Player& player, const PlayPreferences& preferences) {
  if (preferences.count_in == 0) return;
  player.armed_count_in = ArmedCountIn{
      {static_cast<float>(preferences.tempo), kClickVolume, preferences.beats_per_bar},
      std::min(preferences.count_in, kMaxCountInBars)};
}

// The empty session a take into a new document plays against.
[[nodiscard]] std::expected<void, base::AudioError> start_new_document_transport(
    Player& player, const PlayPreferences& preferences) {
  session::Session empty;
  // At the engine's own rate a document frame and an engine frame are the same, so positions need
  // no conversion.
  empty.sample_rate = player.engine_rate;
  audio::MediaCache cache;
  auto graph = engine::compile_session_graph(empty, cache, player.engine_rate);
  if (!graph) return std::unexpected(graph.error());
  // The strips are read here because the next statement moves the graph into the player.
  PlaySource source{.strips = engine::strip_refs(graph->tracks, empty.buses), .step_id = 0, .tab_id = 0,
                    .sample_rate = player.engine_rate, .preview = true};
  if (auto installed = player.install_graph(engine::playback_graph(std::move(*graph)), std::move(source));
      !installed) {
    return installed;
  }
  arm_count_in(player, preferences);
  return player.start_transport(0, std::nullopt);
}

// Tells whether a tab may give way to the new take. It is asked when the take ends and again once
// the file is decoded, since the tab can change in between.
bool untitled_and_empty(PlayHost& host, std::size_t index) {
  const auto* file = sound_file_of(host.tab(index));
  return file && document_length(host.tab(index)) == 0 && !host.file_path(index);
}

void place_session_take(PlayEditor editor, const RecordingTake& take, const engine::Take& finished) {
  // The tab is found by its id, since its index may have shifted during the take.
  const auto index = editor.host.index_of_tab(take.tab_id);
  if (!index) return;  // the tab was closed: the file stays
  if (editor.host.active_index() != index) editor.host.activate_tab(*index);
  const std::uint32_t rate = editor.host.tab(*index).sample_rate();
  // The engine noted the start in its own frames: 96000 at 48000 Hz become 88200 in a session at
  // 44100. Without a noted start the clip goes to the current play position.
  const std::uint64_t start = finished.start ? engine::to_target_frames(*finished.start, take.engine_rate, rate)
                                             : editor.state.play_position;
  auto media = session::MediaRef::for_file(0, finished.path, std::nullopt);
  // Nothing is placed then, but the recorded file stays on disk.
  if (!media) {
    editor.services.notices.error(texts().recording_could_not_start);
    return;
  }
  media->sample_rate = finished.sample_rate;
  media->channels = finished.channels;
  media->frames = finished.frames;
  // The length converts from the input's rate, unlike the start, because the file holds input
  // frames: 441000 frames at 44100 Hz fill 480000 in a session at 48000.
  editor.host.place_recorded_take(TakePlacement{
      .label = texts().history_record,
      .target = take.target,
      .punch = take.punch,
      .track_id = take.track_id,
      .clip_start = start,
      .clip_length = engine::to_target_frames(finished.frames, take.input_rate, rate),
      .media = std::move(*media),
      .clip_name = document::path_file_name(finished.path)});
  editor.services.settings.mark_lesson_step("record");
  // No loudness was measured for this take, so the 0.0 is ignored and the peak alone decides.
  warn_if_quiet_input(editor, false, take.peak, 0.0);
}

void open_new_document_take(PlayEditor editor, const RecordingTake& take, TakeOpening opening) {
  const auto active = editor.host.active_index();
  // Holds copies of all that on_take_recorded needs, so it can outlive the take. The marker is 255
  // when no tab is active.
  TakeDecodeContext context{.path = take.path, .peak = take.peak, .replaced_tab = std::nullopt,
                            .origin_marker = active ? editor.host.origin_marker(*active) : std::uint8_t{255}};
  // Kept as an id, because tabs can open, close or move before the decoded file comes back.
  if (active && untitled_and_empty(editor.host, *active)) context.replaced_tab = editor.host.tab_id(*active);
  // Decodes on the calling thread, so the tab is open, or the error shown, before this returns.
  if (opening == TakeOpening::AtOnce) return on_take_recorded(editor, context, take_decode_job(take.path));
  // Both lambdas own their data: the take is a local of finish_take and is gone once that returns.
  run_then<std::expected<DecodedTake, audio::OpenError>>(
      editor.services.executor, [path = take.path] { return take_decode_job(path); },
      [editor, context](std::expected<DecodedTake, audio::OpenError> decoded) {
        on_take_recorded(editor, context, std::move(decoded));
      });
}

}  // namespace

void record(PlayEditor editor) {
  PlayState& state = editor.state;
  // The same call starts and stops: with a take running it only finishes that one.
  if (state.take) {
    finish_take(editor);
    return;
  }
  if (!ensure_output_stream(state, editor.services)) return;
  state.previewing = false;
  state.playing_document = false;
  const PlayPreferences preferences = editor.services.settings.preferences();
  const auto input_id = editor.services.settings.audio_device_choices(preferences.input, engine::Direction::Input);
  const bool no_audio = no_audio_requested();
  const auto plan = plan_take(editor, no_audio);
  // Nothing has been created for the take yet, so there is nothing to undo.
  if (!plan) return;

  const auto active = editor.host.active_index();
  const std::uint32_t document_rate = active ? editor.host.tab(*active).sample_rate() : kSilentInputRate;
  const engine::StreamRequest request{.device_id = input_id, .rate = std::nullopt, .buffer_frames = std::nullopt};
  std::uint32_t input_rate = kSilentInputRate;
  std::uint16_t channels = 1;
  std::uint16_t device_channels = 1;
  if (!no_audio) {
    auto probe = engine::probe_input_device(editor.services.devices, request);
    if (!probe) return report_start_failure(editor, probe.error());
    input_rate = probe->sample_rate;
    device_channels = probe->channels;
    // A device with 8 channels is recorded in stereo and one with a single channel in mono. The
    // device's own count is kept for CaptureInput, which is given both.
    channels = probe->channels >= 2 ? 2 : 1;
  }
  Player& player = *state.player;
  // Monitoring needs the input at the engine's rate: with 44100 in and 48000 in the engine the
  // take is recorded but not heard, and the user is told so once it has started.
  const bool monitored = preferences.monitor && input_rate == player.engine_rate;
  state.unmonitored_take = preferences.monitor && !monitored;

  auto folder = made_folder(plan->folder);
  if (!folder) return report_start_failure(editor, folder.error());
  const auto path = free_take_path(*folder, local_time(editor.services.clock.wall_now()));
  std::pair<engine::SampleRingWriter, engine::SampleRingReader> monitor_ring;
  if (monitored) monitor_ring = engine::make_sample_ring(input_rate);
  // The writer runs before the input opens, so the ring already has a reader when samples arrive.
  // Failures after this point have to go through undo_start, or the writer and its file would be
  // left behind.
  auto writer = start_writer(path, input_rate, channels);
  if (!writer) return report_start_failure(editor, writer.error());

  RecordingTake take{.target = plan->target, .punch = plan->punch, .track_id = plan->track_id,
                     .tab_id = plan->tab_id, .recorder = std::move(writer->recorder), .capture = writer->capture,
                     .path = path, .envelope = {}, .created = editor.services.clock.monotonic_now(),
                     .capture_start = std::nullopt, .silent_clock = std::nullopt, .silent_input = std::nullopt,
                     .input = std::nullopt, .input_rate = input_rate, .engine_rate = player.engine_rate,
                     .peak = 0.0f};
  if (no_audio) {
    // Without a device the take carries its own start time and a CaptureInput with one channel on
    // each side and an empty monitor writer.
    take.silent_clock = editor.services.clock.monotonic_now();
    take.silent_input.emplace(take.capture, engine::SampleRingWriter{}, 1, 1);
  } else {
    // Opened with the same request as the probe, whose rate and channel count the file was created
    // with.
    auto input = engine::open_input_stream(
        editor.services.devices, request,
        engine::CaptureInput(take.capture, std::move(monitor_ring.first), device_channels, channels));
    if (!input) {
      undo_start(nullptr, take);
      return report_start_failure(editor, input.error());
    }
    take.input = std::move(*input);
  }
  std::optional<engine::MonitorSource> monitor;
  // The engine gets the reading end of the monitor ring; the writing end went into the input
  // above.
  if (monitored) monitor = engine::MonitorSource{monitor_ring.second.ring(), monitor_ring.second.cursor()};
  if (auto sent = send_capture_commands(player, take.capture, std::move(monitor)); !sent) {
    undo_start(&player, take);
    return report_start_failure(editor, sent.error());
  }
  // From here on the take lives in the state, where abandon_take looks for it, and the local one
  // has been moved from. It has to be stored before the transport starts, so that a failed start
  // can be rolled back.
  state.take = std::move(take);

  if (plan->target == TakeTarget::NewDocument) {
    if (auto started = start_new_document_transport(player, preferences); !started) {
      return abandon_take(editor, started.error());
    }
  } else {
    // A plain track take sends none, which clears a punch left in the player.
    const std::optional<FrameSpan> punch =
        plan->target == TakeTarget::PunchedTrack ? std::optional(plan->punch) : std::nullopt;
    if (auto punched = player.set_punch(punch, document_rate); !punched) {
      ORV_LOG_WARN(kLogTarget, "the punch span could not be set: {}", punched.error().message());
      return abandon_take(editor, punched.error());
    }
    arm_count_in(player, preferences);
    prepare_playback(editor, PlayStart{plan->playback_start, std::nullopt});
  }
  if (state.unmonitored_take) editor.services.notices.plain(texts().monitor_off_rate_mismatch);
  editor.host.redraw();
}

void finish_take(PlayEditor editor, TakeOpening opening) {
  // Emptying the state first means that a second call finds no take and returns at once.
  std::optional<RecordingTake> taken = std::exchange(editor.state.take, std::nullopt);
  if (!taken) return;
  RecordingTake& take = *taken;
  if (editor.state.player) {
    // Each refusal is dropped: the take is finished whatever the engine does.
    Player& player = *editor.state.player;
    // The engine lets go of the capture before the input closes and the recorder finishes, so the
    // writer's last drain of the ring finds all that was captured.
    stop_transport(player);
    player.source.reset();
    (void)player.send(engine::EngineCommand::of(engine::CommandKind::Record));
    (void)player.handle().set_capture_target(nullptr);
    (void)player.handle().set_input_monitor(std::nullopt, 0.0f);
    (void)player.set_punch(std::nullopt, player.engine_rate);
  }
  editor.state.input_level = {0.0f, 0.0f};
  close_input(take);
  auto finished = take.recorder.finish();
  // The file is neither opened nor removed here, so whatever reached the disk stays there.
  if (!finished) {
    ORV_LOG_WARN(kLogTarget, "the take could not be finished: {}", finished.error().message());
    editor.services.notices.error(texts().recording_could_not_start);
    return;
  }
  // A take that ended early is still opened or placed below with the frames it has.
  if (finished->end != engine::TakeEnd::Finished) editor.services.notices.plain(texts().recording_stopped_early);
  if (take.target == TakeTarget::NewDocument) {
    open_new_document_take(editor, take, opening);
  } else if (finished->frames > 0) {
    // Only a session take is checked for length: with no frames its file is deleted and a notice
    // shown, while a new document's file goes on to be decoded.
    place_session_take(editor, take, *finished);
  } else {
    std::error_code ignored;
    std::filesystem::remove(take.path, ignored);
    editor.services.notices.plain(texts().nothing_recorded);
  }
  editor.host.redraw();
}

void log_input_errors(const RecordingTake& take) {
  // A take without a device has no input, and an input may come without a status.
  if (take.input && take.input->status) take.input->status->take_pending_log();
}

void close_take_at_teardown(PlayState& state) {
  // In finish_take's order: the engine stops capturing (its stream goes with the player), the
  // input stops, and then the writer drains the ring and closes the file.
  state.player.reset();
  // There is no editor to notify here, so a failure is only logged, and the file stays on disk
  // without being opened or placed.
  if (state.take) {
    close_input(*state.take);
    if (auto finished = state.take->recorder.finish(); !finished) {
      ORV_LOG_WARN(kLogTarget, "the take could not be finished: {}", finished.error().message());
    }
    state.take.reset();
  }
}

void on_take_recorded(PlayEditor editor, const TakeDecodeContext& context,
                      std::expected<DecodedTake, audio::OpenError> decoded) {
  // A file that cannot be decoded leaves the empty tab open and stays on disk.
  if (!decoded) {
    editor.services.notices.error(editor.host.open_error_message(decoded.error()));
    return;
  }
  // Only the tab that was empty when the take ended, if it still is.
  if (context.replaced_tab) {
    const auto index = editor.host.index_of_tab(*context.replaced_tab);
    if (index && untitled_and_empty(editor.host, *index)) editor.host.remove_tab(*index);
  }
  document::DocumentTab opened = document::from_decoded(std::move(decoded->file), context.path);
  // The same sample format the writer used, so saving the take again does not reduce its depth.
  opened.save_format = document::SaveFormat{audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Float32}}};
  editor.host.open_tab(std::move(opened), context.origin_marker);
  editor.services.settings.mark_lesson_step("record");
  // One notice at most: the warning about a quiet input takes the place of the saved message.
  if (!warn_if_quiet_input(editor, decoded->measured, context.peak, decoded->loudness)) {
    const std::string name = document::path_file_name(context.path);
    editor.services.notices.plain(ui::fill_placeholders(texts().recording_saved, {{"name", name}}));
  }
}

void abandon_take(PlayEditor editor, const base::AudioError& error) {
  // Works without a take too: the source is still dropped and the error reported. The rollback
  // needs the take's input and recorder, so it comes before the reset.
  if (editor.state.take) {
    undo_start(editor.state.player ? &*editor.state.player : nullptr, *editor.state.take);
    editor.state.take.reset();
  }
  if (editor.state.player) editor.state.player->source.reset();
  report_start_failure(editor, error);
}

// Either sign is enough. A peak of 0.004 is quiet at any loudness, and a peak of 0.5 is quiet when
// the measured loudness is -55; without a measurement only the peak counts.
bool warn_if_quiet_input(PlayEditor editor, bool measured, float peak, double loudness) {
  const bool quiet = peak < kQuietPeak || (measured && loudness < kQuietLoudness);
  if (quiet) {
    PlaySettings& settings = editor.services.settings;
    // The action keeps a reference to the settings, so they have to outlive the notice.
    editor.services.notices.plain_with_action(texts().microphone_quiet, texts().open_settings,
                                              [&settings] { settings.show_settings("Audio"); });
  }
  return quiet;
}

}  // namespace sound_app::editor::play
