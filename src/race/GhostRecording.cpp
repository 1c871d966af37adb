/*
 * Turns a ghost lap into base64 text and back, and keeps one lap per track in the player
 * preferences. Encode packs header, samples and digest; Decode undoes this and checks each layer
 * before it reads the next. Load decodes what is stored for a track, while Offer decodes it only
 * to compare lap times before it writes a new lap. Both directions share the size constants and
 * the field order, so a change to the layout has to be made in both.
 */
#include "race/GhostRecording.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/Debug.h"
#include "platform/PlayerPrefs.h"
#include "platform/ProfileKeys.h"
#include "platform/Sha256.h"

namespace paddock {

namespace {

constexpr char kMagic[] = "PGHOST";
// Leaves out the literal's closing zero, which is not stored.
constexpr size_t kMagicSize = sizeof kMagic - 1;
// Magic, version, count and lap time: 6 + 2 + 4 + 4 = 16 bytes, with the count at offset 8 and the
// lap time at 12.
constexpr size_t kHeaderSize = kMagicSize + 2 + 4 + 4;
constexpr size_t kFloatsPerSample = 10;
constexpr size_t kSampleSize = kFloatsPerSample * 4;
constexpr size_t kDigestSize = 32;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void PutU32(std::string& out, uint32_t v) {
    // Shifting puts the lowest byte first whatever the machine's own byte order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutF32(std::string& out, float f) {
    PutU32(out, std::bit_cast<uint32_t>(f));
}
uint32_t GetU32(const std::string& in, size_t at) {
    uint32_t v = 0;
    // The step through uint8_t matters where char is signed: a byte of 0xff would otherwise widen
    // to 0xffffffff and overwrite the other bytes. The caller must make sure that four bytes from
    // `at` exist.
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return v;
}
float GetF32(const std::string& in, size_t at) {
    return std::bit_cast<float>(GetU32(in, at));
}

// Each three bytes become four digits of six bits, and '=' stands in for digits that have no byte
// behind them. The single byte 0x50 gives the values 20 and 0, then two pads: "UA==".
std::string ToBase64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(static_cast<uint8_t>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(static_cast<uint8_t>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kAlphabet[n & 63] : '=');
    }
    return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
    // Whole groups of four only. Empty text passes and gives no bytes, which Decode then refuses
    // by size.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t n = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int v;
            // Padding counts only as the third or fourth character of the last group; elsewhere
            // '=' is looked up like a digit and not found.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                v = 0;
                ++pad;
            } else if (pad > 0) {
                return std::nullopt;  // a digit after padding
            } else {
                // strchr also finds the closing zero of the alphabet, so a zero character has to
                // be ruled out first or it would pass as digit 64.
                const char* at = c ? std::strchr(kAlphabet, c) : nullptr;
                if (!at) return std::nullopt;
                v = static_cast<int>(at - kAlphabet);
            }
            n = (n << 6) | static_cast<uint32_t>(v);
        }
        out.push_back(static_cast<char>((n >> 16) & 0xff));
        // One pad means the group holds two bytes, two pads mean one.
        if (pad < 2) out.push_back(static_cast<char>((n >> 8) & 0xff));
        if (pad < 1) out.push_back(static_cast<char>(n & 0xff));
    }
    return out;
}

}  // namespace

std::string GhostRecording::Encode(const Lap& lap) {
    std::string bytes(kMagic, kMagicSize);
    bytes.push_back(static_cast<char>(kFormatVersion & 0xff));
    bytes.push_back(static_cast<char>(kFormatVersion >> 8));
    // Gaps in a recording are not kept: a ghost moves from one sample to the next.
    uint32_t count = 0;
    // Counts just the samples that the loop below writes, because Decode demands a length that
    // fits the count exactly.
    for (const GhostVehicle::Sample& s : lap.samples) count += s ? 1 : 0;
    PutU32(bytes, count);
    PutF32(bytes, lap.lapTime);
    bytes.reserve(bytes.size() + count * kSampleSize + kDigestSize);
    for (const GhostVehicle::Sample& s : lap.samples) {
        if (!s) continue;
        // Ten floats in the order in which Decode takes them: position, rotation, wheel angles.
        for (float f : {s->pos.x, s->pos.y, s->pos.z, s->rot.x, s->rot.y, s->rot.z, s->rot.w,
                        s->wheelRot.x, s->wheelRot.y, s->wheelRot.z})
            PutF32(bytes, f);
    }
    const Sha256::Digest digest = Sha256::Of(bytes);
    bytes.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    return ToBase64(bytes);
}

