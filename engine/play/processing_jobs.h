#pragma once

// The bodies of the long edits of a single file. Each runs once on a worker,
// reads only shared inputs and hands back new samples and markers with the
// view of the new step, or the failure's message.

#include <cstdint>
#include <memory>
#include <vector>

#include "document/document.h"
#include "document/edits/file_edits.h"
#include "document/view_state.h"
#include "dsp/offline/offline_op.h"
#include "dsp/rack/rack_item.h"
#include "engine/play/job_result.h"

namespace sound_app::editor::play {

struct OperationRequest {
  document::ViewState view;
  std::vector<document::DocumentOp> steps;
  document::SoundFile file;
};

struct RackRequest {
  document::ViewState view;
  std::vector<dsp::RackItem> items;
  std::shared_ptr<const dsp::NoiseProfile> noise_profile;  // the tab's learned one, if any
  document::SoundFile file;
};

struct SpectralRequest {
  document::ViewState view;
  std::uint32_t mode = 0;  // a spectral edit mode
  float amount_db = 0.0f;
  document::SoundFile file;
};

// The steps over the view's selection and channels.
JobResult run_operation_job(OperationRequest request);
// The switched-on rack items as steps, with the learned noise profile.
JobResult run_rack_job(RackRequest request);
// Lowers or removes the selected time and frequency region (the drawing's
// shape when there is one) of the selected channels.
JobResult spectral_region_job(SpectralRequest request);

}  // namespace sound_app::editor::play
