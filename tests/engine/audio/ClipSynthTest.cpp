// Clips built from recipes: the signal is what the recipe says, the same every time, and a
// broken recipe is refused with its file and the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/SineTable.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

namespace paddock::test {
namespace {

using nlohmann::json;

// Parses with the throwing form of json::parse, so the recipe text itself must be valid JSON. A
// refused recipe is reported here but not stopped on: the caller then holds a null clip, so tests
// that want to stop cleanly assert on it before dereferencing.
std::shared_ptr<AudioClip> Build(const std::string& recipe) {
    std::string error;
    auto clip = ClipSynth::Build(json::parse(recipe), "Test", &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// Upward zero crossings per second over samples [from, to).
double Frequency(const AudioClip& c, double from, double to) {
    // The bounds are given in seconds and turned into sample indices here. Whole crossings are
    // counted, so the result moves in steps of 1 / (to - from): a 0.1 s window can tell pitches
    // apart only by 10 Hz, which is why short windows get wider tolerances.
    int a = static_cast<int>(from * c.frequency), b = static_cast<int>(to * c.frequency);
    int crossings = 0;
    // Starts one past the first sample because it looks back by one. A wave that starts at zero
    // and rises is not counted at its start, so 1000 Hz over one second gives about 999. Silence
    // gives none.
    for (int i = a + 1; i < b; ++i) crossings += c.samples[i - 1] < 0 && c.samples[i] >= 0;
    return crossings / (to - from);
}
// Largest absolute sample over the seconds [from, to), or 0 when the range is empty. The indices
// are not checked against the clip, so the range must lie inside it.
float Peak(const AudioClip& c, double from, double to) {
    float p = 0;
    for (int i = static_cast<int>(from * c.frequency); i < static_cast<int>(to * c.frequency);
         ++i) {
        p = std::max(p, std::abs(c.samples[i]));
    }
    return p;
}

// Restores the content root the other tests expect.
class ContentRoot {
  public:
    // The old root is copied in the initialiser, before the body replaces it. The cache is cleared
    // with the switch so that loads under the new root do not depend on what was loaded earlier.
    explicit ContentRoot(const std::string& dir) : saved_(Resources::contentRoot()) {
        Resources::SetContentRoot(dir);
        Resources::ClearCache();
    }
    // Puts the root back on early returns too, since a failed ASSERT leaves the test through this
    // destructor. The cache goes as well, so clips from the temporary root do not outlive it.
    ~ContentRoot() {
        Resources::SetContentRoot(saved_);
        Resources::ClearCache();
    }

  private:
    std::string saved_;
};

TEST(ClipSynth, OscillatorsSweepsAndEnvelopes) {
    auto sine = Build(R"({"sampleRate": 48000, "length": 1,
        "layers": [{"wave": "sine", "frequency": 1000, "gain": 0.5}]})");
    EXPECT_EQ(sine->sampleCount(), 48000);
    EXPECT_FLOAT_EQ(sine->length(), 1);
    EXPECT_NEAR(Frequency(*sine, 0, 1), 1000, 2);
    // At 48000 samples per second a 1000 Hz period is 48 samples, so a quarter period falls on
    // sample 12 and the crest is hit exactly. The peak is then the gain itself.
    EXPECT_NEAR(Peak(*sine, 0, 1), 0.5f, 1e-3);

    auto sweep = Build(R"({"sampleRate": 48000, "length": 1,
        "layers": [{"wave": "square", "frequency": [200, 800], "sweep": "linear"}]})");
    // A linear sweep climbs 600 Hz in the second: the first tenth runs from 200 to 260 and
    // averages 230, the last from 740 to 800 and averages 770.
    EXPECT_NEAR(Frequency(*sweep, 0, 0.1), 230, 15);
    EXPECT_NEAR(Frequency(*sweep, 0.9, 1), 770, 15);

    // Attack 0.1 to full, decay 0.1 to 0.5, hold, release over the last 0.2 s.
    auto adsr = Build(R"({"sampleRate": 48000, "length": 1, "layers": [{"wave": "square",
        "frequency": 500, "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})");
    // A square wave sits at its full level on both halves, so its peak traces the envelope.
    // Halfway up the attack the window ends at 0.055 s, where the level is 0.055 / 0.1 = 0.55.
    EXPECT_NEAR(Peak(*adsr, 0.045, 0.055), 0.55f, 0.02);
    EXPECT_NEAR(Peak(*adsr, 0.098, 0.102), 1.0f, 0.03);
    EXPECT_NEAR(Peak(*adsr, 0.3, 0.7), 0.5f, 1e-3);
    // The release begins at 1 - 0.2 = 0.8 s from the sustain level, so at 0.9 s half of 0.5 is
    // left. At 0.999 s it is down to about 0.0025, under the bound below.
    EXPECT_NEAR(Peak(*adsr, 0.9, 0.91), 0.25f, 0.02);
    EXPECT_LT(Peak(*adsr, 0.999, 1), 0.01f);

    auto mixed = Build(R"({"length": 0.5, "normalize": 0.9, "layers": [
        {"wave": "saw", "frequency": 110, "gain": 3}, {"wave": "noise", "gain": 2}]})");
    // The layer gains of 3 and 2 would take the mix far beyond full scale, so this peak can only
    // come from scaling the finished sum, not from the gains.
    EXPECT_NEAR(Peak(*mixed, 0, 0.5), 0.9f, 1e-4) << "normalised to the asked peak";
}

