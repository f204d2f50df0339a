// Times one action over several runs in this process: the median and the
// fastest run in milliseconds. For the small bench programs that measure a
// step of the module rather than a whole process.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace sp::bench {

struct TFigures {
  double median, min;
};

inline TFigures Time(int runs, const std::function<void()>& action) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    action();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front()};
}

}  // namespace sp::bench
