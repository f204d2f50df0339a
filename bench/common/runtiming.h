// Times one action over several runs in this process: the median and the
// fastest run in milliseconds, and the median of the process's CPU time
// (all its threads), which a machine shared with other work disturbs less
// than the wall time. For the small bench programs that measure a step of
// the module rather than a whole process.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

namespace sp::bench {

struct TFigures {
  double median, min;
  double cpuMedian;
};

inline TFigures Time(int runs, const std::function<void()>& action) {
  std::vector<double> ms, cpuMs;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    action();
    cpuMs.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::sort(cpuMs.begin(), cpuMs.end());
  return {ms[ms.size() / 2], ms.front(), cpuMs[cpuMs.size() / 2]};
}

}  // namespace sp::bench
