#include "app/ReplayPlayer.h"

#include "platform/input/Input.h"

namespace paddock {

ReplayPlayer::ReplayPlayer(ReplayFile file)
    : file_(std::move(file)),
      touch_(file_.touchNames),
      clicks_(std::make_unique<ClickedButtons>(file_.clickNames)) {
    total_ = file_.FrameCount();
    // The recording machine's devices, for the control set chosen before the first frame.
    if (file_.startDevices) Input::SetDevices(*ReplayFile::DevicesOf(*file_.startDevices));
}

ReplayPlayer::~ReplayPlayer() {
    Input::EndReplay();
}

float ReplayPlayer::NextDelta() const {
    if (run_ < file_.runs.size()) return file_.runs[run_].frame.deltaTime;
    return file_.runs.empty() ? 1.0f / 60.0f : file_.runs.back().frame.deltaTime;
}

void ReplayPlayer::Diverge(const std::string& why) {
    if (divergence_.empty()) divergence_ = why;
}

void ReplayPlayer::BeginFrame(Scene& scene) {
    while (check_ < file_.checks.size() && file_.checks[check_].frame < played_) ++check_;
    // A replay saved in the window is checked at its end after that frame (EndFrame): the
    // frames after it run on without a recording.
    const bool endChecksLater = file_.settings.endsWhereSaved && played_ >= total_;
    if (!endChecksLater && check_ < file_.checks.size() && file_.checks[check_].frame == played_) {
        if (file_.checks[check_].hash != digest_.value()) {
            Diverge("the racers stood otherwise than recorded by frame " + std::to_string(played_));
        }
        ++check_;
    }
    if (run_ < file_.runs.size()) {
        const ReplayFile::Frame& f = file_.runs[run_].frame;
        Input::SetReplayed(file_.Replayed(f), f.kind, f.acceleration);
        // Over whatever a finger on the window pressed this frame, as the axes are.
        if (file_.startDevices) {
            touch_.Hold(scene, f.touch);
            Input::SetDevices(*ReplayFile::DevicesOf(f.devices));
        }
        // Last: a click may end the race or load another scene.
        if (!f.clicks.empty()) clicks_->Click(f.clicks);
        if (++inRun_ >= file_.runs[run_].count) {
            ++run_;
            inRun_ = 0;
        }
    } else {
        // The race runs on past its recording: the hands are off the controls from here.
        std::vector<Input::ReplayedAxis> rest;
        for (const std::string& name : file_.axisNames) rest.push_back({name});
        Input::SetReplayed(std::move(rest), InputKind::None, {});
        if (file_.startDevices) touch_.Hold(scene, 0);
        if (!file_.settings.endsWhereSaved)
            Diverge("the race ran on past the recording's " + std::to_string(total_) + " frames");
    }
    ++played_;
}

void ReplayPlayer::FixedStep(Scene& scene, float) {
    digest_.Step(scene);
}

void ReplayPlayer::EndFrame(Scene&) {
    if (file_.settings.endsWhereSaved && played_ == total_) CompareEnd();
}

void ReplayPlayer::CompareEnd() {
    if (endCompared_) return;
    endCompared_ = true;
    if (!file_.checks.empty() && file_.checks.back().frame == total_ &&
        file_.checks.back().hash != digest_.value()) {
        Diverge("the racers stood otherwise than recorded at the end");
    }
}

bool ReplayPlayer::Finish() {
    if (played_ < total_) {
        Diverge("the race was over after " + std::to_string(played_) + " of the recording's " +
                std::to_string(total_) + " frames");
    } else if (played_ == total_) {
        CompareEnd();
    }
    Input::EndReplay();
    return !diverged();
}

}  // namespace paddock
