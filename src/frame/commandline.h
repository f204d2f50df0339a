// The module's command line: the four positional parameters the host starts
// it with (host window, mode, module path, monitor). A missing parameter
// counts as empty. Numbers are read by the INI integer rule (decimal with
// optional sign, or 0x hex, in the 32-bit range); anything else takes the
// default. A host window that is no number or 0 is looked up as the window
// of class "T_KORVO_Mainform" (platform/windowclass.h), 0 when there is none.
// Nothing raises.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sp {

struct TModuleArguments {
  int32_t HostWindow = 0;
  int32_t HostMode = 2;
  std::string ModulePath;
  int32_t StartMonitor = -1;
};

// `parameters` are the parameters after the program name. `findHostWindow`
// is asked only when parameter 1 gives no window; empty means the
// window-class lookup.
TModuleArguments ParseModuleArguments(const std::vector<std::string>& parameters,
                                      const std::function<int32_t()>& findHostWindow = {});

}  // namespace sp
