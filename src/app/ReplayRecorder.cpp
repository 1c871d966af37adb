#include "app/ReplayRecorder.h"

#include "platform/Time.h"

namespace paddock {

ReplayRecorder::ReplayRecorder(ReplayFile header) : file_(std::move(header)) {
    file_.runs.clear();
    file_.checks.clear();
}

void ReplayRecorder::BeginFrame(Scene&) {
    if (frames_ % kCheckEvery == 0) file_.checks.push_back({frames_, digest_.value()});
    file_.Append(file_.Sample(Time::unscaledDeltaTime()));
    ++frames_;
}

void ReplayRecorder::FixedStep(Scene& scene, float) {
    digest_.Step(scene);
}

ReplayFile ReplayRecorder::Finish() const {
    ReplayFile f = file_;
    if (f.checks.empty() || f.checks.back().frame != frames_) {
        f.checks.push_back({frames_, digest_.value()});
    } else {
        f.checks.back().hash = digest_.value();
    }
    return f;
}

}  // namespace paddock
