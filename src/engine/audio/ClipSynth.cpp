#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/audio/SineTable.h"
#include "platform/Application.h"
#include "platform/ContentFile.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

namespace paddock {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMaxSeconds = 600;  // a sound effect, a loop or a piece of music, never an album
constexpr size_t kMaxLayers = 64;
constexpr size_t kMaxNotes = 20000;
constexpr size_t kMaxFilters = 8;
// Samples a render block covers: blocks are made in parallel and added up in order.
constexpr size_t kBlock = 1 << 16;

// A malformed recipe stops the build with the place and the reason.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A view of one object in the recipe plus its path, such as "layers/0/envelope", for error
// messages. It keeps a reference, so the JSON must outlive it; Child and Item return views into
// the same tree.
class Reader {
  public:
    Reader(const nlohmann::json& j, std::string place) : j_(j), place_(std::move(place)) {}

    // An empty key blames the object itself. It throws and never returns, so code after a failed
    // check can rely on the checked value.
    [[noreturn]] void Fail(const std::string& key, const std::string& why) const {
        throw RecipeError((key.empty() ? place_ : Place(key)) + ": " + why);
    }
    std::string Place(const std::string& key) const {
        return place_.empty() ? key : place_ + "/" + key;
    }
    // Unknown keys are errors because a misspelt "gian" would otherwise silently leave the gain at
    // its fallback.
    void Allow(std::initializer_list<const char*> keys) const {
        if (!j_.is_object()) Fail("", std::string("expected an object, found ") + j_.type_name());
        std::set<std::string> known(keys.begin(), keys.end());
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            if (!known.count(it.key())) Fail(it.key(), "unknown key");
        }
    }
    bool Has(const std::string& key) const { return j_.contains(key); }
    const nlohmann::json& At(const std::string& key) const { return j_.at(key); }

    // The fallback is not held to the range: ReadLayer passes -1 for a length limited to 0..60 to
    // mark it as not given.
    double Number(const std::string& key, double fallback, double lo, double hi) const {
        if (!Has(key)) return fallback;
        return Check(key, j_.at(key), lo, hi);
    }
    double Check(const std::string& key, const nlohmann::json& v, double lo, double hi) const {
        if (!v.is_number()) Fail(key, std::string("expected a number, found ") + v.type_name());
        double d = v.get<double>();
        // NaN is neither below lo nor above hi, so the two comparisons alone would let it through.
        if (!std::isfinite(d) || d < lo || d > hi) {
            Fail(key, "expected a number from " + Num(lo) + " to " + Num(hi) + ", found " + Num(d));
        }
        return d;
    }
    /// A value or a sweep [from, to].
    std::pair<double, double> Range(const std::string& key, double lo, double hi) const {
        // The key must exist, so callers test Has first to give their own message. A single number
        // comes back as two equal ends, which the rendering treats as no sweep.
        const nlohmann::json& v = j_.at(key);
        if (v.is_array()) {
            if (v.size() != 2) Fail(key, "expected a number or [from, to]");
            return {Check(key, v[0], lo, hi), Check(key, v[1], lo, hi)};
        }
        double d = Check(key, v, lo, hi);
        return {d, d};
    }
    bool Bool(const std::string& key, bool fallback) const {
        if (!Has(key)) return fallback;
        if (!j_.at(key).is_boolean()) Fail(key, "expected true or false");
        return j_.at(key).get<bool>();
    }
    std::string String(const std::string& key, const std::string& fallback) const {
        if (!Has(key)) return fallback;
        if (!j_.at(key).is_string()) Fail(key, "expected a string");
        return j_.at(key).get<std::string>();
    }
    Reader Child(const std::string& key) const { return Reader(j_.at(key), Place(key)); }
    /// Entry `i` of the list under `key`.
    Reader Item(const std::string& key, size_t i) const {
        return Reader(j_.at(key).at(i), Place(key) + "/" + std::to_string(i));
    }

  private:
    static std::string Num(double d) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", d);
        return buf;
    }
    const nlohmann::json& j_;
    std::string place_;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
    double attack = 0, decay = 0, sustain = 1, release = 0;
    bool shaped = false;
};

