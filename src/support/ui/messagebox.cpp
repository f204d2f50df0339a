/*
 * Builds one modal box, TFSB_BOX, for messages, warnings, yes/no questions and input, with one
 * module function for each kind. Each function creates the box on the stack, calls one Prepare
 * function and runs the box with exec; the input function then reads InputResult. The Prepare
 * function fills the scrolling HTML text and shows the matching bottom panel. On showing,
 * LayOutForShowing sizes the text area to the text within 70% of the screen height. An
 * application-wide event filter sends the box's key presses to HandleKey until it hides. The help
 * panel opens on demand below the others, and its height comes out of the text area's share.
 */
#include "support/ui/messagebox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <cmath>

#include "support/boxtext.h"
#include "support/links.h"
#include "support/opendocument.h"
#include "support/text1252.h"
#include "support/ui/formbutton.h"
#include "support/ui/formfont.h"
#include "support/ui/formplacement.h"
#include "support/ui/qtext.h"

namespace sp {

namespace {

// kPictureSpace keeps the 32-pixel icon at x 4 and a margin clear of text and buttons: 4 + 32 + 8
// = 44.
constexpr int kDesignWidth = 406;
constexpr int kDesignHeight = 187;
constexpr int kInputPanelHeight = 61;
constexpr int kMessagePanelHeight = 35;
constexpr int kHelpPanelHeight = 23;
constexpr int kPictureSpace = 44;  // the panel's picture and its margin
constexpr int kButtonHeight = 25;
constexpr int kItemHeight = 19;
// Background of odd rows in the item list; even rows are white.
const QColor kOddRowColour(0xFE, 0xF5, 0xBC);

// Items of the open list on alternating backgrounds, text 5 pixels in and
// cut with an ellipsis.
class TAlternatingItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Paints the whole item without the style: highlight colours when selected, otherwise white or
  // kOddRowColour by row parity with black text.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, selected ? palette.highlight().color()
                                            : (index.row() % 2 == 0 ? QColor(Qt::white) : kOddRowColour));
    painter->setPen(selected ? palette.highlightedText().color() : QColor(Qt::black));
    const QRect textRect = option.rect.adjusted(5, 0, 0, 0);
    // Elides to the rectangle inset by 5 pixels, so a long item ends in an ellipsis instead of
    // running past the list's edge.
    const QString text = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
  }
  // Keeps the style's width but gives every item 19 pixels of height.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
  }
};

QPushButton* MakeButton(QWidget* parent, const char* name, const char* utf8Caption) {
  return FormButton(parent, name, ToQString(Ansi(utf8Caption)));
}

// buttonFace paints the panel in the button colour instead of the white it would take from the
// box.
QWidget* MakePanel(QWidget* parent, const char* name, bool buttonFace) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setAutoFillBackground(true);
  if (buttonFace) {
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    panel->setPalette(palette);
  }
  return panel;
}

void SetPicture(QLabel* picture, QStyle::StandardPixmap which) {
  picture->setPixmap(picture->style()->standardIcon(which).pixmap(32, 32));
}

QLabel* AddPicture(QWidget* panel, QStyle::StandardPixmap which) {
  auto* picture = new QLabel(panel);
  SetPicture(picture, which);
  picture->setGeometry(4, 2, 32, 32);
  return picture;
}

// Plain text as the label's markup.
std::string Escaped(std::string_view text) {
  std::string markup;
  // Only &, < and > are replaced: "a<b & c" becomes "a&lt;b &amp; c".
  for (const char c : text) {
    switch (c) {
      case '&': markup += "&amp;"; break;
      case '<': markup += "&lt;"; break;
      case '>': markup += "&gt;"; break;
      default: markup += c;
    }
  }
  return markup;
}

void SetPointSize(QWidget* widget, int points) {
  QFont font = widget->font();
  font.setPointSize(points);
  widget->setFont(font);
}

// Keys that only modify others; HandleKey does not let them close a message box.
bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr;
}

QString Caption(std::string_view caption) {
  // An empty caption falls back to the application's display name.
  return caption.empty() ? QGuiApplication::applicationDisplayName() : ToQString(caption);
}

}  // namespace

