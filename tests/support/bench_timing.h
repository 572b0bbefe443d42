#pragma once
// What the benchmarks time with: one piece of work in milliseconds, and the
// median of many such figures, which one slow run cannot move.
#include <algorithm>
#include <chrono>
#include <vector>

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <class F>
double Millis(F&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
