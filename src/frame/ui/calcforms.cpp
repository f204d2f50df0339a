/*
 * Qt forms over the frame's cores. TCustomCalc takes a TCalcFrame in Create, starts it, sends an
 * alive message every second and flashes the window every five seconds while another application
 * is active. Its show and close events go to the core, and closing runs FormCloseQuery once.
 * TCalcBasisPipeClass builds its TOrderSession before calling Create, because Create starts the
 * core it is given. It also hooks the session's AfterReceiveOrder to the test hooks.
 */
#include "frame/ui/calcforms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMetaObject>

#include "frame/testhooks.h"
#include "support/files.h"
#include "support/placement.h"
#include "support/ui/formplacement.h"
#include "support/ui/messagebox.h"
#include "support/ui/qtext.h"

namespace sp {

namespace {

constexpr int kPipeIntervalMs = 1000;
constexpr int kFlashIntervalMs = 5000;

}  // namespace

// ---- TCustomCalc -----------------------------------------------------------

TCustomCalc::TCustomCalc(QWidget* parent)
    : QWidget(parent), aliveTimer_(new QTimer(this)), attentionTimer_(new QTimer(this)) {
  // Derived forms that call setWindowFlags replace this flag, so they must list it again to stay
  // on top.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  SetCentredOnScreen(this);
  aliveTimer_->setObjectName(QStringLiteral("TimerPipe"));
  attentionTimer_->setObjectName(QStringLiteral("Timer1"));
  aliveTimer_->setInterval(kPipeIntervalMs);
  attentionTimer_->setInterval(kFlashIntervalMs);
  connect(aliveTimer_, &QTimer::timeout, this, &TCustomCalc::TimerPipeTimer);
  connect(attentionTimer_, &QTimer::timeout, this, &TCustomCalc::Timer1Timer);
}

TCustomCalc::~TCustomCalc() = default;

void TCustomCalc::Create(TCalcFrame& core, const TModuleArguments& arguments) {
  core_ = &core;
  core.Start(arguments);
  aliveTimer_->start();
  SetFormMonitor(arguments.StartMonitor);
  PlaceFormOnMonitor(this, false);
  // Any state other than active (inactive, hidden, suspended) starts the attention timer, so
  // flashing only runs while the user is elsewhere.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) attentionTimer_->stop();
    else attentionTimer_->start();
  });
}

void TCustomCalc::RestorePosition() {
  if (!SettingsName().empty()) RestoreFormPosition(this, ProgramFolder(), SettingsName(), -1, kPlaceCentre);
}

void TCustomCalc::TimerPipeTimer() { core_->SendAlive(); }

void TCustomCalc::Timer1Timer() {
  // A hidden form is never flashed, even though the timer keeps running.
  if (isVisible()) QApplication::alert(this);
}

void TCustomCalc::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window, so the core hears only of shows the program asked for.
  if (!event->spontaneous()) core_->SendShown();
}

void TCustomCalc::closeEvent(QCloseEvent* event) {
  // The close step pumps the event loop; a second close meanwhile (the
  // window's button, a termination request) joins the one under way.
  event->accept();
  // closing_ rejects a close that arrives while the chain is pumping, and closed_ rejects any
  // later one. The event is already accepted, so the window still closes.
  if (closing_ || closed_) return;
  closing_ = true;
  FormCloseQuery();
  closing_ = false;
  closed_ = true;
  // The timers stop only after the chain, so alive messages keep going while the close step waits.
  aliveTimer_->stop();
  attentionTimer_->stop();
}

void TCustomCalc::CloseSteps() { core_->AnnounceClosing(); }

void TCustomCalc::FormCloseQuery() {
  CloseSteps();
  if (!SettingsName().empty()) SaveFormPosition(this, ProgramFolder(), SettingsName(), -1, false);
}

void TCustomCalc::ShowMessage(const std::string& text) { ShowMessageBox(text); }

void TCustomCalc::ShowFailure(const std::string& sentence, const std::string& detail) {
  ShowWarningBox(sentence, detail);
}

// Queued, so the close runs after the current handler returns instead of inside the caller.
void TCustomCalc::PostClose() { QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); }

void TCustomCalc::SetCaption(const std::string& caption) { setWindowTitle(ToQString(caption)); }

void TCustomCalc::PlaceOnMonitor(int32_t monitor) {
  SetFormMonitor(monitor);
  PlaceFormOnMonitor(this, true);
}

void TCustomCalc::PlaceOnGivenMonitor(int32_t monitor) { PlaceFormOnGivenMonitor(this, monitor); }

// ---- TCalcBasisPipeClass ---------------------------------------------------

TCalcBasisPipeClass::TCalcBasisPipeClass(const TModuleArguments& arguments, const TOrderSessionFactory& makeSession,
                                         QWidget* parent)
    : TCustomCalc(parent) {
  setWindowTitle(QStringLiteral("CalcBasisPipeClass"));
  // Channel() is a base member and already constructed here, so the session can keep a reference
  // to it.
  session_ = makeSession ? makeSession(*this, Channel()) : std::make_unique<TOrderSession>(*this, Channel());
  // Set before Create, so the hook is in place before the core is started.
  session_->AfterReceiveOrder = [this] { RunTestHooks(); };
  Create(*session_, arguments);
}

TCalcBasisPipeClass::~TCalcBasisPipeClass() { session_->CloseOrderMap(); }

// Replaces the frame's AnnounceClosing; the session's CloseQuery is the only close step for order
// forms.
void TCalcBasisPipeClass::CloseSteps() { session_->CloseQuery(); }

void TCalcBasisPipeClass::RunTestHooks() {
  ReportHeadForTests(session_->Head());
  if (!SaveOnOrderForTests()) return;
  // The order as received goes back: the hook drives the frame, not a form's
  // own saving, which needs a user's input.
  if (session_->TOrderSession::SaveOrder()) session_->NotifyHostDone();
  // The form closes whether or not the save succeeded.
  PostClose();
}

}  // namespace sp