TFSB_BOX::TFSB_BOX(QWidget* parent) : QDialog(parent) {
  setObjectName("FSB_BOX");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  // The Show functions keep the box on the stack, so closing must not delete it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setFont(TahomaFont(8));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  resize(kDesignWidth, kDesignHeight);

  textArea_ = new QScrollArea(this);
  textArea_->setObjectName(QStringLiteral("TextArea"));
  textArea_->setFrameShape(QFrame::NoFrame);
  textArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  textArea_->setWidgetResizable(false);
  // Made without a parent; setWidget reparents it into the scroll area. The area is not resizable,
  // so LayOutForShowing sets the label's width, and the label's own height decides whether the
  // area scrolls.
  textLabel_ = new TSBHTM();
  textLabel_->setObjectName(QStringLiteral("TextLabel"));
  textLabel_->setMargin(6);
  textLabel_->SetAutoSizing(true, TAutoSizeType::asVertical);
  textArea_->setWidget(textLabel_);
  textLabel_->OnAnchorClick = [this](const std::string& target) { AnchorClicked(target); };

  inputPanel_ = MakePanel(this, "Pinput", true);
  AddPicture(inputPanel_, QStyle::SP_MessageBoxQuestion);
  inputRow_ = MakePanel(inputPanel_, "FlatPanel1", true);
  inputCaption_ = new QLabel(QStringLiteral("Eingabe:"), inputRow_);
  inputCaption_->setObjectName(QStringLiteral("Label1"));
  inputCaption_->setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
  inputBox_ = new QComboBox(inputRow_);
  inputBox_->setObjectName(QStringLiteral("FINPE"));
  inputBox_->setEditable(true);
  // NoInsert keeps typed text out of the list, so the items stay exactly those PrepareInput adds.
  inputBox_->setInsertPolicy(QComboBox::NoInsert);
  inputBox_->setItemDelegate(new TAlternatingItemDelegate(inputBox_));
  inputBox_->setMaxVisibleItems(20);
  inputBox_->lineEdit()->setPlaceholderText(QStringLiteral("Eingabe"));
  inputButtons_ = MakePanel(inputPanel_, "Panel3", true);
  cancelButton_ = MakeButton(inputButtons_, "FB_ICANCEL", "Abbrechen");
  okButton_ = MakeButton(inputButtons_, "FB_IOK", "Übernehmen");
  inputHelpButton_ = MakeButton(inputPanel_, "FB_HELPI", "Hilfe");
  // Every panel starts hidden; each Prepare function shows the ones its kind of box needs.
  inputPanel_->hide();

  messagePanel_ = MakePanel(this, "Pmsg", true);
  messagePicture_ = AddPicture(messagePanel_, QStyle::SP_MessageBoxInformation);
  messagePicture_->setObjectName(QStringLiteral("PmsgPicture"));
  messageButtons_ = MakePanel(messagePanel_, "Panel2", true);
  closeButton_ = MakeButton(messageButtons_, "FB_BREAK2", "Schließen");
  messageHelpButton_ = MakeButton(messagePanel_, "FBhelpS", "Hilfe");
  messagePanel_->hide();

  helpPanel_ = MakePanel(this, "FP_help", false);
  AddPicture(helpPanel_, QStyle::SP_DialogHelpButton);
  helpLabel_ = new TSBHTM(helpPanel_);
  helpLabel_->setObjectName(QStringLiteral("HelpLabel"));
  helpLabel_->SetAutoSizing(true, TAutoSizeType::asVertical);
  helpLabel_->OnAnchorClick = [this](const std::string& target) { AnchorClicked(target); };
  helpPanel_->hide();

  int panel2Width = 100;
  int panel3Width = 180;
  int inputButtonWidth = 80;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 800, 600);
  // Screens wider than 800 pixels get larger text and wider panels: 100 becomes 110, 180 becomes
  // 216, and the 80-pixel input buttons become 96.
  if (screenRect.width() > 800) {
    SetPointSize(textLabel_, 10);
    SetPointSize(helpLabel_, 10);
    SetPointSize(this, 9);
    panel2Width = static_cast<int>(std::lround(panel2Width * 1.1));
    panel3Width = static_cast<int>(std::lround(panel3Width * 1.2));
    inputButtonWidth = static_cast<int>(std::lround(inputButtonWidth * 1.2));
  }
  // 70% of the primary screen's height, 756 of 1080 pixels; the 800 by 600 fallback gives 420.
  maxHeight_ = static_cast<int>(std::lround(screenRect.height() * 0.7));
  setMaximumHeight(maxHeight_);

  // The panels' inner layout; their widths follow the box in LayOutForShowing.
  const int comboHeight = inputBox_->sizeHint().height();
  inputRow_->setGeometry(kPictureSpace, 2, kDesignWidth - kPictureSpace - 4, comboHeight + 4);
  inputCaption_->setGeometry(0, 2, 50, comboHeight);
  inputBox_->setGeometry(54, 2, inputRow_->width() - 56, comboHeight);
  // QRect::bottom is top + height - 1, so with a 22-pixel combo box the buttons start at 2 + 26 -
  // 1 + 3 = 30.
  const int buttonRow = inputRow_->geometry().bottom() + 3;
  inputButtons_->setGeometry(kDesignWidth - panel3Width, buttonRow, panel3Width, kButtonHeight + 4);
  cancelButton_->setGeometry(7, 2, inputButtonWidth, kButtonHeight);
  // Unscaled, cancel and OK end at 7 + 80 + 4 + 80 = 171 pixels within the 180-pixel panel.
  okButton_->setGeometry(7 + inputButtonWidth + 4, 2, inputButtonWidth, kButtonHeight);
  inputHelpButton_->setGeometry(kPictureSpace, buttonRow + 2, 70, kButtonHeight);
  messageButtons_->setGeometry(kDesignWidth - panel2Width, 0, panel2Width, kMessagePanelHeight);
  closeButton_->setGeometry(2, 5, panel2Width - 4, kButtonHeight);
  messageHelpButton_->setGeometry(kPictureSpace, 5, 70, kButtonHeight);
  helpLabel_->setGeometry(kPictureSpace, 0, kDesignWidth - kPictureSpace - 4, kHelpPanelHeight);

  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
  // Each help button passes itself, so ShowHelp disables the one pressed.
  connect(inputHelpButton_, &QPushButton::clicked, this, [this] { ShowHelp(inputHelpButton_); });
  connect(messageHelpButton_, &QPushButton::clicked, this, [this] { ShowHelp(messageHelpButton_); });
  SetCentredOnScreen(this);
  PlaceFormOnMonitor(this, false);
}

