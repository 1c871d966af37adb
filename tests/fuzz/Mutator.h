#pragma once
// Seeded changes to content files. A JSON seed gets edits that know its shape (a value
// replaced by one of the kind that breaks readers, a member dropped or copied, a subtree
// nested far too deep, a path pointed out of the folder or cut by a NUL); any file gets
// changes to its bytes. The same seed gives the same changes.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "FuzzCase.h"

namespace paddock::fuzz {

class Mutator {
  public:
    explicit Mutator(uint64_t seed) : rng_(seed) {}

    /// A variant of `text`. `doc` is the text parsed, or null for a file that is no JSON;
    /// `binary` files get only byte changes.
    std::string Mutate(const std::string& text, const nlohmann::json* doc, bool binary);
    /// Mostly a file; now and then a folder in its place, or nothing.
    FileForm Form();

    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(rng_() % n); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

  private:
    void EditTree(nlohmann::json& doc);
    nlohmann::json Value(const nlohmann::json& old);
    void EditBytes(std::string& s, bool binary);
    std::string Deep();

    std::mt19937_64 rng_;
    std::vector<std::string> seen_;  // strings of the seed, for splicing names into other places
    const nlohmann::json* seenOf_ = nullptr;
};

}  // namespace paddock::fuzz
