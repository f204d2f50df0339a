// TFFunction1: the import form, the module's main window. The import fills
// it with the rules, the preview and the transfer; the frame gives it its
// window settings, its stored positions ("DAZIRAZAORT", and
// "_DAZIRAZAORTDLL" as the import form's own) and the whole order life.
// GUI thread only.
#pragma once

#include "frame/ui/customcalc.h"

namespace sp {

class TFFunction1 : public TCalcBasisPipeClass {
  Q_OBJECT
 public:
  explicit TFFunction1(const TModuleArguments& arguments, QWidget* parent = nullptr);

  std::string SettingsName() const override { return "DAZIRAZAORT"; }

 protected:
  void FormCloseQuery() override;
};

}  // namespace sp