std::optional<GhostRecording::Lap> GhostRecording::Decode(std::string_view text,
                                                          std::string& error) {
    const std::optional<std::string> decoded = FromBase64(text);
    if (!decoded) {
        error = "it is not ghost data";
        return std::nullopt;
    }
    const std::string& bytes = *decoded;
    // The size test comes first: it keeps the comparison inside the data and the subtraction of
    // the digest size below from wrapping. The least that passes is 16 + 32 = 48 bytes.
    if (bytes.size() < kHeaderSize + kDigestSize ||
        std::memcmp(bytes.data(), kMagic, kMagicSize) != 0) {
        error = "it is not ghost data";
        return std::nullopt;
    }
    const Sha256::Digest digest =
        Sha256::Of(std::string_view(bytes.data(), bytes.size() - kDigestSize));
    // Checked before the version and the count are read, so a damaged field is reported as damage
    // and not as a strange version or length.
    if (std::memcmp(digest.data(), bytes.data() + bytes.size() - kDigestSize, kDigestSize) != 0) {
        error = "it is damaged (its checksum does not match)";
        return std::nullopt;
    }
    const uint16_t version = static_cast<uint16_t>(
        static_cast<uint8_t>(bytes[kMagicSize]) | static_cast<uint8_t>(bytes[kMagicSize + 1]) << 8);
    if (version != kFormatVersion) {
        error = "it was saved in ghost format " + std::to_string(version) +
                ", which this game does not read";
        return std::nullopt;
    }
    const uint32_t count = GetU32(bytes, kMagicSize + 2);
    // The length must match exactly: one sample needs 16 + 40 + 32 = 88 bytes. Past this test the
    // reads below stay inside the data.
    if (count == 0 || count > kMaxSamples ||
        bytes.size() != kHeaderSize + size_t(count) * kSampleSize + kDigestSize) {
        error = "its length does not match its sample count";
        return std::nullopt;
    }
    Lap lap;
    lap.lapTime = GetF32(bytes, kMagicSize + 6);
    // The digest only shows that the bytes are unchanged, not that the values make sense, so
    // numbers are still tested.
    if (!std::isfinite(lap.lapTime) || lap.lapTime <= 0) {
        error = "its lap time is not a time";
        return std::nullopt;
    }
    lap.samples.reserve(count);
    size_t at = kHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        float f[kFloatsPerSample];
        // `at` runs on from sample to sample, moving 40 bytes for each.
        for (size_t k = 0; k < kFloatsPerSample; ++k, at += 4) {
            f[k] = GetF32(bytes, at);
            if (!std::isfinite(f[k])) {
                error = "sample " + std::to_string(i) + " is not a position";
                return std::nullopt;
            }
        }
        lap.samples.push_back(std::make_shared<GhostVehicle::VehiclePositions>(
            Vector3(f[0], f[1], f[2]), Quaternion(f[3], f[4], f[5], f[6]),
            Vector3(f[7], f[8], f[9])));
    }
    return lap;
}

std::optional<GhostRecording::Lap> GhostRecording::Load(const std::string& track) {
    const std::string key = ProfileKeys::GhostLap(track);
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    std::string error;
    std::optional<Lap> lap = Decode(PlayerPrefs::GetString(key), error);
    if (!lap) {
        Debug::LogWarning("The saved ghost of " + track + " is not raced: " + error + ".");
    }
    return lap;
}

bool GhostRecording::Offer(const std::string& track, float lapTime,
                           const std::vector<GhostVehicle::Sample>& samples) {
    // none_of is also true for an empty list, so a lap without a single real sample is refused
    // here; Decode would reject its zero count later. The limit applies to the list with its gaps
    // included.
    if (!std::isfinite(lapTime) || lapTime <= 0 || samples.size() > kMaxSamples ||
        std::none_of(samples.begin(), samples.end(), [](const auto& s) { return s != nullptr; }))
        return false;
    const std::string key = ProfileKeys::GhostLap(track);
    if (PlayerPrefs::HasKey(key)) {
        std::string error;
        const std::optional<Lap> saved = Decode(PlayerPrefs::GetString(key), error);
        // An equal time keeps the saved lap. A value that fails to decode does not stand in the
        // way and is replaced.
        if (saved && saved->lapTime <= lapTime) return false;
    }
    // The list is copied, but its entries still point to the caller's samples.
    PlayerPrefs::SetString(key, Encode(Lap{lapTime, samples}));
    return true;
}

}  // namespace paddock
