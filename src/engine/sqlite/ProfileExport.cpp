/*
 * Turns a profile's keys into a checksummed byte string and back, and moves that string between a
 * file and the store. Export serializes the store's entries and writes them out; Import reads a
 * file, has Parse check it completely, and touches the store after the last check has passed.
 * Serialize and Parse must agree byte for byte, so a change to one needs the same change in the
 * other and a new kFormatVersion.
 */
#include "engine/sqlite/ProfileExport.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/sqlite/SqliteStore.h"
#include "platform/Sha256.h"

namespace paddock {

namespace {

constexpr char kMagic[16] = {'P', 'A', 'D', 'D', 'O', 'C', 'K', ' ',
                             'P', 'R', 'O', 'F', 'I', 'L', 'E', '\n'};
// 16 + 4 + 4 + 8 = 32 bytes: the format version sits at offset 16, the layout at 20, the payload
// size at 24 and the payload at 32.
constexpr size_t kHeader = sizeof kMagic + 4 + 4 + 8;
constexpr size_t kDigest = 32;
// The longest key or string value Parse accepts, 16777216 bytes.
constexpr uint32_t kMaxString = 16u << 20;

// Shifting puts the low byte first whatever the machine's own byte order: 258 in 4 bytes becomes
// 2, 1, 0, 0.
void Put(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

uint64_t Get(const std::string& in, size_t at, int bytes) {
    uint64_t v = 0;
    // The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended over the higher
    // bytes. The caller makes sure that `in` reaches to at + bytes.
    for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return v;
}

}  // namespace

std::string ProfileExport::Serialize(const std::vector<PreferenceEntry>& entries, uint32_t layout) {
    std::string payload;
    Put(payload, entries.size(), 4);
    for (const PreferenceEntry& e : entries) {
        Put(payload, e.key.size(), 4);
        payload += e.key;
        // The variant's index is the type byte, which Parse reads as 0 for int32_t, 1 for float
        // and 2 for string, so the order of the alternatives is part of the file format.
        payload.push_back(static_cast<char>(e.value.index()));
        if (const auto* i = std::get_if<int32_t>(&e.value))
            Put(payload, static_cast<uint32_t>(*i), 4);
        // The bit pattern is stored, not decimal text, so the float comes back exactly.
        if (const auto* f = std::get_if<float>(&e.value))
            Put(payload, std::bit_cast<uint32_t>(*f), 4);
        if (const auto* s = std::get_if<std::string>(&e.value)) {
            Put(payload, s->size(), 4);
            payload += *s;
        }
    }
    std::string file(kMagic, sizeof kMagic);
    Put(file, kFormatVersion, 4);
    Put(file, layout, 4);
    Put(file, payload.size(), 8);
    file += payload;
    const Sha256::Digest d = Sha256::Of(file);
    file.append(reinterpret_cast<const char*>(d.data()), d.size());
    return file;
}

std::optional<std::vector<PreferenceEntry>> ProfileExport::Parse(const std::string& bytes,
                                                                 uint32_t layout,
                                                                 std::string& error) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "it is not a paddock profile export";
        return std::nullopt;
    }
    // From here on the header can be read, and the subtraction in the size check cannot wrap below
    // zero.
    if (bytes.size() < kHeader + kDigest) {
        error = "it is cut short";
        return std::nullopt;
    }
    const uint64_t format = Get(bytes, 16, 4), fileLayout = Get(bytes, 20, 4),
                   size = Get(bytes, 24, 8);
    // Checked before the size and the checksum, because another format may place those
    // differently.
    if (format != kFormatVersion) {
        error = "it is in export format " + std::to_string(format) + "; this game reads format " +
                std::to_string(kFormatVersion);
        return std::nullopt;
    }
    // The size must match exactly: a file of 100 bytes has to declare 100 - 32 - 32 = 36. This
    // also keeps kHeader + size within the file below.
    if (size != bytes.size() - kHeader - kDigest) {
        error = size > bytes.size() - kHeader - kDigest ? "it is cut short"
                                                        : "it has bytes after its end";
        return std::nullopt;
    }
    const Sha256::Digest d = Sha256::Of(std::string_view(bytes).substr(0, kHeader + size));
    if (std::memcmp(d.data(), bytes.data() + kHeader + size, kDigest) != 0) {
        error = "it is damaged (its checksum does not match)";
        return std::nullopt;
    }
    // Comes after the checksum, so a damaged layout number is not taken for a newer game's. An
    // equal or older layout is accepted.
    if (fileLayout > layout) {
        error = "it comes from a newer game (profile layout " + std::to_string(fileLayout) +
                "; this game knows up to " + std::to_string(layout) + ")";
        return std::nullopt;
    }
    size_t at = kHeader;
    const size_t end = kHeader + size;
    std::string fault;
    // Keeps the first fault; after it the readers return 0 or an empty string and no longer
    // advance. `at` never passes `end`, so comparing the remaining bytes with n cannot overflow as
    // at + n might.
    auto need = [&](size_t n) {
        if (fault.empty() && end - at < n) fault = "it ends inside a key";
        return fault.empty();
    };
    auto u32 = [&]() -> uint32_t {
        if (!need(4)) return 0;
        const uint32_t v = static_cast<uint32_t>(Get(bytes, at, 4));
        at += 4;
        return v;
    };
    auto str = [&]() -> std::string {
        const uint32_t n = u32();
        if (fault.empty() && n > kMaxString) fault = "a key or value is too long";
        if (!need(n)) return {};
        std::string s = bytes.substr(at, n);
        at += n;
        return s;
    };
    const uint32_t count = u32();
    // An entry takes at least 9 bytes: 4 for the key's length, 1 for the type and 4 for the number
    // or the string's length. A count of 5 with 40 bytes left is refused, as it needs 45. The
    // 64-bit product cannot overflow.
    if (fault.empty() && static_cast<uint64_t>(count) * 9 > end - at)
        fault = "it claims more keys than it holds";
    std::vector<PreferenceEntry> entries;
    for (uint32_t i = 0; i < count && fault.empty(); ++i) {
        PreferenceEntry e;
        e.key = str();
        if (!need(1)) break;
        const uint8_t type = static_cast<uint8_t>(bytes[at++]);
        if (type == 0) {
            e.value = static_cast<int32_t>(u32());
        } else if (type == 1) {
            e.value = std::bit_cast<float>(u32());
        } else if (type == 2) {
            e.value = str();
        } else {
            fault = "a value has an unknown type";
        }
        if (fault.empty() && e.key.empty()) fault = "a key is empty";
        // Keys must rise strictly, so "a", "b", "b" is refused and no entry can overwrite an
        // earlier one on import.
        if (fault.empty() && !entries.empty() && !(entries.back().key < e.key))
            fault = "its keys are out of order or repeated";
        // An entry with a fault may land here as well, but the whole list is dropped below.
        entries.push_back(std::move(e));
    }
    if (fault.empty() && at != end) fault = "its payload has bytes after its last key";
    if (!fault.empty()) {
        error = "it is damaged: " + fault;
        return std::nullopt;
    }
    return entries;
}

