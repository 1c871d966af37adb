// A recording samples each frame into a reused frame (SampleInto); it must read what the plain
// Sample reads, bit for bit, for every axis of the table.
#include <gtest/gtest.h>

#include "app/ReplayFile.h"
#include "platform/input/Input.h"

namespace paddock::test {
namespace {

TEST(ReplaySample, TheReusedFrameReadsWhatAFreshSampleReads) {
    Input::SetAxes(Input::DefaultAxes());
    ReplayFile file;
    for (const InputAxis& a : Input::axes()) file.axisNames.push_back(a.name);
    ASSERT_GT(file.axisNames.size(), 4u);
    // Held, pressed, released and at rest, a negative zero among them.
    std::vector<Input::ReplayedAxis> hands;
    for (size_t i = 0; i < file.axisNames.size(); ++i) {
        const float v = i % 4 == 0 ? -0.0f : static_cast<float>(i) / 7.0f - 1.0f;
        hands.push_back({file.axisNames[i], v, -v, i % 2 == 0, i % 3 == 0, i % 5 == 0});
    }
    ReplayFile::Frame reused;
    reused.axes.resize(3);  // a previous frame's storage, of another size
    for (int frame = 0; frame < 2; ++frame) {
        Input::SetReplayed(hands, frame ? InputKind::Touch : InputKind::KeysOrPad,
                           {0.25f, -1, 0.5f * frame});
        const ReplayFile::Frame fresh = file.Sample(0.016f + frame);
        file.SampleInto(reused, 0.016f + frame);
        EXPECT_TRUE(fresh.SameAs(reused)) << "frame " << frame;
        EXPECT_EQ(reused.axes.size(), file.axisNames.size());
        hands[1].value = 0.0f;  // -0 and 0 are told apart: the frames must still match
    }
    Input::EndReplay();
    Input::Reset();
}

}  // namespace
}  // namespace paddock::test
