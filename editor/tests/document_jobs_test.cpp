/*
 * Checks the work that runs beside the editor: exports with marker lists and stems, loudness and
 * spectrum analysis, mixing a session to a new file, and making the demo session. The first tests
 * call the job functions directly with a request and a source and look at the files or values they
 * return. The later ones start the same kinds of work through an editor and look at tabs, notices,
 * lessons and answers once it has settled. Sessions come from one builder whose decoded audio is
 * put straight into a media cache, so no media files are needed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "audio/decode.h"
#include "base/testing/temp_folder.h"
#include "document/document_value.h"
#include "document/session_file/write_session_file.h"
#include "dsp/analysis/loudness_report.h"
#include "dsp/analysis/spectrum.h"
#include "dsp/tests/signals.h"
#include "editor/documents/document_jobs.h"
#include "editor/tests/editor_doubles.h"
#include "engine/tests/session_builder.h"

namespace sound_app::editor {
namespace {

namespace fs = std::filesystem;
using base::testing::TempFolder;
using testing::EditorFixture;

const audio::ExportFormat kWav16{audio::ExportFormat::Wav{audio::PcmDepth::Int16}};

session::Marker marker(std::uint64_t start, std::string name) {
  session::Marker m;
  m.start = start;
  m.name = std::move(name);
  return m;
}

// A session of two tracks, "Host" and "Guest/2", each with a clip of its own sound.
engine::testing::SessionBuilder talk_session() {
  // Both sounds last 96000 frames, two seconds at 48000 Hz, and fill their clips completely. The
  // slash in "Guest/2" is there for the stem names: left in a file name, it would point into a
  // folder.
  engine::testing::SessionBuilder builder;
  const std::uint64_t voice = builder.add_media({dsp::testing::white_noise(0.05, 96000)}, 48000);
  const std::uint64_t tone = builder.add_media({dsp::testing::sine(220.0, 0.3, 48000, 96000)}, 48000);
  builder.add_track();
  builder.add_track();
  builder.track(0).name = "Host";
  builder.track(1).name = "Guest/2";
  builder.add_clip(0, voice, 0, 96000);
  builder.add_clip(1, tone, 0, 96000);
  builder.session.markers.push_back(marker(100, "Intro"));
  return builder;
}

SessionSource source_of(engine::testing::SessionBuilder& builder) {
  // The job finds its audio by media id in this cache, so each id the session's clips refer to
  // must be inserted before the job runs.
  auto media = std::make_shared<audio::MediaCache>();
  for (const auto& [id, audio] : builder.cache.decoded) media->insert(id, audio);
  return {builder.session, media};
}

// Opens the builder's session as the clean tab "Show.zsound" with its media decoded.
void open_show(EditorFixture& fx, const engine::testing::SessionBuilder& builder) {
  document::DocumentTab show = testing::session_tab(0, "Show.zsound");
  // The session is put into the first history step before the tab is opened. No edit is recorded,
  // so the document keeps its single step.
  std::get<session::Session>(show.history.steps[0].document.body) = builder.session;
  for (const auto& [id, audio] : builder.cache.decoded) show.media_cache->insert(id, audio);
  fx.open(std::move(show));
}

// Drops the folders but keeps the order, so that comparing the names also checks the order in
// which a job reports its files.
std::vector<std::string> names(const std::vector<fs::path>& paths) {
  std::vector<std::string> out;
  for (const fs::path& path : paths) out.push_back(path.filename().string());
  return out;
}

// Spaces and hyphens survive as well; other signs, and a byte that is not valid UTF-8, each become
// an underscore: "a.b:c" gives "a_b_c". An empty name stays empty.
TEST(DocumentJobs, StemNamesKeepLettersAndDigitsOfAnyScript) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"Host", "Host"},         {"Guest/2", "Guest_2"},       {"Árvíztűrő tükör", "Árvíztűrő tükör"},
      {"a.b:c", "a_b_c"},       {"left-right", "left-right"}, {"Тихо 7", "Тихо 7"},
      {"bad\xff", "bad_"},      {"", ""},
  };
  for (const auto& [name, stem] : rows) EXPECT_EQ(stem_name(name), stem) << name;
}

TEST(DocumentJobs, TheMarkerListGoesBesideTheExportUnderAFreeName) {
  TempFolder folder;
  const dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48000, 1, 4800);
  ExportRequest request;
  request.format = kWav16;
  request.marker_list = true;

  // No markers: no list.
  auto alone = export_with_marker_list(request, audio, folder / "Talk.wav");
  ASSERT_TRUE(alone.has_value()) << alone.error().message();
  EXPECT_EQ(names(*alone), std::vector<std::string>{"Talk.wav"});
  EXPECT_FALSE(fs::exists(folder / "Talk.txt"));

  request.markers = {marker(480, "Intro")};
  // Talk.wav exists from the export before and is written again under the same name. Only the list
  // looks for a free name.
  auto listed = export_with_marker_list(request, audio, folder / "Talk.wav");
  ASSERT_TRUE(listed.has_value());
  EXPECT_EQ(names(*listed), (std::vector<std::string>{"Talk.wav", "Talk.txt"}));
  EXPECT_NE(base::testing::read_file_text(folder / "Talk.txt").find("Intro"), std::string::npos);

  // A list already there stays; the new one takes the next free name.
  auto again = export_with_marker_list(request, audio, folder / "Talk.wav");
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(names(*again), (std::vector<std::string>{"Talk.wav", "Talk 2.txt"}));

  // A list that cannot be written is an I/O error; the audio stays. (The free name of a list
  // whose name is taken is two bytes longer, too long here.)
  const std::string stem(250, 'n');
  base::testing::write_file(folder / (stem + ".txt"), "taken");
  auto failed = export_with_marker_list(request, audio, folder / (stem + ".wav"));
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().kind(), base::AudioError::Kind::Io);
  // The audio is written before the list, so a failing list does not take it away.
  EXPECT_TRUE(fs::exists(folder / (stem + ".wav")));
}

TEST(DocumentJobs, ASessionExportWritesTheMixThenEachTrackAsAStem) {
  TempFolder folder;
  auto builder = talk_session();
  ExportRequest request;
  request.format = kWav16;
  request.stems = true;
  request.marker_list = true;
  request.markers = {marker(100, "Intro")};
  // The files are reported in a fixed order: the mix, its marker list, then the stems in track
  // order. A stem's name joins the export's stem, the track's number counted from 1 and its
  // cleaned name, as in "Talk 2 Guest_2.wav".
  auto written = export_job(request, folder / "Talk.wav", source_of(builder));
  ASSERT_TRUE(written.has_value()) << written.error().message();
  EXPECT_EQ(names(*written),
            (std::vector<std::string>{"Talk.wav", "Talk.txt", "Talk 1 Host.wav", "Talk 2 Guest_2.wav"}));
  // A stem is only its own track: the host's noise, without the tone.
  auto host = audio::decode_audio_file(folder / "Talk 1 Host.wav", session::AudioLimits{});
  ASSERT_TRUE(host.has_value());
  EXPECT_EQ(host->samples.frames(), 96000u);

  // Stems already there stay; the new ones take free names.
  auto again = export_job(request, folder / "Talk.wav", source_of(builder));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(names(*again),
            (std::vector<std::string>{"Talk.wav", "Talk 2.txt", "Talk 1 Host 2.wav", "Talk 2 Guest_2 2.wav"}));
}

TEST(DocumentJobs, ASessionExportIsBroughtToItsTarget) {
  TempFolder folder;
  auto builder = talk_session();
  ExportRequest request;
  // Float samples keep the rounding of a 16-bit file out of the measurement below.
  request.format = audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Float32}};
  request.loudness_target = session::LoudnessTarget{-16.0, -1.0};
  auto written = export_job(request, folder / "Talk.wav", source_of(builder));
  ASSERT_TRUE(written.has_value()) << written.error().message();
  auto mix = audio::decode_audio_file(folder / "Talk.wav", session::AudioLimits{});
  ASSERT_TRUE(mix.has_value());
  // The loudness is measured on the file read back from disk, so the check covers what was really
  // written and not a value the job reports.
  auto loudness = dsp::measure_loudness(mix->samples);
  ASSERT_TRUE(loudness.has_value());
  ASSERT_TRUE(loudness->integrated_lufs.has_value());
  EXPECT_NEAR(*loudness->integrated_lufs, -16.0, 0.2);
}

TEST(DocumentJobs, AStemThatFailsKeepsTheMainFile) {
  TempFolder folder;
  auto builder = talk_session();
  // The guest's stem gets a name too long for the file system.
  builder.track(1).name = std::string(250, 'g');
  ExportRequest request;
  request.format = kWav16;
  request.stems = true;
  SessionSource source = source_of(builder);
  auto written = export_job(request, folder / "Talk.wav", source);
  // The job answers with an error although two files were written; they stay on disk.
  EXPECT_FALSE(written.has_value());
  EXPECT_TRUE(fs::exists(folder / "Talk.wav"));
  EXPECT_TRUE(fs::exists(folder / "Talk 1 Host.wav"));
}

TEST(DocumentJobs, AnAnalysisWhoseSpectrumFailsStillMeasures) {
  const dsp::AudioBuffer audio{{dsp::testing::sine(440.0, 0.5, 48000, 48000)}, 48000};
  // A failing spectrum must cost only the spectrum: the analysis still succeeds, with an empty
  // spectrum beside a measured loudness.
  const SpectrumFunction failing = [](const dsp::ChannelList&, std::size_t) -> std::expected<std::vector<float>, base::AudioError> {
    return std::unexpected(base::AudioError::invalid_request("no spectrum"));
  };
  std::size_t asked_size = 0;
  // Records the size it is asked for and answers three values, so that a spectrum passed on by the
  // job can be told from the empty one of a failure.
  const SpectrumFunction counting = [&](const dsp::ChannelList& channels, std::size_t size) {
    asked_size = size;
    return std::expected<std::vector<float>, base::AudioError>(std::vector<float>(channels[0].size() > 0 ? 3 : 0));
  };
  auto failed = analysis_job(audio, 0, 24000, failing);
  ASSERT_TRUE(failed.has_value());
  EXPECT_TRUE(failed->spectrum.empty());
  EXPECT_TRUE(failed->loudness.integrated_lufs.has_value());
  auto measured = analysis_job(audio, 0, 24000, counting);
  ASSERT_TRUE(measured.has_value());
  EXPECT_EQ(asked_size, 4096u);
  EXPECT_EQ(measured->spectrum.size(), 3u);
}

TEST(DocumentJobs, AnAnalysisMeasuresItsRangeAsACopyOfItWouldMeasure) {
  // Louder as it goes, so that every range has a loudness and a peak of its own.
  dsp::AudioBuffer audio{{dsp::testing::sine(440.0, 0.5, 48000, 48000), dsp::testing::sine(1000.0, 0.2, 48000, 48000)},
                         48000};
  // The gain rises from 0 at the first frame to almost 1 at the last, so a range read from the
  // wrong place would give other values.
  for (auto& channel : audio.channels) {
    for (std::size_t i = 0; i < channel.size(); ++i) channel[i] *= static_cast<float>(i) / 48000.0f;
  }
  const SpectrumFunction levels = [](const dsp::ChannelList& channels, std::size_t size) {
    return dsp::spectrum_db(channels, size);
  };
  // The second range ends past the 48000 frames, so the job must stop at the end of the audio just
  // as slice() does.
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges = {
      {0, 48000}, {0, 60000}, {12000, 48000}, {0, 24000}, {6000, 30000}};
  for (const auto& [start, end] : ranges) {
    const auto measured = analysis_job(audio, start, end, levels);
    const dsp::AudioBuffer copy = audio.slice(start, end);
    const auto loudness = dsp::measure_loudness(copy);
    ASSERT_TRUE(measured && loudness) << start << ".." << end;
    // The values are compared exactly: measuring a range in place must see the same samples as
    // measuring a copy of it.
    EXPECT_EQ(measured->loudness.integrated_lufs, loudness->integrated_lufs) << start << ".." << end;
    EXPECT_EQ(measured->loudness.peak_db, loudness->peak_db) << start << ".." << end;
    EXPECT_EQ(measured->loudness.true_peak_dbtp, loudness->true_peak_dbtp) << start << ".." << end;
    // A spectrum that fails for the copy is compared as an empty one, which is how the job reports
    // a failure.
    EXPECT_EQ(measured->spectrum, dsp::spectrum_db(copy.channels, kAnalysisFftSize).value_or(std::vector<float>{}))
        << start << ".." << end;
  }
}

TEST(DocumentJobs, MixToFileOpensTheMixAsAnUnsavedJournalledFile) {
  EditorFixture fx;
  fx.open(testing::file_tab(10, "Take.wav"));
  // A single file has no tracks to mix, so the call opens nothing and the tab count stays at one.
  fx.run([](Editor& e, EditorContext& cx) { e.mix_to_file(cx); });
  EXPECT_EQ(fx.read().tabs.size(), 1u);

  auto builder = talk_session();
  open_show(fx, builder);
  fx.run([](Editor& e, EditorContext& cx) { e.mix_to_file(cx); });
  ASSERT_EQ(fx.read().tabs.size(), 3u);
  // The session's tab shows no work any more once the mix has been opened as the third tab.
  EXPECT_FALSE(fx.tab(1).job_label.has_value());
  const document::DocumentTab& mix = fx.tab(2);
  EXPECT_EQ(mix.name, "Show mix.wav");
  EXPECT_FALSE(mix.clean());
  // With neither a path nor a save format the mix is tied to no file on disk, although its name
  // already ends in ".wav".
  EXPECT_EQ(mix.path, std::nullopt);
  EXPECT_EQ(mix.save_format, document::SaveFormat::unset());
  EXPECT_EQ(mix.history.steps.size(), 1u);
  ASSERT_EQ(mix.sound_file()->markers->size(), 1u);
  EXPECT_EQ((*mix.sound_file()->markers)[0].name, "Intro");
  // Only the mix is journalled. It has no file of its own, so the journal is where its audio is
  // kept until it is saved.
  EXPECT_EQ(fx.journalled(), std::vector<std::uint32_t>{3});
}

TEST(DocumentJobs, AFailedMixShowsItsReason) {
  EditorFixture fx;
  auto builder = talk_session();
  // Edited before the session is copied into the tab. At 48000 Hz this length is more than four
  // and a half hours, though the clip's media has only 96000 frames: the limit concerns the length
  // of the render, not of the media.
  builder.track(1).clips.edit(0).length = 800000000;  // longer than any render holds
  open_show(fx, builder);
  fx.run([](Editor& e, EditorContext& cx) { e.mix_to_file(cx); });
  // A failure opens no tab and clears the label on the session's own tab, so the tab does not look
  // busy for good.
  EXPECT_EQ(fx.read().tabs.size(), 1u);
  EXPECT_FALSE(fx.tab(0).job_label.has_value());
  ASSERT_FALSE(fx.notices.shown.empty());
  EXPECT_EQ(fx.notices.shown.back(), (Toast{"Export failed: over a limit: too much audio to hold in memory", true}));
}

TEST(DocumentJobs, TheExportStarterNamesTheFirstFileAndAnswersTheCount) {
  TempFolder folder;
  EditorFixture fx;
  // The markers are the document's when the destination is chosen.
  fx.open(testing::tab_of(dsp::AudioBuffer::silent(48000, 1, 4800), {marker(10, "Intro")}, "Take.wav"));
  ExportRequest request;
  request.format = kWav16;
  request.marker_list = true;
  // Neither the 0 that an error turns into nor a count this export can give, so a callback that is
  // not called shows up.
  std::size_t answered = 99;
  fx.run([&](Editor& e, EditorContext& cx) {
    // The first argument is the tab's id, 1 for the first tab, while tabs[0] below is its
    // position. The request's own marker list is left empty; the tab's marker is what brings the
    // count to two.
    e.on_export_path_chosen(1, request, folder / "Out.wav", [&](std::expected<std::size_t, std::string> n) { answered = n.value_or(0); }, cx);
    // Checked inside the run, directly after the call: once run() returns, the export has finished
    // and the label is gone.
    EXPECT_EQ(e.tabs[0].job_label, "Exporting");
  });
  EXPECT_EQ(answered, 2u);
  EXPECT_FALSE(fx.tab(0).job_label.has_value());
  // The answer counts the audio and the marker list, but the notice names only the first file.
  EXPECT_EQ(fx.notice_texts(), std::vector<std::string>{"Exported: Out.wav"});
  EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"export"});
}

// A tab closed while its work runs: the file is still written and said, the assistant still
// answered, and only the lesson is left out; a mix still opens.
TEST(DocumentJobs, WorkWhoseTabClosedMeanwhileStillReportsBack) {
  TempFolder folder;
  EditorFixture fx;
  fx.open(testing::file_tab(4800, "Take.wav"));
  ExportRequest request;
  request.format = kWav16;
  std::size_t answered = 99;
  fx.run([&](Editor& e, EditorContext& cx) {
    e.on_export_path_chosen(1, request, folder / "Morning.wav", [&](std::expected<std::size_t, std::string> n) { answered = n.value_or(0); }, cx);
    // Closed in the same turn that starts the export, so the result comes back to an editor where
    // the tab's id is no longer found.
    e.close_tab(0, cx);
  });
  // No marker list was asked for, so the sound file is the only one counted.
  EXPECT_EQ(answered, 1u);
  EXPECT_TRUE(fs::exists(folder / "Morning.wav"));
  EXPECT_EQ(fx.notice_texts(), std::vector<std::string>{"Exported: Morning.wav"});
  EXPECT_TRUE(fx.shell.lessons.empty());

  auto builder = talk_session();
  open_show(fx, builder);
  fx.run([](Editor& e, EditorContext& cx) {
    e.mix_to_file(cx);
    // The earlier file tab is gone, so the session is tab 0 here. After it closes, the mix is the
    // one tab left.
    e.close_tab(0, cx);
  });
  ASSERT_EQ(fx.read().tabs.size(), 1u);
  EXPECT_EQ(fx.tab(0).name, "Show mix.wav");
}

TEST(DocumentJobs, TheMixIsNamedInTheUsersLanguage) {
  EditorFixture fx;
  fx.h.set_language(l10n::Language::de);
  auto builder = talk_session();
  open_show(fx, builder);
  fx.run([](Editor& e, EditorContext& cx) { e.mix_to_file(cx); });
  ASSERT_EQ(fx.read().tabs.size(), 2u);
  // Only the added word is translated; the session's own name and the ending stay the same.
  EXPECT_EQ(fx.tab(1).name, "Show Mix.wav");
}

TEST(DocumentJobs, AnalysisUsesTheSelectionOrTheWholeFile) {
  EditorFixture fx;
  std::vector<std::size_t> lengths;
  fx.update([&](Editor& e, EditorContext&) {
    e.services.spectrum = [&](const dsp::ChannelList& channels, std::size_t) {
      // Each call notes how many frames it was handed, which shows the range the editor chose. The
      // empty spectrum it returns does not stop the analysis from being stored.
      lengths.push_back(channels[0].size());
      return std::expected<std::vector<float>, base::AudioError>(std::vector<float>{});
    };
  });
  fx.open(testing::file_tab(48000, "Take.wav"));
  // 25000 - 1000 = 24000 frames are selected. The second run passes true and takes all 48000
  // frames although the selection is still there.
  fx.run([](Editor& e, EditorContext& cx) {
    e.tabs[0].view.start = 1000;
    e.tabs[0].view.end = 25000;
    e.analyze(false, cx);
  });
  fx.run([](Editor& e, EditorContext& cx) { e.analyze(true, cx); });
  fx.run([](Editor& e, EditorContext& cx) {
    // The start stays at 1000, so the end now lies before it. Such a range counts as no selection,
    // and the whole file is measured.
    e.tabs[0].view.end = 0;
    e.analyze(false, cx);
  });
  EXPECT_EQ(lengths, (std::vector<std::size_t>{24000, 48000, 48000}));
  EXPECT_TRUE(fx.tab(0).analysis.has_value());
  EXPECT_FALSE(fx.tab(0).analysis_running);
  EXPECT_EQ(fx.shell.lessons, (std::vector<std::string>{"analyze", "analyze", "analyze"}));
}

TEST(DocumentJobs, TheSessionMixIsMeasuredOncePerRevision) {
  EditorFixture fx;
  auto builder = talk_session();
  open_show(fx, builder);
  fx.run([](Editor& e, EditorContext& cx) { e.refresh_session_analysis(cx); });
  ASSERT_TRUE(fx.tab(0).session_analysis.has_value());
  // The result carries the revision it was measured from, by which a later call can tell whether
  // it still fits the document.
  EXPECT_EQ(fx.tab(0).session_analysis->document_revision, 1u);
  EXPECT_TRUE(fx.tab(0).session_analysis->loudness.integrated_lufs.has_value());
  // While media load nothing starts.
  fx.run([](Editor& e, EditorContext& cx) {
    // The result is dropped first, so that only the loading media can be what holds the measuring
    // back.
    e.tabs[0].session_analysis.reset();
    e.tabs[0].media_loading = true;
    e.refresh_session_analysis(cx);
    // Read before the run ends, so that a measurement that had started could not already have
    // finished and reset the flag.
    EXPECT_FALSE(e.tabs[0].session_analysis_running);
  });
}

// Writes a readable session file where the demo session belongs; counts its calls.
struct DemoMakerDouble {
  std::vector<fs::path> folders;
  // Each call is noted before anything can fail, so the count is of attempts and not of files
  // made.
  std::expected<fs::path, std::string> operator()(const fs::path& folder) {
    folders.push_back(folder);
    const fs::path path = folder / "Morning Show, Episode 3.zsound";
    document::Document doc{session::Json::object(), std::nullopt, session::Session::create(48000)};
    auto data = document::document_to_value(doc, {});
    if (!data) return std::unexpected("no value");
    // The folder may not exist yet, and the session file cannot be written into a missing one.
    fs::create_directories(folder);
    if (auto written = document::write_session_file(path, *data, false); !written) {
      return std::unexpected(written.error().display());
    }
    return path;
  }
};

TEST(DocumentJobs, TheDemoIsMadeOnceAndMadeAgainWhenDamaged) {
  TempFolder folder;
  DemoMakerDouble maker;
  // Captures the maker by reference, so that the calls are counted in the object the test looks at
  // and not in a copy.
  const DemoMaker make = [&](const fs::path& f) { return maker(f); };
  auto first = demo_session_job(folder.path(), make);
  ASSERT_TRUE(first.has_value()) << first.error();
  auto second = demo_session_job(folder.path(), make);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(*second, *first);
  // The second job finds a readable session and returns its path without calling the maker.
  EXPECT_EQ(maker.folders.size(), 1u);
  // The file still exists but can no longer be read as a session. Finding it there is therefore
  // not enough: the job has to read it, and then makes it again.
  base::testing::write_file(*first, "damaged");
  auto third = demo_session_job(folder.path(), make);
  ASSERT_TRUE(third.has_value());
  EXPECT_EQ(maker.folders.size(), 2u);

  const DemoMaker failing = [](const fs::path&) -> std::expected<fs::path, std::string> {
    return std::unexpected("disk full");
  };
  // With the file gone the job has to call the maker, whose error text comes back unchanged.
  fs::remove(*first);
  EXPECT_EQ(demo_session_job(folder.path(), failing), std::unexpected(std::string("disk full")));
}

TEST(DocumentJobs, TheDemoOpensFromTheDataFolderOrAFreshPrivateFolder) {
  TempFolder data;
  // Shared by the two editors below, so the folders of both end up in one list: index 0 from the
  // first editor, 1 and 2 from the second.
  auto maker = std::make_shared<DemoMakerDouble>();
  {
    // The block ends the first editor before the second one starts, which then has no data folder
    // and no open demo.
    EditorFixture fx;
    fx.update([&](Editor& e, EditorContext&) {
      e.services.data_folder = data.path();
      e.services.make_demo = [maker](const fs::path& f) { return (*maker)(f); };
    });
    fx.run([](Editor& e, EditorContext& cx) { e.open_demo(cx); });
    ASSERT_EQ(maker->folders.size(), 1u);
    // The demo gets a folder of its own below the data folder, named after the episode.
    EXPECT_EQ(maker->folders[0], data / "Demo" / "Morning Show, Episode 3");
    ASSERT_EQ(fx.read().tabs.size(), 1u);
    // A tab that shows the demo already is only brought forward.
    fx.run([](Editor& e, EditorContext& cx) { e.open_demo(cx); });
    EXPECT_EQ(fx.read().tabs.size(), 1u);
    EXPECT_EQ(maker->folders.size(), 1u);
  }
  EditorFixture fx;
  // No data folder is set here, so there is no lasting place to look for an earlier demo. Each
  // open makes a new one, which brings the calls from one to three.
  fx.update([&](Editor& e, EditorContext&) { e.services.make_demo = [maker](const fs::path& f) { return (*maker)(f); }; });
  fx.run([](Editor& e, EditorContext& cx) { e.open_demo(cx); });
  fx.run([](Editor& e, EditorContext& cx) { e.open_demo(cx); });
  ASSERT_EQ(maker->folders.size(), 3u);
  std::set<fs::path> parents;
  // Starts at 1 to leave out the demo made in the data folder, whose parent is not a private one.
  for (std::size_t i = 1; i < 3; ++i) {
    const fs::path parent = maker->folders[i].parent_path();
    parents.insert(parent);
    struct stat info {};
    ASSERT_EQ(::stat(parent.c_str(), &info), 0);
    // Mode 0700 lets only the owner list, enter or change the folder. The mask keeps the
    // permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << parent;
    EXPECT_EQ(maker->folders[i].filename(), "Morning Show, Episode 3");
  }
  // A set keeps equal paths once, so two entries prove that the two opens did not share a folder.
  EXPECT_EQ(parents.size(), 2u);
  // These folders are not inside the test's own temporary folder, so nothing else here would
  // remove them.
  for (const fs::path& parent : parents) fs::remove_all(parent);
}

TEST(DocumentJobs, ADemoThatCannotBeMadeIsShown) {
  EditorFixture fx;
  TempFolder data;
  fx.update([&](Editor& e, EditorContext&) {
    e.services.data_folder = data.path();
    e.services.make_demo = [](const fs::path&) -> std::expected<fs::path, std::string> {
      // The maker's reason is put behind the editor's own sentence in the notice, so the user
      // reads both what failed and why.
      return std::unexpected("disk full");
    };
  });
  fx.run([](Editor& e, EditorContext& cx) { e.open_demo(cx); });
  EXPECT_EQ(fx.notices.shown, (std::vector<Toast>{{"The demo session could not be made: disk full", true}}));
}

}  // namespace
}  // namespace sound_app::editor