TEST(ClipSynth, FiltersFollowTheirCutoffFixedOrSwept) {
    // Root mean square over a stretch of seconds, a steadier measure of noise than its peak. It
    // divides by the sample count, so the window must not be empty.
    auto rms = [](const AudioClip& c, double from, double to) {
        double sum = 0;
        int a = static_cast<int>(from * c.frequency), b = static_cast<int>(to * c.frequency);
        for (int i = a; i < b; ++i) sum += static_cast<double>(c.samples[i]) * c.samples[i];
        return std::sqrt(sum / (b - a));
    };
    // Splices one filter into an otherwise fixed recipe, so a difference in level between two of
    // these clips comes from the filter.
    auto noise = [](const std::string& filter) {
        return Build(R"({"length": 1, "layers": [{"wave": "noise", "filters": [)" + filter +
                     "]}]}");
    };
    auto low = noise(R"({"type": "lowpass", "cutoff": 200})");
    auto high = noise(R"({"type": "lowpass", "cutoff": 10000})");
    auto swept = noise(R"({"type": "lowpass", "cutoff": [200, 10000]})");
    auto rumble = noise(R"({"type": "highpass", "cutoff": 10000})");
    ASSERT_TRUE(low && high && swept && rumble);
    EXPECT_LT(rms(*low, 0, 1), 0.5 * rms(*high, 0, 1)) << "a low cutoff lets less through";
    // The cutoff is already rising during this first fifth, so the level may exceed the fixed 200
    // Hz clip by up to half. The 0.7 in the next check likewise allows for the last fifth not
    // being at 10000 Hz throughout.
    EXPECT_LT(rms(*swept, 0, 0.2), 1.5 * rms(*low, 0, 1)) << "a sweep starts at its first";
    EXPECT_GT(rms(*swept, 0.8, 1), 0.7 * rms(*high, 0, 1)) << "and ends at its last";
    EXPECT_GT(rms(*rumble, 0, 1), 0.05) << "a highpass keeps what a lowpass drops";
    EXPECT_LT(rms(*rumble, 0, 1), rms(*high, 0, 1));
}

TEST(ClipSynth, SequencesPlayNotesAndRests) {
    auto seq = Build(R"({"sampleRate": 48000, "layers": [
        {"wave": "sine", "notes": ["A4", "-", "A5:2"], "step": 0.1}]})");
    // The recipe gives no length: one step for A4, one for the rest and two for A5 make 4 × 0.1 =
    // 0.4 s.
    EXPECT_NEAR(seq->length(), 0.4f, 1e-4) << "as long as its steps";
    EXPECT_NEAR(Frequency(*seq, 0, 0.1), 440, 15);
    // Exactly zero, not merely quiet: a rest adds nothing to the mix. The window stays 0.5 ms
    // inside the rest at both ends, clear of the notes beside it.
    EXPECT_EQ(Peak(*seq, 0.1005, 0.1995), 0.0f);
    EXPECT_NEAR(Frequency(*seq, 0.2, 0.4), 880, 10);
}

