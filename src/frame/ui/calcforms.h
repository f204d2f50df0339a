// The frame's forms: TCustomCalc (host link, timers, show and close steps)
// and TCalcBasisPipeClass (the order data map and the order lines), a thin Qt layer over the cores TCalcFrame and TOrderSession, which
// make every decision. Each form is the TCalcView of its core.
//
// Lifetime: the most derived form's constructor creates the core and runs
// the creation steps (Create); the core lives as long as the form. Closing
// runs the close chain once (6067 without OK, 6070, the wait, positions);
// destroying the form closes the section. GUI thread only.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "frame/calcview.h"
#include "frame/hostchannel.h"
#include "frame/ordersession.h"

namespace sp {

class TCustomCalc : public QWidget, public TCalcView {
  Q_OBJECT
 public:
  ~TCustomCalc() override;

  // Positions are kept under this name when it is not empty.
  virtual std::string SettingsName() const { return {}; }

  // TCalcView.
  void ShowMessage(const std::string& text) override;
  void ShowFailure(const std::string& sentence, const std::string& detail) override;
  void PostClose() override;
  void SetCaption(const std::string& caption) override;
  void PlaceOnMonitor(int32_t monitor) override;
  void PlaceOnGivenMonitor(int32_t monitor) override;

 protected:
  explicit TCustomCalc(QWidget* parent = nullptr);
  // The frame's creation steps over `core` (which the derived form owns):
  // command line and host link, monitor placement, activation hooks.
  void Create(TCalcFrame& core, const TModuleArguments& arguments);
  // The stored position under SettingsName, when it has one. The most
  // derived form calls it, since only it knows the name.
  void RestorePosition();
  // The close chain: CloseSteps, then the stored position.
  virtual void FormCloseQuery();
  // The close decisions of the core: the frame's is its close step.
  virtual void CloseSteps();

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  THostChannel& Channel() { return channel_; }

 private:
  void TimerPipeTimer();
  void Timer1Timer();

  QTimer* aliveTimer_;      // "TimerPipe": 6068 every second
  QTimer* attentionTimer_;  // "Timer1": asks for attention while another program is active
  TPipeHostChannel channel_;
  TCalcFrame* core_ = nullptr;
  bool closing_ = false;
  bool closed_ = false;
};

// Makes the order core of a form; a form that extends the order's life
// passes its own. The session must not use its view before the form is
// fully constructed.
using TOrderSessionFactory =
    std::function<std::unique_ptr<TOrderSession>(TCalcView& view, THostChannel& host)>;

class TCalcBasisPipeClass : public TCustomCalc {
  Q_OBJECT
 public:
  ~TCalcBasisPipeClass() override;

  TOrderSession& Session() { return *session_; }

 protected:
  // Without a factory the core is a plain TOrderSession.
  explicit TCalcBasisPipeClass(const TModuleArguments& arguments, const TOrderSessionFactory& makeSession = {},
                               QWidget* parent = nullptr);
  void CloseSteps() override;

 private:
  // What the end-to-end tests ask for through testhooks.h.
  void RunTestHooks();

  std::unique_ptr<TOrderSession> session_;
};

}  // namespace sp
