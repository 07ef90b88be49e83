// The document area's spectrogram of a single file: the tab's cache kept in step with its
// samples, the background jobs of the missing tiles, their results and the view's picture.

#include <utility>

#include "editor/editor.h"
#include "editor/editor_tasks.h"

namespace sound_app::editor {

// Brings the cache in step with the tab before handing it out: another sample buffer or document
// revision empties it here, so neither a request nor a picture uses stale tiles. Null when the tab
// has no sound file.
SpectrogramCache* Editor::spectrogram_cache(const document::DocumentTab& tab) {
  const document::SoundFile* file = tab.sound_file();
  if (!file) return nullptr;
  SpectrogramCache& cache = view_caches[tab.id].spectrogram;
  cache.reset_for(sample_source_identity(file->audio.get()), tab.document_revision, tile_cache.pending_release);
  return &cache;
}

void Editor::request_spectrogram_tiles(const document::DocumentTab& tab, float area_width, EditorContext& cx) {
  SpectrogramCache* cache = spectrogram_cache(tab);
  if (!cache) return;
  // One call starts at most one job of up to 8 tiles. A still view that misses 20 tiles needs
  // three calls, for 8, 8 and 4.
  auto request = cache->request_missing(tab.sound_file()->audio, tab.view.channel_mask,
                                        {tab.view_start, tab.frames_per_pixel, area_width});
  if (!request) return;
  in_background(
      cx, [request = std::move(*request)] { return spectrogram_job(request); },
      [id = tab.id, source = cache->source_identity, generation = cache->document_generation](
          Editor& e, EditorContext& c, std::vector<SpectrogramResult> results) {
        e.store_spectrogram_tiles(id, source, generation, std::move(results), c);
      });
}

void Editor::store_spectrogram_tiles(std::uint32_t tab_id, std::uint64_t source_identity,
                                     std::uint64_t document_generation, std::vector<SpectrogramResult> results,
                                     EditorContext& cx) {
  // A tab closed while the job ran has its results dropped here, before its cache is looked up.
  if (find_tab(tab_id)) {
    view_caches[tab_id].spectrogram.store(source_identity, document_generation, std::move(results));
  }
  cx.notify();
}

TileImage Editor::spectrogram_view_picture(const document::DocumentTab& tab, const SpectrogramView& view) {
  SpectrogramCache* cache = spectrogram_cache(tab);
  if (!cache) return std::nullopt;
  return spectrogram_picture(*cache, view, tab.sample_rate(), tile_cache.pending_release);
}

}  // namespace sound_app::editor
