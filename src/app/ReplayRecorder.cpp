#include "app/ReplayRecorder.h"

#include "platform/Time.h"
#include "platform/input/Input.h"

namespace paddock {

ReplayRecorder::ReplayRecorder(ReplayFile header)
    : file_(std::move(header)),
      touch_(TouchButtons::DrivingButtons()),
      clicks_(std::make_unique<ClickedButtons>(ClickedButtons::RaceScreenButtons())) {
    file_.touchNames = TouchButtons::DrivingButtons();
    file_.clickNames = ClickedButtons::RaceScreenButtons();
    // The control set is chosen from them when the race starts, before the first frame's input.
    file_.startDevices = ReplayFile::DeviceBits(Input::devices());
    file_.runs.clear();
    file_.checks.clear();
}

void ReplayRecorder::BeginFrame(Scene& scene) {
    if (frames_ % kCheckEvery == 0) file_.checks.push_back({frames_, digest_.value()});
    file_.SampleInto(scratch_, Time::unscaledDeltaTime());
    // The presses of this frame are in: the input system ran before.
    scratch_.touch = touch_.Held(scene);
    scratch_.devices = ReplayFile::DeviceBits(Input::devices());
    clicks_->TakeClicks(scene, scratch_.clicks);
    file_.Append(scratch_);
    ++frames_;
    sampledDigest_ = digest_.value();
}

void ReplayRecorder::FixedStep(Scene& scene, float) {
    digest_.Step(scene);
}

ReplayFile ReplayRecorder::Finish() const {
    ReplayFile f = file_;
    // The racers as of the last frame recorded: a save asked for early in a frame comes after
    // that frame's fixed steps but before its sample.
    const uint64_t end = frames_ == 0 ? digest_.value() : sampledDigest_;
    if (f.checks.empty() || f.checks.back().frame != frames_) {
        f.checks.push_back({frames_, end});
    } else {
        f.checks.back().hash = end;
    }
    return f;
}

}  // namespace paddock