struct Filter {
    bool highpass = false;
    std::pair<double, double> cutoff;
};

struct Note {
    double start, length, frequency;
    double velocity = 1;  // the note's level within the layer's gain
};

struct Layer {
    Wave wave = Wave::Sine;
    std::pair<double, double> frequency{440, 440};
    bool exponential = true;
    double start = 0, length = -1, gain = 1, duty = 0.5;
    uint32_t seed = 1;
    Envelope envelope;
    double vibratoRate = 0, vibratoDepth = 0, tremoloRate = 0, tremoloDepth = 0;
    // Each note starts dropRatio times higher and falls to its pitch in about dropTime (drums).
    double dropRatio = 1, dropTime = 0;
    std::vector<Filter> filters;
    std::vector<Note> notes;  // a sequence, when given
    double end() const { return start + length; }
};

// "A4" = 440 Hz; sharps with '#', flats with 'b'.
double NoteFrequency(const std::string& s, const Reader& r, const std::string& key) {
    static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G')
        r.Fail(key, "'" + s + "' is not a note such as A4 or C#5");
    int semitone = offsets[s[0] - 'A'];
    size_t i = 1;
    if (s[i] == '#') {
        ++semitone;
        ++i;
    } else if (s[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one digit must be left, so "C#", "A10" and "A9" are refused. The length test comes
    // first and stops "C#" before its missing digit is looked at.
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '8')
        r.Fail(key, "'" + s + "' is not a note such as A4 or C#5");
    int octave = s[i] - '0';
    // "C#5" gives 12 * 6 + 1 = 73, four semitones above A4 (69), so about 554.4 Hz. A flat may
    // cross the octave: "Cb4" gives 59, the same as B3.
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Envelope ReadEnvelope(const Reader& r) {
    r.Allow({"attack", "decay", "sustain", "release"});
    Envelope e;
    e.shaped = true;
    e.attack = r.Number("attack", 0, 0, kMaxSeconds);
    e.decay = r.Number("decay", 0, 0, kMaxSeconds);
    e.sustain = r.Number("sustain", 1, 0, 1);
    e.release = r.Number("release", 0, 0, kMaxSeconds);
    return e;
}

Layer ReadLayer(const Reader& r, double sampleRate) {
    r.Allow({"wave", "frequency", "sweep", "start", "length", "gain", "duty", "seed", "envelope",
             "vibrato", "tremolo", "pitchDrop", "filters", "notes", "step"});
    Layer l;
    static const std::pair<const char*, Wave> waves[] = {{"sine", Wave::Sine},
                                                         {"square", Wave::Square},
                                                         {"saw", Wave::Saw},
                                                         {"triangle", Wave::Triangle},
                                                         {"noise", Wave::Noise}};
    if (!r.Has("wave")) r.Fail("wave", "missing (sine, square, saw, triangle or noise)");
    std::string wave = r.String("wave", "");
    bool known = false;
    for (auto& [n, w] : waves) {
        if (wave == n) {
            l.wave = w;
            known = true;
        }
    }
    if (!known) r.Fail("wave", "'" + wave + "' is not sine, square, saw, triangle or noise");
    const double nyquist = sampleRate / 2;
    bool tonal = l.wave != Wave::Noise;
    if (r.Has("notes")) {
        if (r.Has("frequency")) r.Fail("frequency", "a layer has either notes or a frequency");
    } else if (tonal) {
        if (!r.Has("frequency")) r.Fail("frequency", "missing");
        l.frequency = r.Range("frequency", 1, nyquist);
    } else if (r.Has("frequency")) {
        r.Fail("frequency", "a noise layer has no frequency");
    }
    std::string sweep = r.String("sweep", "exponential");
    if (sweep != "exponential" && sweep != "linear")
        r.Fail("sweep", "expected \"linear\" or \"exponential\"");
    l.exponential = sweep == "exponential";
    l.start = r.Number("start", 0, 0, kMaxSeconds);
    l.length = r.Number("length", -1, 0, kMaxSeconds);
    if (r.Has("length") && l.length <= 0) r.Fail("length", "must be more than 0");
    l.gain = r.Number("gain", 1, 0, 16);
    l.duty = r.Number("duty", 0.5, 0.01, 0.99);
    l.seed = static_cast<uint32_t>(r.Number("seed", 1, 0, 4294967295.0));
    if (r.Has("envelope")) l.envelope = ReadEnvelope(r.Child("envelope"));
    if (r.Has("vibrato")) {
        Reader v = r.Child("vibrato");
        v.Allow({"rate", "depth"});
        l.vibratoRate = v.Number("rate", 5, 0, 1000);
        l.vibratoDepth = v.Number("depth", 0, 0, 0.99);
    }
    if (r.Has("tremolo")) {
        Reader t = r.Child("tremolo");
        t.Allow({"rate", "depth"});
        l.tremoloRate = t.Number("rate", 5, 0, 1000);
        l.tremoloDepth = t.Number("depth", 0, 0, 1);
    }
    if (r.Has("pitchDrop")) {
        if (!tonal) r.Fail("pitchDrop", "a noise layer has no pitch");
        Reader d = r.Child("pitchDrop");
        d.Allow({"ratio", "time"});
        l.dropRatio = d.Number("ratio", 2, 1, 16);
        l.dropTime = d.Number("time", 0.05, 0.001, 10);
    }
    if (r.Has("filters")) {
        const nlohmann::json& fs = r.At("filters");
        if (!fs.is_array()) r.Fail("filters", "expected a list");
        if (fs.size() > kMaxFilters)
            r.Fail("filters", "more than " + std::to_string(kMaxFilters) + " filters");
        for (size_t i = 0; i < fs.size(); ++i) {
            Reader f = r.Item("filters", i);
            f.Allow({"type", "cutoff"});
            std::string type = f.String("type", "");
            if (type != "lowpass" && type != "highpass")
                f.Fail("type", "expected \"lowpass\" or \"highpass\"");
            if (!f.Has("cutoff")) f.Fail("cutoff", "missing");
            l.filters.push_back({type == "highpass", f.Range("cutoff", 1, nyquist)});
        }
    }
    if (r.Has("step") && !r.Has("notes")) r.Fail("step", "only a layer with notes has a step");
    if (r.Has("notes")) {
        if (r.Has("length")) r.Fail("length", "a sequence is as long as its notes");
        const nlohmann::json& ns = r.At("notes");
        if (!ns.is_array() || ns.empty()) r.Fail("notes", "expected a list of notes");
        if (ns.size() > kMaxNotes)
            r.Fail("notes", "more than " + std::to_string(kMaxNotes) + " notes");
        if (!r.Has("step")) r.Fail("step", "missing (seconds per note)");
        double step = r.Number("step", 0, 0.001, kMaxSeconds);
        double t = l.start;
        for (size_t i = 0; i < ns.size(); ++i) {
            std::string key = "notes/" + std::to_string(i);
            if (!ns[i].is_string()) r.Fail(key, "expected a note name such as \"A4\"");
            std::string s = ns[i].get<std::string>();
            double velocity = 1;
            if (size_t at = s.find('@'); at != std::string::npos) {
                const std::string level = s.substr(at + 1);
                char* end = nullptr;
                velocity = level.empty() ? -1 : std::strtod(level.c_str(), &end);
                if (level.empty() || *end != '\0' || !(velocity > 0 && velocity <= 1)) {
                    r.Fail(key,
                           "'" + s + "': the level after '@' must be a number above 0, at most 1");
                }
                s = s.substr(0, at);
            }
            int steps = 1;
            if (size_t colon = s.find(':'); colon != std::string::npos) {
                std::string count = s.substr(colon + 1);
                if (count.empty() || count.size() > 3 ||
                    !std::all_of(count.begin(), count.end(),
                                 [](unsigned char ch) { return std::isdigit(ch) != 0; }) ||
                    std::stoi(count) < 1) {
                    r.Fail(key, "'" + s + "': the count after ':' must be a whole number of steps");
                }
                steps = std::stoi(count);
                s = s.substr(0, colon);
            }
            double len = step * steps;
            if (!tonal && s != "-") {
                if (s != "x")
                    r.Fail(key, "'" + s +
                                    "': a noise layer's notes are \"x\" (a hit) or \"-\" (a rest)");
                l.notes.push_back({t, len, 0, velocity});
            } else if (s != "-") {
                double f = NoteFrequency(s, r, key);
                if (f >= nyquist) r.Fail(key, "'" + s + "' is above half the sample rate");
                l.notes.push_back({t, len, f, velocity});
            }
            t += len;
        }
        // Rests at the end still count towards the sequence's length.
        if (l.notes.empty()) r.Fail("notes", "only rests");
        l.length = t - l.start;
    }
    return l;
}

// Deterministic white noise, -1..1.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
        if (state == 0) state = 1;
    }
    static Noise Resume(uint32_t state) {
        Noise n(0);
        n.state = state;
        return n;
    }
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

double Oscillate(Wave w, double phase, double duty, Noise& noise) {
    switch (w) {
        case Wave::Sine:
            return SineTable::At(phase);
        case Wave::Square:
            // Centred on zero: a pulse narrower or wider than half a cycle carries an offset
            // otherwise, silent but taking room from the sound when many of them play at once.
            return (phase < duty ? 1.0 : -1.0) - (2 * duty - 1);
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::Triangle:
            return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Wave::Noise:
            return noise.Next();
    }
    return 0;
}

// Here u runs from 0 to 1. Halfway from 200 to 800 Hz the exponential sweep is at 400, an equal
// musical step each way, and the linear one at 500. The exponential form needs both ends above
// zero.
double SweepAt(std::pair<double, double> r, double u, bool exponential) {
    if (r.first == r.second) return r.first;
    if (exponential) return r.first * std::pow(r.second / r.first, u);
    return r.first + (r.second - r.first) * u;
}

// One stretch of sound to add into the clip: a note of a sequence, or a whole plain layer.
struct Job {
    const Layer* layer;
    size_t first;     // first sample in the mix
    size_t count;     // samples rendered: as authored, or on through a loop's crossfade
    size_t authored;  // samples as authored; the sweep spans these
    double length;    // (s) as authored; the envelope's span
    std::pair<double, double> frequency;
    double velocity;
    uint32_t noise;  // the layer's noise generator where this stretch starts
};

// An envelope laid over one note, with the divisions done once.
struct NoteEnvelope {
    bool shaped;
    double attack, decay, sustain, length, releaseStart, releaseLevel;
    double perAttack, perDecay, perRelease;
    NoteEnvelope(const Envelope& e, double noteLength)
        : shaped(e.shaped),
          attack(e.attack),
          decay(e.decay),
          sustain(e.sustain),
          length(noteLength),
          releaseStart(std::max(0.0, noteLength - e.release)),
          releaseLevel(0),
          perAttack(e.attack > 0 ? 1 / e.attack : 0),
          perDecay(e.decay > 0 ? 1 / e.decay : 0),
          perRelease(e.release > 0 ? 1 / e.release : 0) {
        releaseLevel = Hold(releaseStart);
    }
    // Level at `t` seconds into the note.
    double At(double t) const {
        if (!shaped) return 1;
        if (t < releaseStart || perRelease == 0) return Hold(t);
        return releaseLevel * std::max(0.0, (length - t) * perRelease);
    }
    double Hold(double t) const {
        if (t < attack) return t * perAttack;
        t -= attack;
        if (t < decay) return 1 - (1 - sustain) * (t * perDecay);
        return sustain;
    }
};

// Adds `job` into `out`, which starts at the job's first sample. Past its authored length (a
// loop's crossfade) the sweep and the envelope hold. Everything the loop reads is copied into
// locals first: the writes to `out` could otherwise be stores into the layer for all the
// compiler knows, and it would read every setting again for every sample.
void Render(const Job& job, double rate, float* out) {
    const Layer& layer = *job.layer;
    const double invRate = 1 / rate;
    const size_t filters = layer.filters.size();
    std::array<double, kMaxFilters> state{}, fixed{};
    std::array<bool, kMaxFilters> highpass{}, sweeps{};
    auto smoothing = [rate](double fc) { return 1 - std::exp(-kTwoPi * fc / rate); };
    for (size_t k = 0; k < filters; ++k) {
        const Filter& flt = layer.filters[k];
        highpass[k] = flt.highpass;
        sweeps[k] = flt.cutoff.first != flt.cutoff.second;
        // A cutoff that does not sweep gives the same smoothing factor at every sample.
        if (!sweeps[k]) fixed[k] = smoothing(flt.cutoff.first);
    }
    const Wave wave = layer.wave;
    const double duty = layer.duty;
    const std::pair<double, double> frequency = job.frequency;
    const bool swept = frequency.first != frequency.second;
    const bool exponential = layer.exponential;
    const double uScale = job.authored > 1 ? 1.0 / static_cast<double>(job.authored - 1) : 0.0;
    const double vibratoDepth = layer.vibratoDepth, vibratoRate = layer.vibratoRate;
    const double tremoloDepth = layer.tremoloDepth, tremoloRate = layer.tremoloRate;
    const NoteEnvelope envelope(layer.envelope, job.length);
    double drop = layer.dropRatio - 1;  // how far above its pitch the note still is
    const double dropFall = layer.dropTime > 0 ? std::exp(-invRate / layer.dropTime) : 0.0;
    const double gain = layer.gain * job.velocity;
    Noise noise = Noise::Resume(job.noise);
    double phase = 0;
    // A note that decays to silence (a drum hit) is silent from the end of its decay on.
    size_t count = job.count;
    if (envelope.shaped && envelope.sustain == 0) {
        const double silentFrom = std::ceil((envelope.attack + envelope.decay) * rate) + 1;
        count = std::min(count, static_cast<size_t>(silentFrom));
    }
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * invRate;
        const double u = std::min(1.0, static_cast<double>(i) * uScale);
        double f = swept ? SweepAt(frequency, u, exponential) : frequency.first;
        if (vibratoDepth > 0) f *= 1 + vibratoDepth * SineTable::At(vibratoRate * t);
        if (drop > 0) {
            f *= 1 + drop;
            drop *= dropFall;
        }
        double s = Oscillate(wave, phase, duty, noise);
        phase += f * invRate;
        if (phase >= 1) phase -= std::floor(phase);
        for (size_t k = 0; k < filters; ++k) {
            // One-pole smoothing.
            const double a =
                sweeps[k] ? smoothing(SweepAt(layer.filters[k].cutoff, u, true)) : fixed[k];
            state[k] += a * (s - state[k]);
            s = highpass[k] ? s - state[k] : state[k];
        }
        double level = gain * envelope.At(t);
        if (tremoloDepth > 0) {
            // 1 - cos, a quarter cycle on from the sine.
            level *= 1 - tremoloDepth * 0.5 * (1 - SineTable::At(tremoloRate * t + 0.25));
        }
        out[i] += static_cast<float>(s * level);
    }
}

