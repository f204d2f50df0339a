// sheetpull: the module program the host starts for one order.
#include <QSocketNotifier>
#include <memory>
#include <string>
#include <vector>

#include "frame/commandline.h"
#include "frame/ui/moduleapp.h"
#include "hostlink/clientconnect.h"
#include "hostlink/hostconnection.h"
#include "import/ui/ffunction1.h"
#include "platform/dispatcher.h"
#include "platform/termination.h"
#include "support/settings.h"
#include "support/text1252.h"
#include "support/ui/messagebox.h"
#include "support/ui/programchooser.h"
#include "support/ui/qtdispatcher.h"

int main(int argc, char** argv) {
  sp::TModuleApplication app(argc, argv);
  sp::TModuleApplication::setApplicationDisplayName(QStringLiteral("Excel-Import"));
  sp::LoadRegionalSettings();
  sp::InstallSupportWindowHooks();
  sp::TQtDispatcher dispatcher;
  sp::InstallDispatcher(&dispatcher);
  sp::InstallPlainMessageBox([](const std::string& text) { sp::ShowMessageBox(text); });

  std::vector<std::string> parameters;
  // Arguments arrive as UTF-8 and are converted to Windows-1252 text before parsing; argv[0], the
  // program path, is skipped.
  for (int i = 1; i < argc; ++i) parameters.push_back(sp::Utf8ToAnsi(argv[i]));

  // The inner block destroys the notifier and the form before ReleaseHostConnection and the
  // uninstall steps below run.
  int status = 0;
  {
    auto form = std::make_unique<sp::TFFunction1>(sp::ParseModuleArguments(parameters));
    // The loop ends when the last window, the main form, has closed.
    std::unique_ptr<QSocketNotifier> termination;
    // A negative descriptor means no termination pipe, and the module then runs without reacting
    // to termination requests.
    if (const int fd = sp::InstallTerminationPipe(); fd >= 0) {
      termination = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      QObject::connect(termination.get(), &QSocketNotifier::activated, form.get(), [&form] {
        // The form closes only when TakeTerminationRequests reports a request, so a wake-up
        // without one leaves the form open.
        if (sp::TakeTerminationRequests()) form->close();
      });
    }
    form->show();
    status = app.exec();
    // The notifier goes first, because its lambda holds a reference to form and must not fire on a
    // destroyed form.
    termination.reset();
    form.reset();
  }
  // The teardown runs in reverse order of the installs above.
  sp::ReleaseHostConnection();
  sp::InstallPlainMessageBox(nullptr);
  sp::InstallDispatcher(nullptr);
  sp::RemoveSupportWindowHooks();
  return status;
}