TEST(ClipSynth, NotesCarryTheirLevelAndDrumsDropInPitch) {
    auto levels = Build(R"({"sampleRate": 48000, "layers": [
        {"wave": "sine", "notes": ["A4", "A4@0.5", "A4:2@0.25"], "step": 0.1}]})");
    EXPECT_NEAR(levels->length(), 0.4f, 1e-4);
    EXPECT_NEAR(Peak(*levels, 0, 0.1), 1.0f, 1e-3);
    EXPECT_NEAR(Peak(*levels, 0.1, 0.2), 0.5f, 1e-3);
    EXPECT_NEAR(Peak(*levels, 0.2, 0.4), 0.25f, 1e-3);

    // Each hit starts four times its pitch and settles on it.
    auto kick =
        Build(R"({"sampleRate": 48000, "layers": [{"wave": "sine", "notes": ["A2:5", "A2:5"],
        "step": 0.1, "pitchDrop": {"ratio": 4, "time": 0.05}}]})");
    // Each hit lasts 5 × 0.1 = 0.5 s, so the second starts at 0.5. Checking both shows that the
    // drop starts afresh with each note and does not run on through the layer.
    for (double hit : {0.0, 0.5}) {
        // In 20 ms the count moves in steps of 50 Hz, so passing 275 takes at least six crossings.
        // A steady 110 Hz would give two or three.
        EXPECT_GT(Frequency(*kick, hit, hit + 0.02), 2.5 * 110) << hit;
        EXPECT_NEAR(Frequency(*kick, hit + 0.3, hit + 0.5), 110, 6) << hit;
    }
}

TEST(ClipSynth, NothingCarriesAnOffset) {
    auto mean = [](const AudioClip& c) {
        double sum = 0;
        for (float v : c.samples) sum += v;
        return sum / c.samples.size();
    };
    // A narrow pulse is centred on zero, as a wide one always was.
    auto pulse = Build(R"({"sampleRate": 48000, "length": 1,
        "layers": [{"wave": "square", "frequency": 100, "duty": 0.2, "gain": 0.5}]})");
    // Swinging between +0.5 and -0.5 with a duty of 0.2 would average 0.5 × 0.2 - 0.5 × 0.8 =
    // -0.3. The clip holds 100 whole periods, so no cut-off period adds an offset of its own.
    EXPECT_NEAR(mean(*pulse), 0, 1e-4);
    // A loop loses what its layers leave over: here a lowpassed pulse of the engine's kind.
    auto loop = Build(R"({"sampleRate": 48000, "length": 0.4, "loop": true, "normalize": 0.8,
        "layers": [{"wave": "square", "frequency": 45, "duty": 0.3, "filters": [{"type": "lowpass", "cutoff": 500}]},
                   {"wave": "sine", "notes": ["A4@0.5", "-"], "step": 0.1}]})");
    // The bound is a hundred times tighter than for the pulse above, because a loop has its
    // remaining mean taken out as a whole.
    EXPECT_NEAR(mean(*loop), 0, 1e-6);
}

