// The paddock executable's screenshot option: --frames N --screenshot FILE writes the Nth
// frame as a PNG and exits (here after the race screen has faded in); a file that cannot be written
// fails the run with a message.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RenderFixture.h"

namespace paddock::test {
namespace {

int RunPaddock(const std::string& args, std::string& output) {
    // A profile of its own per test: ctest runs the tests side by side.
    std::string profile =
        ArtefactPath(std::string("screenshot-profile-") +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db");
    std::string cmd = std::string("ALSOFT_DRIVERS=null \"") + PADDOCK_EXECUTABLE +
                      "\" --profile \"" + profile + "\" " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) output += buf;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PaddockScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
};

TEST_F(PaddockScreenshot, WritesTheLastFrameAsPng) {
    std::string file = ArtefactPath("paddock_speedway_frame120.png");
    std::filesystem::remove(file);
    std::string out;
    ASSERT_EQ(
        RunPaddock("--headless --scene speedway --frames 120 --screenshot \"" + file + "\"", out),
        0)
        << out;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no PNG at " << file;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    double sum = 0, sq = 0;
    for (int i = 0; i < w * h; ++i) {
        double v = (px[i * 3] + px[i * 3 + 1] + px[i * 3 + 2]) / 765.0;
        sum += v;
        sq += v * v;
    }
    stbi_image_free(px);
    double mean = sum / (w * h);
    EXPECT_GT(std::sqrt(sq / (w * h) - mean * mean), 0.03) << "the screenshot is blank";
}

TEST_F(PaddockScreenshot, AnUnwritableFileFailsTheRun) {
    std::string out;
    int rc = RunPaddock(
        "--headless --scene speedway --frames 2 --screenshot /nonexistent-dir/shot.png", out);
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("Screenshot not saved"), std::string::npos) << out;
}

}  // namespace
}  // namespace paddock::test
