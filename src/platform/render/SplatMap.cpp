/*
 * Stores each cell's weights as an index into a table of distinct sets. Writes look their set up
 * by its bytes and add it when it is new; when the index type runs out, the whole map moves to
 * two-byte indexes and then to plain floats. It never moves back until Reset, which must run
 * before cells are read or written.
 */
#include "platform/render/SplatMap.h"

#include <algorithm>
#include <cstring>

namespace paddock {

namespace {
constexpr size_t kNarrowSets = 256;
constexpr size_t kWideSets = 65536;
}  // namespace

void SplatMap::Reset(int width, int height, int layers) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    layers_ = std::max(layers, 1);
    storage_ = Storage::Narrow;
    wide_.clear();
    wide_.shrink_to_fit();
    plain_.clear();
    plain_.shrink_to_fit();
    lookup_.clear();
    // Set 0 is the all-layer-0 blend, so filling the index with zeros paints the whole map with
    // it.
    table_.assign(layers_, 0.0f);
    table_[0] = 1.0f;
    lookup_.emplace(
        std::string(reinterpret_cast<const char*>(table_.data()), table_.size() * sizeof(float)),
        0);
    last_ = 0;
    narrow_.assign(static_cast<size_t>(width_) * height_, 0);
}

size_t SplatMap::bytesPerCell() const {
    switch (storage_) {
        case Storage::Narrow:
            return 1;
        case Storage::Wide:
            return 2;
        case Storage::Plain:
            break;
    }
    return layers_ * sizeof(float);
}

// The pointer goes straight into the table or the plain weights, so a later SetCell or Reset can
// invalidate it. With 4 layers, index 3 starts at table_[12].
const float* SplatMap::Cell(int x, int y) const {
    const size_t c = At(x, y);
    switch (storage_) {
        case Storage::Narrow:
            return &table_[narrow_[c] * static_cast<size_t>(layers_)];
        case Storage::Wide:
            return &table_[wide_[c] * static_cast<size_t>(layers_)];
        case Storage::Plain:
            break;
    }
    return &plain_[c * layers_];
}

void SplatMap::SetCell(int x, int y, const float* weights) {
    const size_t c = At(x, y);
    if (storage_ != Storage::Plain) {
        // The storage is tested again after this call, because the call itself may have changed
        // it.
        const uint32_t i = IndexOf(weights);  // may widen the index or give the table up
        if (storage_ == Storage::Narrow) {
            narrow_[c] = static_cast<uint8_t>(i);
            return;
        }
        if (storage_ == Storage::Wide) {
            wide_[c] = static_cast<uint16_t>(i);
            return;
        }
    }
    std::memcpy(&plain_[c * layers_], weights, layers_ * sizeof(float));
}

// Sets are never removed singly: one that no cell uses any more still counts towards the limits.
uint32_t SplatMap::IndexOf(const float* weights) {
    const size_t bytes = layers_ * sizeof(float);
    if (std::memcmp(&table_[last_ * static_cast<size_t>(layers_)], weights, bytes) == 0)
        return last_;
    // Compared by their bytes, so -0 and 0 (and any NaN's payload) come back as written.
    std::string key(reinterpret_cast<const char*>(weights), bytes);
    auto found = lookup_.find(key);
    if (found != lookup_.end()) return last_ = found->second;
    const size_t sets = table_.size() / layers_;
    // Indexes 0 to 255 are taken here; the new set becomes 256, which needs the second byte.
    if (storage_ == Storage::Narrow && sets == kNarrowSets) Widen();
    if (storage_ == Storage::Wide && sets == kWideSets) {
        MakePlain();
        return 0;  // the caller writes the weights themselves now
    }
    table_.insert(table_.end(), weights, weights + layers_);
    lookup_.emplace(std::move(key), static_cast<uint32_t>(sets));
    return last_ = static_cast<uint32_t>(sets);
}

void SplatMap::Widen() {
    wide_.assign(narrow_.begin(), narrow_.end());
    narrow_.clear();
    narrow_.shrink_to_fit();
    storage_ = Storage::Wide;
}

void SplatMap::MakePlain() {
    // Every cell is expanded while the table still exists; only then can the indexes and table go.
    plain_.resize(wide_.size() * layers_);
    for (size_t c = 0; c < wide_.size(); ++c) {
        std::memcpy(&plain_[c * layers_], &table_[wide_[c] * static_cast<size_t>(layers_)],
                    layers_ * sizeof(float));
    }
    wide_.clear();
    wide_.shrink_to_fit();
    table_.clear();
    table_.shrink_to_fit();
    lookup_.clear();
    last_ = 0;
    storage_ = Storage::Plain;
}

}  // namespace paddock
