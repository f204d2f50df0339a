/*
 * Shows a frameless modal editor for one grid cell, placed below the cell and sized to its help
 * text. EditGridCell turns a table cell into a rectangle and a row height for EditGridCellAt. That
 * function creates a TEditor, gives it the initial input, the help text and the screen width in
 * that order, places it by its resulting size and runs it modally. Inside the editor, FitHelp
 * decides whether the help label wraps, and Panel1Resized stacks the help, input and button panels
 * from the label's size. The initial text, selection and typed character are stored first and
 * applied only once the dialog's event loop runs.
 */
#include "support/ui/celleditor.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "support/placement.h"
#include "support/text1252.h"
#include "support/ui/formbutton.h"
#include "support/ui/formfont.h"
#include "support/ui/qtext.h"

namespace sp {

namespace {

// The designed window: a 356 by 96 client area inside a 3-pixel frame, a 38-pixel button strip at
// the bottom and a 4-pixel margin inside each panel.
constexpr int kDesignClientWidth = 356;
constexpr int kDesignClientHeight = 96;
constexpr int kBorder = 3;
constexpr int kPanel2Height = 38;
constexpr int kPanelMargin = 4;

// A panel in the application's text on its light input background, every
// role set explicitly: a palette equal to the application's would otherwise
// be taken from the parent, whose window is the caption colour.
QWidget* LightPanel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setAutoFillBackground(true);
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Base));
  palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
  panel->setPalette(palette);
  return panel;
}

}  // namespace

