/*
 * Splits a glTF binary into its JSON and BIN chunks by walking the chunk headers, without copying:
 * both results are views into the caller's bytes, which must outlive them.
 */
#include "engine/gltf/GlbContainer.h"

namespace paddock {

namespace {
// Puts the bytes together lowest first, whatever the machine's byte order or the alignment. The
// casts keep bytes from 0x80 up from being sign-extended. The caller makes sure that four bytes
// follow `at`. 67 6C 54 46 gives 0x46546C67, kMagic.
uint32_t U32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
}  // namespace

bool GlbContainer::Read(std::string_view bytes, std::string& error) {
    // Cleared so a reused object shows nothing of an earlier file. A later chunk can still fail
    // after json is set, so the views count only when Read returns true.
    json = {};
    bin = {};
    if (bytes.size() < 12) {
        error = "not a glTF binary file: " + std::to_string(bytes.size()) +
                " bytes is shorter than its 12-byte header";
        return false;
    }
    if (U32(bytes, 0) != kMagic) {
        error = "not a glTF binary file: it does not start with \"glTF\"";
        return false;
    }
    if (uint32_t version = U32(bytes, 4); version != 2) {
        error = "glTF binary version " + std::to_string(version) + " (only version 2 is read)";
        return false;
    }
    const uint64_t total = U32(bytes, 8);
    if (total != bytes.size()) {
        error = "the header says the file is " + std::to_string(total) + " bytes, it is " +
                std::to_string(bytes.size()) + (total > bytes.size() ? " (truncated)" : "");
        return false;
    }
    size_t at = 12;
    int index = 0;
    while (at < total) {
        if (total - at < 8) {
            error = "chunk " + std::to_string(index) + " at byte " + std::to_string(at) +
                    ": its 8-byte header runs past the end of the file";
            return false;
        }
        const uint64_t length = U32(bytes, at);
        const uint32_t type = U32(bytes, at + 4);
        // Compared with what is left, not by adding to `at`. In a 40-byte file the first chunk has
        // 40 - 12 - 8 = 20 bytes at most.
        if (length > total - at - 8) {
            error = "chunk " + std::to_string(index) + " says it holds " + std::to_string(length) +
                    " bytes, only " + std::to_string(total - at - 8) + " follow";
            return false;
        }
        std::string_view data = bytes.substr(at + 8, static_cast<size_t>(length));
        if (index == 0) {
            if (type != kJsonChunk) {
                error = "the first chunk is not JSON";
                return false;
            }
            if (length == 0) {
                error = "the JSON chunk is empty";
                return false;
            }
            json = data;
        } else if (index == 1 && type == kBinChunk) {
            bin = data;
        } else if (type == kJsonChunk || type == kBinChunk) {
            error = "chunk " + std::to_string(index) + " repeats a JSON or BIN chunk";
            return false;
        }
        // Chunks of other types are extensions' and are skipped.
        at += 8 + static_cast<size_t>(length);
        ++index;
    }
    // Reached with no JSON only by a file that ends after its header; a wrong or empty first chunk
    // has failed above.
    if (json.empty()) {
        error = "the file has no JSON chunk";
        return false;
    }
    return true;
}

}  // namespace paddock
