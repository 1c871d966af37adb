#pragma once
// The glTF binary container: a 12-byte header ("glTF", version 2, total length) and chunks of
// (u32 length, u32 type, data), the first JSON and an optional second BIN. Read checks every
// length against the bytes there are before the parser is given the file, so a truncated or
// lying file is refused with what is wrong.
#include <cstdint>
#include <string>
#include <string_view>

namespace paddock {

class GlbContainer {
  public:
    static constexpr uint32_t kMagic = 0x46546C67;      // "glTF"
    static constexpr uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
    static constexpr uint32_t kBinChunk = 0x004E4942;   // "BIN\0"

    std::string_view json;
    std::string_view bin;  ///< empty when the file has no BIN chunk

    /// False, with the reason in `error`, when `bytes` is not a sound container.
    bool Read(std::string_view bytes, std::string& error);
};

}  // namespace paddock