TEditor::TEditor(QWidget* parent) : QDialog(parent) {
  setObjectName("Editor");
  setWindowTitle(QStringLiteral("Eingabe"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFont(TahomaFont(8));
  setAutoFillBackground(true);
  // The dialog's own background shows only in the kBorder strip around the panels, so painting it
  // in the highlight colour draws the frame.
  QPalette caption = palette();
  caption.setColor(QPalette::Window, caption.color(QPalette::Highlight));
  setPalette(caption);

  helpPanel_ = LightPanel(this, "Panel1");
  helpLabel_ = new TSBHTM(helpPanel_);
  helpLabel_->setObjectName(QStringLiteral("Help"));
  helpLabel_->OnAnchorClick = [this](const std::string& target) { input_->insert(ToQString(target)); };

  inputPanel_ = LightPanel(this, "Panel3");
  input_ = new QLineEdit(inputPanel_);
  input_->setObjectName(QStringLiteral("RE"));
  input_->setFrame(false);
  input_->setFont(TahomaFont(10, true));
  // The position from customContextMenuRequested is local to the input line, so the lambda maps it
  // to global coordinates for the menu.
  input_->setContextMenuPolicy(Qt::CustomContextMenu);
  inputMenu_ = new TTextoxPopupMenu(this);
  inputMenu_->setObjectName(QStringLiteral("REMenu"));
  connect(input_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { inputMenu_->Popup(input_, input_->mapToGlobal(at)); });

  buttonPanel_ = LightPanel(this, "Panel2");
  keyHint_ = new TSBHTM(buttonPanel_);
  keyHint_->setObjectName(QStringLiteral("HTMLabel2"));
  keyHint_->SetHTMLText(Ansi("ENTER übernimmt<br>ESC Abbruch"));
  keyHint_->SetAutoSizing(true, TAutoSizeType::asBoth);
  buttons_ = new QWidget(buttonPanel_);
  buttons_->setObjectName(QStringLiteral("PMAIN"));
  cancelButton_ = FormButton(buttons_, "FCANCEL", QStringLiteral("&Abbruch"));
  okButton_ = FormButton(buttons_, "FOK", QStringLiteral("&Fertig"));
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  // Design layout; only the height follows the help text afterwards.
  const int width = kDesignClientWidth + 2 * kBorder;
  // Starts at 362 by 102: the 356 by 96 client plus 3 pixels of frame on each side.
  designHeight_ = kDesignClientHeight + 2 * kBorder;
  resize(width, designHeight_);
  helpLabel_->SetHTMLText(Ansi("Geben Sie Ihre Daten ein:"));
  helpLabel_->SetAutoSizing(true, TAutoSizeType::asBoth);
  helpLabel_->move(kPanelMargin, kPanelMargin);
  // Panel 1's height with the default one-line prompt; Panel1Resized grows the client by how far
  // the current help panel differs from it.
  panel1DesignHeight_ = helpLabel_->height() + 2 * kPanelMargin;
  connect(helpLabel_, &TSBHTM::AutoSized, this, &TEditor::Panel1Resized);
  FitHelp();
  // Centres the auto-sized key hint vertically in the 38-pixel strip.
  keyHint_->move(kPanelMargin, (kPanel2Height - keyHint_->height()) / 2);
  // Placed right-aligned in the design width; Panel1Resized moves it to the right edge of whatever
  // width the client gets.
  buttons_->setGeometry(kDesignClientWidth - 170, 0, 170, kPanel2Height);
  cancelButton_->setGeometry(2, 6, 80, 26);
  okButton_->setGeometry(86, 6, 80, 26);

  // Key presses go to the focused input line first, so it is filtered too; Enter and Escape then
  // close the editor before the line edit sees them.
  installEventFilter(this);
  input_->installEventFilter(this);
}

void TEditor::SetMaximumWidth(int width) {
  // Keeps at least 9 client pixels, leaving the help label 1 pixel after its margins. A 1920-pixel
  // screen gives 1914; any width below 15 gives 9.
  maxClientWidth_ = std::max(width - 2 * kBorder, 2 * kPanelMargin + 1);
  FitHelp();
}

// Unwrapped while it fits, else wrapped at the widest client allowed.
void TEditor::FitHelp() {
  // Auto-sizing both ways first gives the label its natural unwrapped width, which the test below
  // compares.
  helpLabel_->SetAutoSizing(true, TAutoSizeType::asBoth);
  const int widest = maxClientWidth_ - 2 * kPanelMargin;
  if (helpLabel_->width() > widest) {
    // Fixes the width at the limit and lets only the height follow, so the text wraps into more
    // lines instead of widening the window.
    helpLabel_->resize(widest, helpLabel_->height());
    helpLabel_->SetAutoSizing(true, TAutoSizeType::asVertical);
  }
  Panel1Resized();
}

void TEditor::Panel1Resized() {
  // Example: a 500-pixel label under a cap of 1914 gives a 508-pixel client; under a cap of 400 it
  // gives 400; a narrow label still gets the design 356.
  const int panel1Height = helpLabel_->height() + 2 * kPanelMargin;
  const int clientWidth =
      std::min(std::max(kDesignClientWidth, helpLabel_->width() + 2 * kPanelMargin), maxClientWidth_);
  // With a 21-pixel design panel 1 and a wrapped help panel of 47, the client becomes 96 + 26 =
  // 122 pixels high.
  const int clientHeight = kDesignClientHeight + std::abs(panel1Height - panel1DesignHeight_);
  resize(clientWidth + 2 * kBorder, clientHeight + 2 * kBorder);
  helpPanel_->setGeometry(kBorder, kBorder, clientWidth, panel1Height);
  // Help on top, the 38-pixel buttons at the bottom, and the input panel filling what lies
  // between, 96 - 21 - 38 = 37 pixels at the design size.
  buttonPanel_->setGeometry(kBorder, kBorder + clientHeight - kPanel2Height, clientWidth, kPanel2Height);
  inputPanel_->setGeometry(kBorder, kBorder + panel1Height, clientWidth, clientHeight - panel1Height - kPanel2Height);
  input_->setGeometry(kPanelMargin, (inputPanel_->height() - input_->sizeHint().height()) / 2,
                      clientWidth - 2 * kPanelMargin, input_->sizeHint().height());
  buttons_->move(clientWidth - buttons_->width(), 0);
}

void TEditor::SetInitialInput(std::string_view text, int selectionStart, int selectionLength,
                              char16_t initialCharacter) {
  // Only stored; ApplyInitialInput puts these into the input line after showing.
  initialText_ = std::string(text);
  selectionStart_ = selectionStart;
  selectionLength_ = selectionLength;
  initialCharacter_ = initialCharacter;
}

void TEditor::SetHelpText(std::string_view html) {
  // An empty text keeps the default prompt and the current layout.
  if (html.empty()) return;
  helpLabel_->SetHTMLText(html);
  FitHelp();
}

std::string TEditor::InputText() const { return FromQString(input_->text()); }

void TEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  input_->setFocus();
  // After the showing has settled, like a message the editor posts itself.
  QTimer::singleShot(0, this, &TEditor::ApplyInitialInput);
}

void TEditor::ApplyInitialInput() {
  input_->setText(ToQString(initialText_));
  const int length = static_cast<int>(input_->text().size());
  // Positions count UTF-16 units of the set text and are clamped into it: with "abc" (length 3), a
  // start of 7 becomes 3 and any length then becomes 0.
  const int start = std::clamp(selectionStart_, 0, length);
  input_->setSelection(start, std::clamp(selectionLength_, 0, length - start));
  // Sent as a key press with no key code, only text, so the line edit treats it as typing and
  // replaces the selection just made. It passes eventFilter because its key is not Return, Enter
  // or Escape.
  if (initialCharacter_ != 0) {
    const QString typed(QChar(static_cast<char16_t>(initialCharacter_)));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QApplication::sendEvent(input_, &press);
  }
}

bool TEditor::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == this || watched == input_) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
    if (key == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool EditGridCellAt(QWidget* area, const QRect& cell, int defaultRowHeight, std::string& text,
                    std::string_view helpHtml, int selectionLength, int selectionStart, char16_t initialCharacter) {
  // Parented to the area's top-level window and living only for this call.
  TEditor editor(area->window());
  const QPoint below = area->mapToGlobal(QPoint(cell.left(), cell.top() + defaultRowHeight));
  const QScreen* screen = QGuiApplication::screenAt(below);
  // Falls back to the area's own screen when no screen contains the point.
  const QRect available = (screen ? screen : area->screen())->availableGeometry();
  // The help text and the maximum width decide the editor's size, which the placement below reads,
  // so they must come first.
  editor.SetInitialInput(text, selectionStart, selectionLength, initialCharacter);
  editor.SetHelpText(helpHtml);
  editor.SetMaximumWidth(available.width());
  const TPoint at = ClampIntoArea(RectOf(below.x(), below.y(), editor.width(), editor.height()),
                                  RectOf(available.x(), available.y(), available.width(), available.height()));
  editor.move(at.X, at.Y);
  if (editor.exec() != QDialog::Accepted) return false;
  text = editor.InputText();
  return true;
}

bool EditGridCell(QTableView* grid, std::string& text, std::string_view helpHtml, int selectionLength,
                  int selectionStart, char16_t initialCharacter, int row, int column) {
  // Without a model the cell is an empty rectangle at the viewport origin, so the editor opens one
  // row height below the viewport's top-left corner.
  const QRect cell = grid->model() ? grid->visualRect(grid->model()->index(row, column)) : QRect();
  return EditGridCellAt(grid->viewport(), cell, grid->verticalHeader()->defaultSectionSize(), text, helpHtml,
                        selectionLength, selectionStart, initialCharacter);
}

}  // namespace sp
