// Feeds arbitrary bytes as a section's content through the module's whole
// receive path: opening the section, loading the map, interpreting the head
// and loading the order lines. Any input must end in a head (perhaps with a
// message), never in a crash or a read outside the section; a save must then
// either reach the section or be refused with a message.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "datamap/ordermap.h"
#include "frame/ordersession.h"
#include "platform/sharedsection.h"
#include "testing/calcrecorder.h"
#include "testing/sectionnames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = sp::testing::UniqueSectionName("fuzz");
  sp::TSharedSection host;
  if (host.Create(name, sp::kOrderMapSize) != 0 || host.MapView() != 0) std::abort();
  std::copy_n(data, std::min<size_t>(size, sp::kOrderMapSize), host.View());

  sp::testing::TRecordingView view;
  sp::testing::TRecordingChannel channel;
  sp::TOrderSession session(view, channel);
  session.Start({1, 2, "", -1});
  sp::THostCommand command;
  command.Code = 6066;
  command.Text = name;
  command.Window = 1;
  channel.Handler(command);
  if (!session.MapOpen()) std::abort();
  const size_t failuresBefore = view.Failures.size();
  if (!session.SaveOrder() && view.Failures.size() == failuresBefore) std::abort();
  return 0;
}