bool ProfileExport::Export(const SqliteStore& store, const std::string& path, std::string& error) {
    const std::string bytes = Serialize(store.Entries(), static_cast<uint32_t>(store.version()));
    // Writing beside the target leaves an export already at `path` intact if the disk fills up
    // midway.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the check below sees late write errors as well as a
        // failed open or write.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            error = "the profile cannot be written to '" + path + "'";
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "the profile cannot be written to '" + path + "'";
        return false;
    }
    return true;
}

ProfileExport::Imported ProfileExport::Import(const std::string& path, SqliteStore& store,
                                              bool replace, std::string& message) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        message = "'" + path + "' cannot be read";
        return Imported::Refused;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string why;
    // The file is judged before the store's state, so an unusable file is reported as Refused even
    // when the profile cannot be written or already holds keys.
    auto entries = Parse(ss.str(), static_cast<uint32_t>(store.version()), why);
    if (!entries) {
        message = "'" + path + "' is refused: " + why + ". The profile is unchanged.";
        return Imported::Refused;
    }
    if (!store.IsPersistent()) {
        message = "the profile '" + store.path() + "' cannot be written (" + store.SavingProblem() +
                  "). Nothing was imported.";
        return Imported::NotSaved;
    }
    // An empty profile has nothing to lose, so it needs no `replace`.
    const size_t held = store.Entries().size();
    if (held > 0 && !replace) {
        message = "the profile '" + store.path() + "' already holds " + std::to_string(held) +
                  " keys; an import would replace them all. Nothing was imported; give --force "
                  "to replace it.";
        return Imported::NotEmpty;
    }
    // Everything is checked: the old keys go and the new ones come in one transaction.
    store.DeleteAll();
    for (const PreferenceEntry& e : *entries) {
        // The value holds one alternative, so just one of these three setters runs for an entry
        // and the key keeps its type.
        if (const auto* i = std::get_if<int32_t>(&e.value)) store.SetInt(e.key, *i);
        if (const auto* f = std::get_if<float>(&e.value)) store.SetFloat(e.key, *f);
        if (const auto* s = std::get_if<std::string>(&e.value)) store.SetString(e.key, *s);
    }
    store.Save();
    message = "imported " + std::to_string(entries->size()) + " keys from '" + path + "' into '" +
              store.path() + "'";
    return Imported::Done;
}

}  // namespace paddock