TEST(ClipSynth, ThreadsMakeTheSameClipAsOne) {
    // Longer than one render block, with plain layers and notes across block borders and a
    // noise sequence whose generator runs on from note to note.
    const json recipe =
        json::parse(R"({"sampleRate": 32000, "loop": true, "crossfade": 0.5, "layers": [
        {"wave": "saw", "frequency": [50, 400], "filters": [{"type": "lowpass", "cutoff": [300, 3000]}],
         "length": 11, "vibrato": {"rate": 3, "depth": 0.01}},
        {"wave": "noise", "seed": 4, "notes": ["x", "-", "x:3@0.5", "x:7"], "step": 0.37,
         "filters": [{"type": "highpass", "cutoff": 5000}], "envelope": {"attack": 0.001, "decay": 0.1, "sustain": 0}},
        {"wave": "triangle", "notes": ["C4:9", "E4:13", "G4:4"], "step": 0.41, "tremolo": {"rate": 4, "depth": 0.3},
         "envelope": {"attack": 0.2, "decay": 0.5, "sustain": 0.5, "release": 0.3}}]})");
    std::string error;
    auto one = ClipSynth::Build(recipe, "One", &error, 1);
    ASSERT_TRUE(one) << error;
    // Guards the point of the test: should the recipe be shortened to fit few blocks, the thread
    // counts below would no longer exercise the borders. Eleven seconds at 32000 is 352000
    // samples, against 262144 here.
    ASSERT_GT(one->sampleCount(), 4 * 65536);
    for (int threads : {2, 3, 8}) {
        auto many = ClipSynth::Build(recipe, "Many", &error, threads);
        ASSERT_TRUE(many) << error;
        // Compares the samples exactly, with no tolerance. Float sums depend on their order, so
        // the layers must be added in the same order however the work is shared out.
        EXPECT_EQ(many->samples, one->samples) << threads << " threads";
    }
}

TEST(ClipSynth, TheSineTableFollowsTheSine) {
    double worst = 0;
    // Phase is counted in turns, with 0.25 at the crest. The range runs from about -2.5 to 24.7
    // turns, so negative phases and wrapping are covered, and the uneven step lands at many
    // different places within a turn.
    for (int i = -20000; i <= 200000; ++i) {
        const double phase = i * 0.000123456789;
        worst = std::max(worst, std::abs(SineTable::At(phase) - SineTable::Reference(phase)));
    }
    EXPECT_LT(worst, 3e-7);
    EXPECT_EQ(SineTable::At(0), 0.0);
    EXPECT_NEAR(SineTable::At(0.25), 1.0, 1e-12);
}

TEST(ClipSynth, AHeadlessRunLoadsMusicWithoutItsSamples) {
    const std::string music = R"({"music": true, "loop": true, "sampleRate": 8000,
        "layers": [{"wave": "sine", "frequency": 220, "length": 2}]})";
    auto windowed = Build(music);
    ASSERT_TRUE(windowed);
    EXPECT_EQ(windowed->sampleCount(), 16000);
    // The flag is global to the process. The clips are built while it is set and checked only
    // after it is cleared, because a failing ASSERT in between would return and leave later tests
    // headless, with music clips that have no samples.
    Application::SetHeadless(true);
    auto headless = Build(music);
    auto effect = Build(
        R"({"sampleRate": 8000, "layers": [{"wave": "sine", "frequency": 220, "length": 1}]})");
    // Still read as a recipe: a broken one is refused headless too.
    std::string error;
    auto broken = ClipSynth::Build(json::parse(R"({"music": true, "layers": []})"), "Bad", &error);
    Application::SetHeadless(false);
    ASSERT_TRUE(headless && effect);
    // The clip exists and keeps its rate, but is empty. Code that reads samples from a music clip
    // must therefore cope with a count of zero in a headless run.
    EXPECT_EQ(headless->sampleCount(), 0);
    EXPECT_EQ(headless->frequency, 8000);
    EXPECT_EQ(effect->sampleCount(), 8000) << "only music is left out";
    EXPECT_FALSE(broken);
    EXPECT_NE(error.find("layers"), std::string::npos) << error;
    // The shipped pieces must carry the flag themselves, since leaving out the samples depends on
    // the recipe's "music" key and not on its path.
    for (const char* piece : {"MenuMusic", "RaceMusic"}) {
        std::ifstream in(std::string(PADDOCK_CONTENT_DIR) + "/resources/Audio/" + piece + ".json");
        EXPECT_TRUE(json::parse(in, nullptr, false).value("music", false)) << piece;
    }
}