TFSB_BOX::~TFSB_BOX() {
  // A box destroyed while still shown would otherwise leave its filter on the application.
  if (filtering_) qApp->removeEventFilter(this);
}

void TFSB_BOX::PrepareMessage(std::string_view message, std::string_view helpText, std::string_view caption) {
  helpPanel_->hide();
  textLabel_->SetHTMLText(FormatBoxText(message));
  messagePanel_->show();
  setWindowTitle(Caption(caption));
  HelpText = std::string(helpText);
  // The help button shows only when there is help text to open.
  messageHelpButton_->setVisible(!HelpText.empty());
  closeButton_->setFocus();
}

void TFSB_BOX::PrepareWarning(std::string_view sentence, std::string_view detail, std::string_view caption) {
  // Both parts are escaped and show literally: the sentence in bold, the detail small and grey
  // after a blank line, and no help.
  PrepareMessage("<B>" + Escaped(sentence) + "</B><BR><BR><FONT COLOR=\"#555555\"><SMALL>" + Escaped(detail) +
                     "</SMALL></FONT>",
                 {}, caption);
  SetPicture(messagePicture_, QStyle::SP_MessageBoxWarning);
}

void TFSB_BOX::PrepareInput(std::string_view defaultValue, std::string_view prompt, std::string_view helpText,
                            unsigned fontStyle, const std::vector<std::string>* items, bool pickFromList,
                            bool hideCancel, std::string_view caption) {
  inputHelpButton_->hide();
  textLabel_->SetHTMLText(FormatBoxText(prompt));
  QFont inputFont = inputBox_->font();
  // fontStyle is a set of fs* bits; each bit switches on one attribute of the input font.
  inputFont.setBold(fontStyle & fsBold);
  inputFont.setItalic(fontStyle & fsItalic);
  inputFont.setUnderline(fontStyle & fsUnderline);
  inputFont.setStrikeOut(fontStyle & fsStrikeOut);
  inputBox_->setFont(inputFont);
  pickFromList_ = pickFromList;
  hasItems_ = items != nullptr;
  // Picking from items makes the combo box read-only; with no items it stays editable, and its
  // text becomes the result.
  if (pickFromList && items) inputBox_->setEditable(false);
  if (items) {
    for (const std::string& item : *items) inputBox_->addItem(ToQString(item));
  }
  // When picking, the default selects the item matching exactly, case included; with no match the
  // index is -1 and nothing is selected.
  if (!pickFromList) {
    inputBox_->setEditText(ToQString(defaultValue));
  } else {
    inputBox_->setCurrentIndex(inputBox_->findText(ToQString(defaultValue), Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
  inputPanel_->show();
  helpPanel_->hide();
  // With the cancel button hidden, Escape confirms instead of cancelling, as HandleKey checks.
  cancelButton_->setVisible(!hideCancel);
  setWindowTitle(Caption(caption));
  HelpText = std::string(helpText);
  inputHelpButton_->setVisible(!HelpText.empty());
  inputBox_->setFocus();
}

void TFSB_BOX::PrepareQuestion(std::string_view question, std::string_view caption) {
  helpPanel_->hide();
  textLabel_->SetHTMLText(FormatBoxText(question));
  // A question reuses the input panel without its input row, with Nein and Ja on the cancel and OK
  // buttons.
  inputRow_->hide();
  inputHelpButton_->hide();
  cancelButton_->setText(QStringLiteral("Nein"));
  okButton_->setText(QStringLiteral("Ja"));
  // The buttons where the message box has its own.
  inputButtons_->move(inputButtons_->x(), 3);
  inputPanel_->show();
  setWindowTitle(Caption(caption));
  okButton_->setFocus();
}

std::string TFSB_BOX::InputResult() const {
  // A cancelled pick returns "-1". An accepted pick from items returns the chosen index as text,
  // so the third item gives "2". Every other case returns the trimmed current text.
  if (result() != QDialog::Accepted) return pickFromList_ ? "-1" : "";
  if (pickFromList_ && hasItems_) return std::to_string(inputBox_->currentIndex());
  return std::string(Trim(FromQString(inputBox_->currentText())));
}

int TFSB_BOX::ButtonPanelHeight() const {
  // 61 pixels only when InputMode() holds and QuestionMode() does not; otherwise 35.
  return InputMode() && !QuestionMode() ? kInputPanelHeight : kMessagePanelHeight;
}

// Height below the text area: a 2-pixel gap + 61 + 7 = 70, or 2 + 35 = 37.
int TFSB_BOX::PanelsHeight() const { return InputMode() && !QuestionMode() ? 70 : 70 - 33; }

// Example: maxHeight_ 756, panels 70, no help: the text area takes the label's height up to 686
// pixels.
int TFSB_BOX::LabelAreaHeight(int labelHeight) const {
  return std::max(0, std::min(labelHeight, maxHeight_ - PanelsHeight() - helpHeight_));
}

void TFSB_BOX::LayOutForShowing() {
  const int width = this->width();
  textLabel_->resize(width, textLabel_->height());
  textLabel_->LayOut();
  const int areaHeight = LabelAreaHeight(textLabel_->height());
  if (areaHeight < textLabel_->height()) {  // the text scrolls: make room for the bar
    // The horizontal bar is off, so the label re-wraps to the narrower width instead of running
    // under the vertical bar.
    textLabel_->resize(width - style()->pixelMetric(QStyle::PM_ScrollBarExtent), textLabel_->height());
    textLabel_->LayOut();
  }
  textArea_->setGeometry(0, 0, width, areaHeight);
  QWidget* panel = InputMode() ? inputPanel_ : messagePanel_;
  // The visible bottom panel sits 2 pixels below the text area.
  panel->setGeometry(0, areaHeight + 2, width, ButtonPanelHeight());
  const int clientHeight = areaHeight + PanelsHeight();
  helpPanel_->setGeometry(0, clientHeight, width, helpPanel_->height());
  // The fixed height stops the user from resizing; from ShowHelp on it includes the help panel.
  setFixedHeight(std::min(clientHeight + helpHeight_, maxHeight_));
}

void TFSB_BOX::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // On the application, so key presses reach HandleKey whichever child has focus; filtering_ keeps
  // the filter from being installed twice.
  if (!filtering_) {
    qApp->installEventFilter(this);
    filtering_ = true;
  }
  LayOutForShowing();
  BringToFront(this);
}

void TFSB_BOX::hideEvent(QHideEvent* event) {
  if (filtering_) {
    // Removed on hiding, so key presses elsewhere no longer pass through this box.
    qApp->removeEventFilter(this);
    filtering_ = false;
  }
  QDialog::hideEvent(event);
}

void TFSB_BOX::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Only a loss of activation counts, and not after a link was opened, so the opened document can
  // stay in front.
  if (event->type() != QEvent::ActivationChange || isActiveWindow() || LinkClicked) return;
  // Checked again after pending events, raising the box only while it is shown, inactive, the
  // active modal widget and no popup is open.
  QTimer::singleShot(0, this, [this] {
    if (LinkClicked || !isVisible() || isActiveWindow()) return;
    if (QApplication::activeModalWidget() != this || QApplication::activePopupWidget()) return;
    BringToFront(this);
  });
}

void TFSB_BOX::ShowHelp(QPushButton* pressed) {
  if (HelpText.empty()) return;
  helpLabel_->SetHTMLText(FormatBoxText(HelpText));
  helpPanel_->resize(width(), helpLabel_->height() + 5);
  // helpHeight_ enters LabelAreaHeight and the final height, so the text area shrinks first when
  // the box would exceed maxHeight_.
  helpHeight_ = helpPanel_->height();
  // Disabled so the same help cannot be opened again.
  pressed->setEnabled(false);
  helpPanel_->show();
  LayOutForShowing();
}

void TFSB_BOX::AnchorClicked(const std::string& target) {
  // Only targets with a scheme or a mailto: address open anything; other anchors are ignored and
  // the box stays open.
  if (target.find("://") == std::string::npos && FindText(target, "mailto:") == std::string_view::npos) return;
  std::string document = target;
  const size_t prefix = FindText(document, "file://");
  if (prefix != std::string_view::npos) {
    // A document link may name its file through the roots; a plain path
    // stays as it is.
    const std::string resolved = ResolveLink(document, false);
    document.erase(prefix, 7);
    if (!resolved.empty()) document = resolved;
  }
  // Set before the box closes, so changeEvent does not pull the box back over the opened document.
  LinkClicked = true;
  OpenDocument("open", "\"" + document + "\"", true);
  reject();
}

bool TFSB_BOX::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // The filter sees every key press in the application; only those for the box or a widget inside
  // it reach HandleKey.
  if (!widget || (widget != this && !isAncestorOf(widget))) return QDialog::eventFilter(watched, event);
  return HandleKey(static_cast<QKeyEvent*>(event));
}

