// A seeded random source that gives the same numbers on every platform: the 64-bit Mersenne
// twister (its output sequence is fixed by the C++ standard) with hand-written reductions,
// because the standard distributions differ between libraries.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tarvo::cdbuilder {

class Rng {
public:
  explicit Rng(std::uint64_t seed) : engine_(seed) {}
  // Derives an independent stream for a sub-task, so that adding data in one place does not
  // shift the numbers drawn elsewhere.
  static Rng Derived(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0) {
    std::uint64_t h = seed * 0x9E3779B97F4A7C15ull;
    for (std::uint64_t v : {a, b, c}) {
      h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
      h *= 0xBF58476D1CE4E5B9ull;
      h ^= h >> 31;
    }
    return Rng(h);
  }

  std::uint64_t Next() { return engine_(); }
  // Uniform in [lo, hi] (both inclusive); the tiny modulo bias does not matter here.
  int Between(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool Chance(int percent) { return Between(0, 99) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(Between(0, static_cast<int>(v.size()) - 1))];
  }

private:
  std::mt19937_64 engine_;
};

}  // namespace tarvo::cdbuilder
