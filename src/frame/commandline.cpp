/*
 * Turns the positional parameters into TModuleArguments. IntegerOr reads each number, so a missing
 * or unreadable entry yields its default. Only the host window has a second source, used when the
 * first parameter yields 0.
 */
#include "frame/commandline.h"

#include "platform/windowclass.h"
#include "support/inifile.h"

namespace sp {

namespace {

int32_t IntegerOr(const std::vector<std::string>& parameters, size_t index, int32_t fallback) {
  int32_t value = fallback;
  if (index < parameters.size() && IniTextToInteger(parameters[index], value)) return value;
  return fallback;
}

}  // namespace

TModuleArguments ParseModuleArguments(const std::vector<std::string>& parameters,
                                      const std::function<int32_t()>& findHostWindow) {
  TModuleArguments arguments;
  arguments.HostWindow = IntegerOr(parameters, 0, 0);
  // An explicit "0" and a non-number both reach the lookup here, because the fallback is also 0.
  if (arguments.HostWindow == 0) {
    arguments.HostWindow = findHostWindow ? findHostWindow() : FindWindowByClass(kHostMainWindowClass);
  }
  arguments.HostMode = IntegerOr(parameters, 1, 2);
  if (parameters.size() > 2) arguments.ModulePath = parameters[2];
  arguments.StartMonitor = IntegerOr(parameters, 3, -1);
  return arguments;
}

}  // namespace sp