TEST(ClipSynth, TheMusicIsTwoMinutesOrMoreAndNeverRepeatsFourBars) {
    for (const char* piece : {"MenuMusic", "RaceMusic"}) {
        SCOPED_TRACE(piece);
        std::ifstream in(std::string(PADDOCK_CONTENT_DIR) + "/resources/Audio/" + piece + ".json");
        // With exceptions turned off, a missing or malformed file gives a discarded value, which
        // the next line turns into a plain test failure.
        const json recipe = json::parse(in, nullptr, false);
        ASSERT_FALSE(recipe.is_discarded());
        EXPECT_TRUE(recipe.value("loop", false)) << "played round as a whole";
        // Every part laid out on the common step grid: what sounds at each step, the held
        // notes included, joined over the parts.
        const double step = recipe["layers"][0]["step"].get<double>();
        // One string per step, holding the tokens of the layers in their order. Two steps are
        // equal only when the joined tokens are.
        std::vector<std::string> grid;
        for (const json& layer : recipe["layers"]) {
            // Grid indices stand for the same moment in all layers only if the steps are equally
            // long.
            ASSERT_DOUBLE_EQ(layer["step"].get<double>(), step);
            size_t at = 0;
            for (const json& note : layer["notes"]) {
                std::string token = note.get<std::string>();
                int steps = 1;
                if (size_t colon = token.find(':'); colon != std::string::npos) {
                    steps = std::stoi(token.substr(colon + 1));
                    token.erase(colon, token.find('@') == std::string::npos
                                           ? std::string::npos
                                           : token.find('@') - colon);
                }
                // The first step gets the token and the held ones "~", so "A4:2" reads as A4, ~
                // and stays distinct from A4 struck twice. The grid grows to the longest layer; a
                // shorter one adds nothing after its end.
                for (int k = 0; k < steps; ++k, ++at) {
                    if (grid.size() <= at) grid.resize(at + 1);
                    grid[at] += (k == 0 ? token : std::string("~")) + " ";
                }
            }
        }
        EXPECT_GE(grid.size() * step, 120.0);
        // Four bars of sixteenths, from every bar line: no stretch comes back note for note.
        const size_t bar = 16, window = 4 * bar;
        std::vector<std::string> stretches;
        // Stretches overlap, moving on by one bar: bars 1 to 4, then 2 to 5. Adding the window on
        // the left keeps the unsigned sum from wrapping when the grid is shorter than four bars.
        for (size_t from = 0; from + window <= grid.size(); from += bar) {
            std::string s;
            for (size_t i = from; i < from + window; ++i) s += grid[i] + "|";
            stretches.push_back(s);
        }
        for (size_t a = 0; a < stretches.size(); ++a) {
            for (size_t b = a + 1; b < stretches.size(); ++b) {
                EXPECT_NE(stretches[a], stretches[b]) << "bars " << a + 1 << " and " << b + 1;
            }
        }
    }
}

