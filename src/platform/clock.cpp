/*
 * Thin wrappers over std::chrono, std::this_thread and the C local-time functions.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace sp {

uint64_t TickCount() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SleepMs(int milliseconds) {
  // Zero or negative waits return at once.
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int CurrentLocalYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // Both variants fill the caller's struct rather than a shared one; their argument orders differ.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // tm_year counts years since 1900.
  return local.tm_year + 1900;
}

}  // namespace sp