// Adds every job into `mix`. The mix is cut into blocks of kBlock samples and a job belongs to
// the block it starts in; each block is summed in a buffer of its own and the buffers are added
// into the mix in block order, so the clip comes out the same, bit for bit, on one thread or
// many. A long piece of music is then made in a fraction of the time a scene takes to load.
void RenderBlocks(const std::vector<Job>& jobs, double rate, std::vector<float>& mix, int threads) {
    const size_t blockCount = (mix.size() + kBlock - 1) / kBlock;
    std::vector<std::vector<size_t>> blocks(blockCount);
    for (size_t j = 0; j < jobs.size(); ++j) {
        if (jobs[j].count > 0) blocks[jobs[j].first / kBlock].push_back(j);
    }
    if (threads <= 0) threads = static_cast<int>(std::min(8u, std::thread::hardware_concurrency()));
    threads = static_cast<int>(std::min<size_t>(std::max(threads, 1), blockCount));

    std::mutex mutex;
    std::condition_variable roomToAdd;
    std::map<size_t, std::vector<float>> done;  // summed blocks waiting for their turn
    size_t added = 0;                           // blocks added into the mix so far
    std::atomic<size_t> nextBlock{0};
    // Finished blocks queue up until the ones before them are in; a thread that finds its block
    // next adds every block that is ready, so no thread waits for a slow neighbour unless the
    // queue is long.
    const size_t queueLimit = static_cast<size_t>(threads);
    auto work = [&] {
        for (size_t b; (b = nextBlock.fetch_add(1)) < blockCount;) {
            const size_t start = b * kBlock;
            size_t end = std::min(mix.size(), start + kBlock);
            for (size_t j : blocks[b]) end = std::max(end, jobs[j].first + jobs[j].count);
            std::vector<float> sum(end - start, 0.0f);
            for (size_t j : blocks[b]) Render(jobs[j], rate, sum.data() + (jobs[j].first - start));
            std::unique_lock lock(mutex);
            roomToAdd.wait(lock, [&] { return b < added + queueLimit; });
            done.emplace(b, std::move(sum));
            while (!done.empty() && done.begin()->first == added) {
                const std::vector<float>& ready = done.begin()->second;
                const size_t at = added * kBlock;
                for (size_t i = 0; i < ready.size(); ++i) {
                    mix[at + i] += ready[i];
                }
                done.erase(done.begin());
                ++added;
            }
            roomToAdd.notify_all();
        }
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
    work();
    for (std::thread& h : helpers) h.join();
}

std::shared_ptr<AudioClip> BuildOrThrow(const nlohmann::json& recipe, const std::string& name,
                                        int threads) {
    Reader r(recipe, "");
    r.Allow({"sampleRate", "length", "loop", "crossfade", "gain", "normalize", "layers", "music"});
    double rate = r.Number("sampleRate", 44100, 8000, 96000);
    if (std::floor(rate) != rate) r.Fail("sampleRate", "expected a whole number");
    if (!r.Has("layers")) r.Fail("layers", "missing");
    const nlohmann::json& ls = r.At("layers");
    if (!ls.is_array() || ls.empty()) r.Fail("layers", "expected a list of at least one layer");
    if (ls.size() > kMaxLayers)
        r.Fail("layers", "more than " + std::to_string(kMaxLayers) + " layers");
    std::vector<Layer> layers;
    for (size_t i = 0; i < ls.size(); ++i) layers.push_back(ReadLayer(r.Item("layers", i), rate));

    double length = r.Number("length", 0, 0, kMaxSeconds);
    if (r.Has("length") && length <= 0) r.Fail("length", "must be more than 0");
    for (size_t i = 0; i < layers.size(); ++i) {
        Layer& l = layers[i];
        if (r.Has("length") && l.start >= length) {
            r.Item("layers", i).Fail("start", "the layer starts after the clip's end");
        }
        if (l.length < 0) {
            if (!r.Has("length")) {
                r.Fail("length", "missing: give the clip a length or every layer one");
            }
            l.length = length - l.start;
        }
        if (!r.Has("length")) length = std::max(length, l.end());
    }
    if (length <= 0 || length > kMaxSeconds)
        r.Fail("length", "the clip must last more than 0 and at most 600 s");
    bool loop = r.Bool("loop", false);
    double crossfade = r.Number("crossfade", loop ? 0.05 : 0, 0, length / 2);
    if (r.Has("crossfade") && !loop) r.Fail("crossfade", "only a looping clip has a crossfade");
    // Background music is heard and nothing else: a headless run, where nothing is heard,
    // loads the recipe (so a broken one is still refused) but not its minutes of samples,
    // which would cost it most of its memory and a good part of its loading time.
    if (r.Bool("music", false) && Application::isHeadless()) {
        return AudioClip::Create(name, {}, static_cast<int>(rate));
    }

    size_t count = static_cast<size_t>(std::llround(length * rate));
    size_t fade = static_cast<size_t>(std::llround(crossfade * rate));
    std::vector<float> mix(count + fade, 0.0f);
    // In a loop, sound that reaches the clip's end carries on through the crossfade.
    auto carried = [&](double start, double len) {
        return start + len >= length - 0.5 / rate ? len + crossfade : len;
    };
    std::vector<Job> jobs;
    for (size_t i = 0; i < layers.size(); ++i) {
        const Layer& l = layers[i];
        Noise noise(l.seed + static_cast<uint32_t>(i) * 7919u);
        auto add = [&](double start, double len, std::pair<double, double> frequency,
                       double velocity) {
            Job job{&l,       static_cast<size_t>(std::llround(start * rate)),
                    0,        static_cast<size_t>(std::llround(len * rate)),
                    len,      frequency,
                    velocity, noise.state};
            const auto rendered = static_cast<size_t>(std::llround(carried(start, len) * rate));
            job.count = job.first < mix.size() ? std::min(rendered, mix.size() - job.first) : 0;
            // The layer's noise runs on from one note to the next.
            if (l.wave == Wave::Noise) {
                for (size_t k = 0; k < job.count; ++k) noise.Next();
            }
            jobs.push_back(job);
        };
        if (l.notes.empty()) {
            add(l.start, l.length, l.frequency, 1);
        } else {
            for (const Note& note : l.notes) {
                add(note.start, note.length, {note.frequency, note.frequency}, note.velocity);
            }
        }
    }
    RenderBlocks(jobs, rate, mix, threads);
    // The loop's continuation past its end fades into its start: sample 0 follows the last
    // sample seamlessly, and by the end of the fade the clip is its own start again.
    for (size_t i = 0; i < fade; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(fade);
        mix[i] = mix[i] * w + mix[count + i] * (1 - w);
    }
    mix.resize(count);
    if (loop && count > 0) {
        // A loop's average is an offset it carries for as long as it plays: nothing to hear,
        // but a grid of engines adds it up into headroom the sound no longer has.
        double sum = 0;
        for (float s : mix) sum += s;
        const float mean = static_cast<float>(sum / static_cast<double>(count));
        for (float& s : mix) s -= mean;
    }

    double gain = r.Number("gain", 1, 0, 16);
    if (r.Has("normalize")) {
        double target = r.Number("normalize", 1, 0, 1);
        double peak = 0;
        for (float s : mix) peak = std::max(peak, static_cast<double>(std::abs(s)));
        if (peak > 0) gain *= target / peak;
    }
    for (float& s : mix) s = static_cast<float>(std::clamp(s * gain, -1.0, 1.0));
    return AudioClip::Create(name, std::move(mix), static_cast<int>(rate));
}

std::string LastPart(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::shared_ptr<AudioClip> ClipSynth::Build(const nlohmann::json& recipe, const std::string& name,
                                            std::string* error, int threads) {
    try {
        return BuildOrThrow(recipe, name, threads);
    } catch (const RecipeError& e) {
        if (error) *error = e.what();
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

std::shared_ptr<AudioClip> ClipSynth::Load(const std::string& resourcePath) {
    std::string file = Resources::FileFor(resourcePath, ".json");
    auto fail = [&](const std::string& why) {
        Debug::LogError("Audio clip '" + resourcePath + "' (" +
                        (file.empty() ? resourcePath : file) + "): " + why);
        return std::shared_ptr<AudioClip>();
    };
    if (file.empty()) return fail("not a valid resource path");
    std::string text, error;
    // The message names the file already; the reader's reason follows its own copy of it.
    auto reason = [&] { return error.substr(std::min(error.size(), file.size() + 1)); };
    if (!ContentFile::ReadText(file, text, error)) {
        return fail(error == file + ": cannot be read" ? "no such recipe file"
                                                       : reason().substr(1));
    }
    nlohmann::json recipe;
    if (!ContentFile::ParseJson(text, file, recipe, error))
        return fail("not valid JSON at " + reason());
    auto clip = Build(recipe, LastPart(resourcePath), &error);
    if (!clip) return fail(error);
    return clip;
}

// Resources picks the loader by asset type and expects an Asset, hence the cast; a failed load
// stays null through it.
void ClipSynth::RegisterLoader() {
    Resources::RegisterAssetLoader(typeid(AudioClip), [](const std::string& path) {
        return std::static_pointer_cast<Asset>(Load(path));
    });
}

namespace {
// Scenes name clips by resource path; they must load whether or not sound is playing.
[[maybe_unused]] const bool g_loaderRegistered = (ClipSynth::RegisterLoader(), true);
}  // namespace

}  // namespace paddock