TEST(ClipSynth, GameRecipesBuildTheSameEveryTime) {
    ContentRoot root(PADDOCK_CONTENT_DIR);
    struct Case {
        const char* path;
        float minLength, maxLength;
    };
    const Case cases[] = {
        {"Audio/Button", 0.02f, 0.2f},       {"Audio/countdown", 0.1f, 0.6f},
        {"Audio/start", 0.3f, 1.5f},         {"Audio/checkpoint", 0.2f, 1.0f},
        {"Audio/MenuMusic", 120.0f, 300.0f}, {"Audio/RaceMusic", 120.0f, 300.0f},
        {"Audio/Engine", 0.2f, 2.0f},        {"Audio/Nitro", 0.3f, 2.0f},
        {"Audio/Skid", 0.3f, 2.0f},          {"Audio/Crash1", 0.3f, 1.5f},
        {"Audio/Crash2", 0.3f, 1.5f},
    };
    // Opened before the first load, so a warning or error from any of the recipes fails the check
    // after the loop.
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = Resources::Load<AudioClip>(c.path);
        ASSERT_TRUE(clip);
        EXPECT_EQ("Audio/" + clip->name, c.path);
        EXPECT_EQ(clip->path, c.path);
        EXPECT_GE(clip->length(), c.minLength);
        EXPECT_LE(clip->length(), c.maxLength);
        EXPECT_GT(Peak(*clip, 0, clip->length()), 0.2f) << "audible";
        EXPECT_LE(Peak(*clip, 0, clip->length()), 1.0f);
        // Goes to ClipSynth directly for a second build. Asking Resources again could hand back
        // the cached clip, and comparing that with itself would prove nothing.
        auto again = ClipSynth::Load(c.path);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->samples, clip->samples) << "deterministic";
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST(ClipSynth, LoopsJoinWithoutAClick) {
    ContentRoot root(PADDOCK_CONTENT_DIR);
    for (const char* path :
         {"Audio/Engine", "Audio/Nitro", "Audio/Skid", "Audio/MenuMusic", "Audio/RaceMusic"}) {
        SCOPED_TRACE(path);
        auto clip = Resources::Load<AudioClip>(path);
        ASSERT_TRUE(clip);
        // The jump from the last sample back to the first is no bigger than the clip's own steps.
        const auto& s = clip->samples;
        // The clip sets its own bound: a smooth hum allows only a small jump at the seam, while a
        // noisy clip hides a larger one.
        float largestStep = 0;
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        // front and back need at least one sample, so this relies on the headless flag being off:
        // the two music clips would be empty otherwise.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    }
}

TEST(ClipSynth, MalformedRecipesAreRefusedWithTheReason) {
    struct Case {
        const char* recipe;
        const char* reason;  // part of the message
    };
    // A message begins with the path to the offending key, with list positions counted from 0:
    // "layers/0/notes/0" is the first note of the first layer. The texts are all valid JSON, so
    // the refusal comes from Build and not from the parser.
    const Case cases[] = {
        {R"([1, 2])", "expected an object"},
        {R"({"length": 1})", "layers: missing"},
        {R"({"length": 1, "layers": []})", "layers: expected a list of at least one layer"},
        {R"({"length": 1, "layers": [{"wave": "sine", "frequency": 440}], "lenght": 2})",
         "lenght: unknown key"},
        {R"({"length": 1, "layers": [{"wave": "pulse", "frequency": 440}]})",
         "layers/0/wave: 'pulse' is not"},
        {R"({"length": 1, "layers": [{"wave": "sine"}]})", "layers/0/frequency: missing"},
        {R"({"length": 1, "layers": [{"wave": "sine", "frequency": 30000}]})",
         "layers/0/frequency: expected a number from 1 to 22050"},
        {R"({"length": 1, "layers": [{"wave": "sine", "frequency": "loud"}]})",
         "layers/0/frequency: expected a number"},
        {R"({"length": -1, "layers": [{"wave": "sine", "frequency": 440}]})",
         "length: expected a number from 0 to 600"},
        {R"({"length": 1000, "layers": [{"wave": "noise"}]})",
         "length: expected a number from 0 to 600"},
        {R"({"layers": [{"wave": "sine", "frequency": 440}]})", "length: missing"},
        {R"({"length": 1, "layers": [{"wave": "sine", "frequency": 440, "start": 1.5}]})",
         "layers/0/start: the layer starts after the clip's end"},
        {R"({"layers": [{"wave": "sine", "notes": ["H4"], "step": 0.1}]})",
         "layers/0/notes/0: 'H4' is not a note"},
        {R"({"layers": [{"wave": "sine", "notes": ["A4"]}]})", "layers/0/step: missing"},
        {R"({"layers": [{"wave": "noise", "notes": ["A4"], "step": 0.1}]})",
         "layers/0/notes/0: 'A4': a noise layer's notes"},
        {R"({"length": 1, "layers": [{"wave": "sine", "frequency": 440, "filters": [{"type": "bandpass", "cutoff": 100}]}]})",
         "layers/0/filters/0/type"},
        {R"({"length": 1, "layers": [{"wave": "sine", "frequency": 440, "envelope": {"sustain": 2}}]})",
         "layers/0/envelope/sustain: expected a number from 0 to 1"},
        {R"({"layers": [{"wave": "sine", "notes": ["A4@2"], "step": 0.1}]})",
         "layers/0/notes/0: 'A4@2': the level after '@'"},
        {R"({"layers": [{"wave": "sine", "notes": ["A4:2@"], "step": 0.1}]})",
         "layers/0/notes/0: 'A4:2@': the level after '@'"},
        {R"({"layers": [{"wave": "noise", "notes": ["x@loud"], "step": 0.1}]})",
         "layers/0/notes/0: 'x@loud': the level after '@'"},
        {R"({"layers": [{"wave": "noise", "pitchDrop": {"ratio": 2}, "notes": ["x"], "step": 0.1}]})",
         "layers/0/pitchDrop: a noise layer has no pitch"},
        {R"({"length": 1, "layers": [{"wave": "sine", "frequency": 60, "pitchDrop": {"ratio": 40}}]})",
         "layers/0/pitchDrop/ratio: expected a number from 1 to 16"},
        {R"({"length": 1, "layers": [{"wave": "noise", "filters": [
            {"type": "lowpass", "cutoff": 1}, {"type": "lowpass", "cutoff": 1}, {"type": "lowpass", "cutoff": 1},
            {"type": "lowpass", "cutoff": 1}, {"type": "lowpass", "cutoff": 1}, {"type": "lowpass", "cutoff": 1},
            {"type": "lowpass", "cutoff": 1}, {"type": "lowpass", "cutoff": 1}, {"type": "lowpass", "cutoff": 1}]}]})",
         "layers/0/filters: more than 8 filters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        std::string error;
        EXPECT_FALSE(ClipSynth::Build(json::parse(c.recipe), "Bad", &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ClipSynth, ABrokenRecipeFileIsLoggedWithItsFileAndGivesNoClip) {
    ContentRoot root(AUDIO_FIXTURES);
    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"Audio/Broken", "layers/0/envelope/sustian: unknown key"},
        {"Audio/Truncated", "not valid JSON"},
        {"Audio/Missing", "no such recipe file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh capture per case, so the count below covers this load alone.
        LogCapture log;
        EXPECT_FALSE(Resources::Load<AudioClip>(c.path));
        // One failure gives one entry, not one from each layer of loading. Asserted rather than
        // expected because the lines below index the first entry.
        ASSERT_EQ(log.entries().size(), 1u);
        const std::string& m = log.entries()[0].message;
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
        EXPECT_NE(m.find(std::string("Audio clip '") + c.path + "'"), std::string::npos) << m;
        EXPECT_NE(m.find(Resources::FileFor(c.path, ".json")), std::string::npos) << m;
        EXPECT_NE(m.find(c.reason), std::string::npos) << m;
    }
}