bool TFSB_BOX::HandleKey(QKeyEvent* key) {
  const int code = key->key();
  // F1 is swallowed in every mode.
  if (code == Qt::Key_F1) return true;
  // A message box closes, by rejecting, on any key without Shift, Ctrl or Alt; modifier keys and
  // modified keys pass on unhandled.
  if (!InputMode()) {
    const bool modified = IsModifierKey(code) ||
                          (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (!modified) reject();
    return !modified;
  }
  QWidget* focus = focusWidget();
  switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Return confirms unless focus is on the cancel button, where it cancels.
      if (focus == cancelButton_) {
        reject();
      } else {
        accept();
      }
      return true;
    case Qt::Key_Escape:
      // Escape first closes an open item list; with no cancel button it confirms, otherwise it
      // cancels.
      if (inputBox_->view()->isVisible()) {
        inputBox_->hidePopup();
      } else if (cancelButton_->isHidden()) {
        accept();
      } else {
        reject();
      }
      return true;
    // Left and Right move focus between OK and a visible cancel button; other keys go on to the
    // focused widget.
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (focus == okButton_ && cancelButton_->isVisible()) {
        cancelButton_->setFocus();
        return true;
      }
      if (focus == cancelButton_) {
        okButton_->setFocus();
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Each Show function prepares a box on the stack and runs it modally; the box is gone on return.
void ShowMessageBox(std::string_view message, std::string_view helpText, std::string_view caption) {
  TFSB_BOX box;
  box.PrepareMessage(message, helpText, caption);
  box.exec();
}

void ShowWarningBox(std::string_view sentence, std::string_view detail, std::string_view caption) {
  TFSB_BOX box;
  box.PrepareWarning(sentence, detail, caption);
  box.exec();
}

bool ShowQuestionBox(std::string_view question, std::string_view caption) {
  TFSB_BOX box;
  box.PrepareQuestion(question, caption);
  // True only when the box was accepted.
  return box.exec() == QDialog::Accepted;
}

std::string ShowInputBox(std::string_view defaultValue, std::string_view prompt, std::string_view helpText,
                         unsigned fontStyle, const std::vector<std::string>* items, bool pickFromList, bool hideCancel,
                         std::string_view caption) {
  TFSB_BOX box;
  box.PrepareInput(defaultValue, prompt, helpText, fontStyle, items, pickFromList, hideCancel, caption);
  box.exec();
  // Read after exec while the box still exists, because InputResult needs both the dialog's result
  // and the combo box.
  return box.InputResult();
}

}  // namespace sp
