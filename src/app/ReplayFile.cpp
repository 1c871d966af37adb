/*
 * Holds a race recording as runs of equal input frames and turns it into a sealed byte string and
 * back. Append packs frames, and Replayed turns one back into named axes. Serialize writes magic,
 * format, payload size, payload and a SHA-256 digest; Parse checks that frame before it reads the
 * payload, and refuses the whole replay at the first fault. Serialize, WriteFrame and Parse must
 * agree on the order and width of each field. Samples carry no names: their place in axisNames
 * ties them to an axis.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Sha256.h"

namespace paddock {

namespace {

constexpr char kMagic[16] = {'P', 'A', 'D', 'D', 'O', 'C', 'K',  ' ',
                             'R', 'E', 'P', 'L', 'A', 'Y', '\n', '\0'};
// 16 + 4 + 8 = 28 bytes of magic, format and payload size; with the digest, a replay of less than
// 60 bytes is cut short.
constexpr size_t kHeader = sizeof kMagic + 4 + 8;
constexpr size_t kDigest = 32;
constexpr uint32_t kMaxString = 1u << 20;

// Lays numbers down lowest byte first whatever the machine, so 0x01020304 becomes 04 03 02 01.
// Strings carry their length in front and have no closing zero.
class Writer {
  public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Str(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        out_ += s;
    }
    std::string& bytes() { return out_; }

  private:
    std::string out_;
};

// Reads until the first fault; every read after it gives zeros and the fault stays.
class Reader {
  public:
    // Keeps a pointer into bytes, so the string must outlive the reader. begin must not pass end,
    // because the space left is an unsigned difference.
    Reader(const std::string& bytes, size_t begin, size_t end)
        : p_(bytes.data()), pos_(begin), end_(end) {}

    bool Need(size_t n, const char* what) {
        if (!error_.empty()) return false;
        if (end_ - pos_ < n) {
            error_ = std::string("it ends inside ") + what;
            return false;
        }
        return true;
    }
    uint8_t U8(const char* what) {
        if (!Need(1, what)) return 0;
        return static_cast<uint8_t>(p_[pos_++]);
    }
    uint32_t U32(const char* what) {
        if (!Need(4, what)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(p_[pos_++])) << (8 * i);
        return v;
    }
    uint64_t U64(const char* what) {
        if (!Need(8, what)) return 0;
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(static_cast<uint8_t>(p_[pos_++])) << (8 * i);
        return v;
    }
    int32_t I32(const char* what) { return static_cast<int32_t>(U32(what)); }
    float F32(const char* what) {
        const float f = std::bit_cast<float>(U32(what));
        if (error_.empty() && !std::isfinite(f)) Fail(std::string(what) + " is not a number");
        return f;
    }
    std::string Str(const char* what) {
        const uint32_t n = U32(what);
        if (n > kMaxString) {
            Fail(std::string(what) + " is too long");
            return {};
        }
        if (!Need(n, what)) return {};
        std::string s(p_ + pos_, n);
        pos_ += n;
        return s;
    }
    /// A count of items of at least `itemSize` bytes each that the rest can hold.
    uint32_t Count(size_t itemSize, const char* what) {
        const uint32_t n = U32(what);
        // The product is taken in 64 bits so it can't wrap. A claim of 100 names of at least 5
        // bytes with 300 bytes left is refused here, before the caller's loop starts.
        if (error_.empty() && static_cast<uint64_t>(n) * itemSize > end_ - pos_) {
            Fail(std::string("it claims more ") + what + " than it holds");
            return 0;
        }
        return n;
    }
    void Fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }
    bool AtEnd() const { return pos_ == end_; }
    const std::string& error() const { return error_; }

  private:
    const char* p_;
    size_t pos_, end_;
    std::string error_;
};

// Allows 1 to 256 letters, digits, underscores, hyphens, spaces and dots, but no two dots in a
// row. Slashes are refused, so a scene name read from a replay can't be a path: oval.2 passes,
// ../oval doesn't.
bool SafeName(const std::string& s) {
    if (s.empty() || s.size() > 256) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ' || c == '.';
        if (!ok) return false;
    }
    return s.find("..") == std::string::npos;
}

uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Field order and widths are the format, and Parse reads them back the same way. Held and down
// together pack to 1 + 2 = 3.
void WriteFrame(Writer& w, const ReplayFile::Frame& f) {
    w.F32(f.deltaTime);
    w.U8(static_cast<uint8_t>(f.kind));
    w.F32(f.acceleration.x);
    w.F32(f.acceleration.y);
    w.F32(f.acceleration.z);
    for (const ReplayFile::AxisSample& a : f.axes) {
        w.F32(a.value);
        w.F32(a.raw);
        w.U8(static_cast<uint8_t>((a.held ? 1 : 0) | (a.down ? 2 : 0) | (a.up ? 4 : 0)));
    }
    w.U32(f.touch);
    w.U32(f.devices);
    w.U8(static_cast<uint8_t>(f.clicks.size()));
    for (uint8_t c : f.clicks) w.U8(c);
}

}  // namespace

// Floats are compared by their bits, so a run gives back just what was recorded: 0.0 and -0.0 are
// equal as numbers but start a new run here.
bool ReplayFile::Frame::SameAs(const Frame& o) const {
    if (Bits(deltaTime) != Bits(o.deltaTime) || kind != o.kind || touch != o.touch ||
        devices != o.devices || clicks != o.clicks || axes.size() != o.axes.size() ||
        Bits(acceleration.x) != Bits(o.acceleration.x) ||
        Bits(acceleration.y) != Bits(o.acceleration.y) ||
        Bits(acceleration.z) != Bits(o.acceleration.z)) {
        return false;
    }
    for (size_t i = 0; i < axes.size(); ++i) {
        const AxisSample &a = axes[i], &b = o.axes[i];
        if (Bits(a.value) != Bits(b.value) || Bits(a.raw) != Bits(b.raw) || a.held != b.held ||
            a.down != b.down || a.up != b.up) {
            return false;
        }
    }
    return true;
}

// Gamepads sit in bits 8 to 15, hence the clamp to 255. A keyboard and two pads give 1 + (2 << 8)
// = 513.
uint32_t ReplayFile::DeviceBits(const InputDevices& d) {
    const uint32_t pads = static_cast<uint32_t>(std::clamp(d.gamepads, 0, 255));
    return (d.keyboard ? 1u : 0u) | (d.touchScreen ? 2u : 0u) | (d.accelerometer ? 4u : 0u) |
           (pads << 8);
}

// Undoes DeviceBits and refuses a bit it never sets. The all-ones word that Serialize writes for
// no known devices fails this test, so it can't be mistaken for a real set.
std::optional<InputDevices> ReplayFile::DevicesOf(uint32_t bits) {
    if ((bits & ~0xff07u) != 0) return std::nullopt;
    InputDevices d;
    d.keyboard = bits & 1;
    d.touchScreen = bits & 2;
    d.accelerometer = bits & 4;
    d.gamepads = static_cast<int>(bits >> 8);
    return d;
}

uint64_t ReplayFile::FrameCount() const {
    uint64_t n = 0;
    for (const Run& r : runs) n += r.count;
    return n;
}

// Run-length packing: 300 equal frames in a row take one entry with count 300. Only the last run
// is looked at, so frames keep their order, and a full 32-bit counter opens a new run instead of
// wrapping to 0.
void ReplayFile::Append(const Frame& frame) {
    if (!runs.empty() && runs.back().count < UINT32_MAX && runs.back().frame.SameAs(frame)) {
        ++runs.back().count;
        return;
    }
    runs.push_back({1, frame});
}

// Takes the axes in one read and puts them in the order of axisNames. An axis that isn't among
// those read keeps a default sample, so later ones don't shift. Touch, devices and clicks are left
// for the caller.
ReplayFile::Frame ReplayFile::Sample(float deltaTime) const {
    Frame f;
    f.deltaTime = deltaTime;
    f.kind = Input::lastInputKind();
    f.acceleration = Input::acceleration();
    const std::vector<Input::ReplayedAxis> now = Input::ReadAxes();
    for (const std::string& name : axisNames) {
        AxisSample s;
        for (const Input::ReplayedAxis& a : now) {
            if (a.name != name) continue;
            s = {a.value, a.raw, a.held, a.down, a.up};
            break;
        }
        f.axes.push_back(s);
    }
    return f;
}

// Fills the same fields as Sample, but asks for each axis by name and reuses the frame's storage.
// Touch, devices and clicks keep what f already held, so a reused frame needs them set anew.
void ReplayFile::SampleInto(Frame& f, float deltaTime) const {
    f.deltaTime = deltaTime;
    f.kind = Input::lastInputKind();
    f.acceleration = Input::acceleration();
    f.axes.resize(axisNames.size());
    for (size_t i = 0; i < axisNames.size(); ++i) {
        const std::string& n = axisNames[i];
        f.axes[i] = {Input::GetAxis(n), Input::GetAxisRaw(n), Input::GetButton(n),
                     Input::GetButtonDown(n), Input::GetButtonUp(n)};
    }
}

std::vector<Input::ReplayedAxis> ReplayFile::Replayed(const Frame& frame) const {
    std::vector<Input::ReplayedAxis> out;
    for (size_t i = 0; i < axisNames.size() && i < frame.axes.size(); ++i) {
        const AxisSample& a = frame.axes[i];
        out.push_back({axisNames[i], a.value, a.raw, a.held, a.down, a.up});
    }
    return out;
}

std::string ReplayFile::Serialize() const {
    Writer w;
    w.Str(gameVersion);
    w.Str(contentHash);
    w.Str(settings.scene);
    w.Str(settings.raceType);
    // -1 stands for not given, since 0 opponents is a real choice.
    w.I32(settings.laps ? *settings.laps : -1);
    w.I32(settings.opponents ? *settings.opponents : -1);
    w.U64(settings.seed);
    w.U8(static_cast<uint8_t>((settings.autopilot ? 1 : 0) | (settings.untilFinish ? 2 : 0) |
                              (settings.endsWhereSaved ? 4 : 0)));
    w.I32(settings.frames);
    // Entries go out in the order held, while Parse wants strictly rising keys, so the profile
    // must be sorted and free of repeats by now.
    w.U32(static_cast<uint32_t>(profile.size()));
    for (const PreferenceEntry& e : profile) {
        w.Str(e.key);
        // The type's place within the variant is the tag in the file: 0 integer, 1 float, 2
        // string. Reordering the variant would make replays already saved unreadable.
        w.U8(static_cast<uint8_t>(e.value.index()));
        if (const auto* i = std::get_if<int32_t>(&e.value)) w.I32(*i);
        if (const auto* f = std::get_if<float>(&e.value)) w.F32(*f);
        if (const auto* s = std::get_if<std::string>(&e.value)) w.Str(*s);
    }
    w.U32(static_cast<uint32_t>(axisNames.size()));
    for (const std::string& n : axisNames) w.Str(n);
    w.U32(static_cast<uint32_t>(touchNames.size()));
    for (const std::string& n : touchNames) w.Str(n);
    w.U32(static_cast<uint32_t>(clickNames.size()));
    for (const std::string& n : clickNames) w.Str(n);
    // Written as "none known" when it was never taken (a replay read from format 1).
    w.U32(startDevices ? *startDevices : 0xffffffffu);
    w.U32(static_cast<uint32_t>(runs.size()));
    for (const Run& r : runs) {
        w.U32(r.count);
        WriteFrame(w, r.frame);
    }
    w.U32(static_cast<uint32_t>(checks.size()));
    for (const Check& c : checks) {
        w.U64(c.frame);
        w.U64(c.hash);
    }

    // The digest covers the header as well as the payload, so it is taken after the size is in and
    // added last.
    Writer file;
    file.bytes().append(kMagic, sizeof kMagic);
    file.U32(kFormatVersion);
    file.U64(w.bytes().size());
    file.bytes() += w.bytes();
    const Sha256::Digest d = Sha256::Of(file.bytes());
    file.bytes().append(reinterpret_cast<const char*>(d.data()), d.size());
    return std::move(file.bytes());
}

// Recomputes the digest over bytes changed since sealing. The header isn't touched, so its payload
// size must still fit. Anything shorter than header plus digest comes back as it was.
std::string ReplayFile::Resealed(std::string bytes) {
    if (bytes.size() < kHeader + kDigest) return bytes;
    const Sha256::Digest d = Sha256::Of(std::string_view(bytes).substr(0, bytes.size() - kDigest));
    std::memcpy(bytes.data() + bytes.size() - kDigest, d.data(), kDigest);
    return bytes;
}

std::optional<ReplayFile> ReplayFile::Parse(const std::string& bytes, std::string& error) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "it is not a paddock replay";
        return std::nullopt;
    }
    Reader head(bytes, sizeof kMagic, bytes.size());
    const uint32_t format = head.U32("the header");
    const uint64_t size = head.U64("the header");
    if (!head.error().empty()) {
        error = "it is cut short: " + head.error();
        return std::nullopt;
    }
    if (format < kOldestFormat || format > kFormatVersion) {
        error = "it is in replay format " + std::to_string(format) + "; this game reads formats " +
                std::to_string(kOldestFormat) + " to " + std::to_string(kFormatVersion);
        return std::nullopt;
    }
    // The test for a short file must come first: the subtraction is unsigned and would wrap for
    // fewer than 60 bytes.
    if (bytes.size() < kHeader + kDigest || size < bytes.size() - kHeader - kDigest) {
        error = bytes.size() < kHeader + kDigest ? "it is cut short" : "it has bytes after its end";
        return std::nullopt;
    }
    if (size > bytes.size() - kHeader - kDigest) {
        error = "it is cut short";
        return std::nullopt;
    }
    const Sha256::Digest d = Sha256::Of(std::string_view(bytes).substr(0, kHeader + size));
    if (std::memcmp(d.data(), bytes.data() + kHeader + size, kDigest) != 0) {
        error = "it is damaged (its checksum does not match)";
        return std::nullopt;
    }

    // Ends at the payload, so no field can run into the digest behind it.
    Reader r(bytes, kHeader, kHeader + size);
    ReplayFile f;
    f.gameVersion = r.Str("the game version");
    f.contentHash = r.Str("the content hash");
    Settings& s = f.settings;
    s.scene = r.Str("the scene");
    s.raceType = r.Str("the race type");
    const int32_t laps = r.I32("the laps");
    const int32_t opponents = r.I32("the opponents");
    s.seed = r.U64("the seed");
    const uint8_t flags = r.U8("the flags");
    s.frames = r.I32("the frames");
    if (r.error().empty()) {
        if (!SafeName(s.scene)) r.Fail("its scene name is not one a track can have");
        if (s.raceType.size() > 64) r.Fail("its race type is not one");
        if (laps != -1 && (laps < 1 || laps > 1000)) r.Fail("its laps are out of range");
        if (opponents != -1 && (opponents < 0 || opponents > 100))
            r.Fail("its opponents are out of range");
        if (flags > 7) r.Fail("its flags are unknown");
        if (s.frames < -1) r.Fail("its frame limit is out of range");
        if (s.seed > static_cast<uint64_t>(INT64_MAX)) r.Fail("its seed is out of range");
    }
    if (laps != -1) s.laps = laps;
    if (opponents != -1) s.opponents = opponents;
    s.autopilot = flags & 1;
    s.untilFinish = flags & 2;
    s.endsWhereSaved = flags & 4;

    const uint32_t keys = r.Count(6, "profile keys");
    for (uint32_t i = 0; i < keys && r.error().empty(); ++i) {
        PreferenceEntry e;
        e.key = r.Str("a profile key");
        const uint8_t type = r.U8("a profile value");
        if (type == 0) {
            e.value = r.I32("a profile value");
        } else if (type == 1) {
            // Taken as raw bits, not through F32, so a stored preference that is NaN or infinite
            // still loads.
            e.value = std::bit_cast<float>(r.U32("a profile value"));
        } else if (type == 2) {
            e.value = r.Str("a profile value");
        } else {
            r.Fail("a profile value has an unknown type");
        }
        if (e.key.empty()) r.Fail("a profile key is empty");
        // Strictly rising keys give a profile one valid order and let a comparison with the last
        // entry alone find repeats.
        if (!f.profile.empty() && !(f.profile.back().key < e.key))
            r.Fail("its profile keys are out of order or repeated");
        f.profile.push_back(std::move(e));
    }
    // A name takes at least 5 bytes: four for the length and one character, as empty names are
    // refused.
    const uint32_t axes = r.Count(5, "axis names");
    if (axes > 256) r.Fail("it names too many axes");
    for (uint32_t i = 0; i < axes && r.error().empty(); ++i) {
        f.axisNames.push_back(r.Str("an axis name"));
        if (f.axisNames.back().empty()) r.Fail("an axis name is empty");
    }
    // Format 1 has no button names, devices, touch or clicks; those members stay at their
    // defaults.
    const bool withTouch = format >= 2;
    const uint32_t touches = withTouch ? r.Count(5, "button names") : 0;
    if (touches > 32) r.Fail("it names too many buttons");
    for (uint32_t i = 0; i < touches && r.error().empty(); ++i) {
        f.touchNames.push_back(r.Str("a button name"));
        if (f.touchNames.back().empty()) r.Fail("a button name is empty");
    }
    const uint32_t clickNames = withTouch ? r.Count(5, "button names") : 0;
    if (clickNames > 64) r.Fail("it names too many buttons");
    for (uint32_t i = 0; i < clickNames && r.error().empty(); ++i) {
        f.clickNames.push_back(r.Str("a button name"));
        if (f.clickNames.back().empty()) r.Fail("a button name is empty");
    }
    if (withTouch) {
        const uint32_t d = r.U32("the devices");
        if (d != 0xffffffffu) {
            if (r.error().empty() && !DevicesOf(d)) r.Fail("its devices are unknown");
            f.startDevices = d;
        }
    }
    // The least a run takes: count 4, frame time 4, kind 1, tilt 12, 9 per axis, and from format 2
    // on 4 + 4 + 1 for touch, devices and the click count. With 3 axes that is 21 + 27 + 9 = 57
    // bytes.
    const size_t frameSize = 4 + 4 + 1 + 12 + 9 * static_cast<size_t>(axes) + (withTouch ? 9 : 0);
    const uint32_t runs = r.Count(frameSize, "frames");
    uint64_t frames = 0;
    for (uint32_t i = 0; i < runs && r.error().empty(); ++i) {
        Run run;
        run.count = r.U32("a frame");
        Frame& fr = run.frame;
        fr.deltaTime = r.F32("a frame time");
        const uint8_t kind = r.U8("a frame");
        fr.acceleration.x = r.F32("a tilt");
        fr.acceleration.y = r.F32("a tilt");
        fr.acceleration.z = r.F32("a tilt");
        for (uint32_t a = 0; a < axes && r.error().empty(); ++a) {
            AxisSample smp;
            smp.value = r.F32("an axis value");
            smp.raw = r.F32("an axis value");
            const uint8_t bits = r.U8("a button");
            if (bits > 7) r.Fail("a button has unknown bits");
            smp.held = bits & 1;
            smp.down = bits & 2;
            smp.up = bits & 4;
            fr.axes.push_back(smp);
        }
        if (withTouch) {
            fr.touch = r.U32("a frame's buttons");
            // Bit i belongs to button i: with 3 names a touch value of 8 leaves 1 after the shift
            // and is refused. With 32 names each bit has its button, and a shift by 32 would be
            // undefined, so the test is left out.
            if (touches < 32 && (fr.touch >> touches) != 0) r.Fail("a frame holds unnamed buttons");
            fr.devices = r.U32("a frame's devices");
            if (r.error().empty() && !DevicesOf(fr.devices))
                r.Fail("a frame's devices are unknown");
            const uint8_t clicks = r.U8("a frame's clicks");
            if (clicks > 16) r.Fail("a frame holds too many clicks");
            for (uint8_t c = 0; c < clicks && r.error().empty(); ++c) {
                fr.clicks.push_back(r.U8("a frame's clicks"));
                if (fr.clicks.back() >= clickNames) r.Fail("a frame clicks an unnamed button");
            }
        }
        if (!r.error().empty()) break;
        if (run.count == 0) r.Fail("a run of frames is empty");
        if (!(fr.deltaTime > 0 && fr.deltaTime <= 1)) r.Fail("a frame time is out of range");
        if (kind > static_cast<uint8_t>(InputKind::Touch))
            r.Fail("a frame's input kind is unknown");
        fr.kind = static_cast<InputKind>(kind);
        // Adds up frames, not runs: a single run of a few bytes can claim up to 4294967295 of
        // them.
        frames += run.count;
        if (frames > kMaxFrames) r.Fail("it holds too many frames");
        f.runs.push_back(std::move(run));
    }
    const uint32_t checks = r.Count(16, "checks");
    for (uint32_t i = 0; i < checks && r.error().empty(); ++i) {
        Check c;
        c.frame = r.U64("a check");
        c.hash = r.U64("a check");
        // A check may equal the frame count but not pass it, and two may share a frame; only going
        // backwards is refused.
        if (c.frame > frames) r.Fail("a check lies past the last frame");
        if (!f.checks.empty() && c.frame < f.checks.back().frame)
            r.Fail("its checks are out of order");
        f.checks.push_back(c);
    }
    // Leftover bytes mean the fields and the stated size disagree, even though the digest matched.
    if (r.error().empty() && !r.AtEnd()) r.Fail("its payload has bytes after its end");
    if (!r.error().empty()) {
        error = "it is damaged: " + r.error();
        return std::nullopt;
    }
    return f;
}

bool ReplayFile::Save(const std::string& path, std::string& error) const {
    // Written beside and moved over, so a failed write leaves no half replay behind.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::string bytes = Serialize();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because buffered bytes may fail only when they are flushed.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            error = "the replay cannot be written to '" + path + "'";
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "the replay cannot be written to '" + path + "'";
        return false;
    }
    return true;
}

std::optional<ReplayFile> ReplayFile::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "'" + path + "' cannot be read";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string why;
    // Parse gives the reason alone; the path is put in front of it below, and error stays
    // untouched on success.
    auto f = Parse(ss.str(), why);
    if (!f) error = "'" + path + "' is refused: " + why;
    return f;
}

}  // namespace paddock
