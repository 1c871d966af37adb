#pragma once
// sin(2π × phase) read from a table: the synthesiser's oscillators, vibratos and tremolos ask for
// it tens of millions of times for one piece of music, and the library's sine was most of the
// time a piece took to build. Linear interpolation over 4096 steps a cycle keeps it within
// 3e-7 of Reference, far below what a 24-bit sample can hold.
#include <array>

namespace paddock {

class SineTable {
  public:
    static constexpr int kSteps = 4096;

    /// sin(2π × phase) for any phase (in cycles).
    static double At(double phase) {
        double cycles = phase - static_cast<double>(static_cast<long long>(phase));
        if (cycles < 0) cycles += 1;
        const double x = cycles * kSteps;
        const int i = static_cast<int>(x);
        return table_[i] + (x - i) * (table_[i + 1] - table_[i]);
    }
    /// The plain sine the table stands for.
    static double Reference(double phase);

  private:
    /// One full cycle and its end again, and one step past it for a phase that rounds up.
    static const std::array<double, kSteps + 2> table_;
};

}  // namespace paddock
