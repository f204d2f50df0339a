// sheetpull: the module program the host starts for one order.
#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame/commandline.h"
#include "frame/ui/moduleapp.h"
#include "hostlink/clientconnect.h"
#include "hostlink/hostconnection.h"
#include "import/batchimport.h"
#include "import/ui/importwindow.h"
#include "platform/dispatcher.h"
#include "platform/signals.h"
#include "support/settings.h"
#include "support/text1252.h"
#include "support/ui/messagebox.h"
#include "support/ui/programchooser.h"
#include "support/ui/qtdispatcher.h"
#include "support/ui/qttranslation.h"

namespace {

void Print(std::FILE* stream, const std::string& utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stream); }

// `sheetpull --apply`: no display, no host, no event loop, so nothing of Qt
// is started and termination signals keep their default action.
int RunBatch(const std::vector<std::string>& parameters) {
  sp::LoadRegionalSettings();
  std::string out;
  std::string err;
  const int status = sp::RunBatchCommand(parameters, out, err);
  Print(stdout, out);
  Print(stderr, err);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> parameters;
  for (int i = 1; i < argc; ++i) parameters.push_back(sp::Utf8ToAnsi(argv[i]));
  if (sp::IsBatchCommand(parameters)) return RunBatch(parameters);

  // Before the application starts any thread, so every thread keeps the
  // termination requests blocked and the notifier below receives them.
  sp::TTerminationSignals termination;
  sp::TModuleApplication app(argc, argv);
  sp::TModuleApplication::setApplicationDisplayName(QStringLiteral("Excel-Import"));
  sp::InstallQtGerman();
  sp::LoadRegionalSettings();
  sp::InstallSupportWindowHooks();
  sp::TQtDispatcher dispatcher;
  sp::InstallDispatcher(&dispatcher);
  sp::InstallPlainMessageBox([](const std::string& text) { sp::ShowMessageBox(text); });

  int status = 0;
  {
    auto form = std::make_unique<sp::TFFunction1>(sp::ParseModuleArguments(parameters));
    // The loop ends when the last window, the main form, has closed. A
    // request closes open dialogs first (a modal loop would keep the form
    // from ending), then the form through its normal close chain.
    QSocketNotifier requests(termination.Fd(), QSocketNotifier::Read);
    QObject::connect(&requests, &QSocketNotifier::activated, form.get(), [&termination, &form] {
      if (termination.TakeRequest() == 0) return;
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window != form.get() && window->isModal() && window->isVisible()) window->close();
      QMetaObject::invokeMethod(form.get(), &QWidget::close, Qt::QueuedConnection);
    });
    form->show();
    status = app.exec();
    form.reset();
  }
  sp::ReleaseHostConnection();
  sp::InstallPlainMessageBox(nullptr);
  sp::InstallDispatcher(nullptr);
  sp::RemoveSupportWindowHooks();
  return status;
}
