#pragma once
// SHA-256 of bytes: the checksum of replay and profile export files and the hash of the content
// a replay was recorded on.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace paddock {

class Sha256 {
  public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    void Update(const void* data, size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    /// The digest of everything added; the hasher starts over afterwards.
    Digest Finish();

    static Digest Of(std::string_view bytes);
    /// 64 lower-case hex digits.
    static std::string Hex(const Digest& digest);

  private:
    void Block(const uint8_t* block);
    void Reset();

    uint32_t state_[8];
    uint8_t buffer_[64];
    size_t buffered_ = 0;
    uint64_t length_ = 0;
};

}  // namespace paddock
