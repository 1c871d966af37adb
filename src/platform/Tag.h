#pragma once
// A game object's tag. Reads as a string; every change is counted, so that the scene can keep
// its tag lookups (several per frame, every frame) instead of walking the whole tree each time.
#include <cstdint>
#include <ostream>
#include <string>

namespace paddock {

class Tag {
  public:
    Tag() = default;
    Tag(const char* s) : value_(s) {}             // NOLINT: reads and writes as a string
    Tag(std::string s) : value_(std::move(s)) {}  // NOLINT
    Tag(const Tag& other) : value_(other.value_) {}
    Tag& operator=(const Tag& other) { return Set(other.value_); }
    Tag& operator=(const std::string& s) { return Set(s); }
    Tag& operator=(const char* s) { return Set(s); }

    operator const std::string&() const { return value_; }  // NOLINT
    const std::string& str() const { return value_; }

    bool operator==(const Tag& other) const { return value_ == other.value_; }
    bool operator==(const std::string& s) const { return value_ == s; }
    bool operator==(const char* s) const { return value_ == s; }

    friend std::string operator+(const std::string& a, const Tag& b) { return a + b.value_; }
    friend std::string operator+(const char* a, const Tag& b) { return a + b.value_; }
    friend std::ostream& operator<<(std::ostream& out, const Tag& t) { return out << t.value_; }

    /// Bumps on every tag assignment anywhere.
    static uint64_t changes() { return changes_; }

  private:
    Tag& Set(const std::string& s) {
        value_ = s;
        ++changes_;
        return *this;
    }

    std::string value_ = "Untagged";
    static inline uint64_t changes_ = 0;
};

}  // namespace paddock