TEST(ClipSynth, ARecipeThatIsAFolderOrNestedTooDeepOrNamedWithANulIsRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time from sharing, and deleting, one another's
    // folder.
    const fs::path dir =
        fs::temp_directory_path() / ("paddock-clips-" + std::to_string(::getpid()));
    // Makes a directory where the recipe file would be, and with it the parent Audio folder that
    // Deep.json is written into next.
    fs::create_directories(dir / "resources/Audio/Folder.json");
    // The brackets balance, so the text is valid JSON and only its depth can be refused. The
    // temporary stream closes at the end of the statement, which puts the file on disk before it
    // is loaded.
    std::ofstream(dir / "resources/Audio/Deep.json")
        << std::string(100000, '[') << std::string(100000, ']');
    {
        ContentRoot root(dir.string());
        struct Case {
            // A std::string and not a C string, because the last path holds a NUL as its sixth
            // character. A const char* would end there and ask for plain "Audio".
            std::string path;
            const char* reason;
        };
        const Case cases[] = {
            {"Audio/Folder", "is a folder, not a file"},
            {"Audio/Deep", "nested deeper than 128 levels"},
            {std::string("Audio\0", 6), "Resource 'Audio?' refused: not a resource path"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.reason);
            LogCapture log;
            EXPECT_FALSE(Resources::Load<AudioClip>(c.path));
            EXPECT_TRUE(log.ContainsSubstring(c.reason));
        }
    }
    // Runs after the inner block has ended, so the content root no longer points at the folder
    // when it is deleted.
    fs::remove_all(dir);
}

}  // namespace
}  // namespace paddock::test
