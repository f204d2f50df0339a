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
#include "support/ui/formfont.h"
#include "support/ui/qtext.h"

namespace sp {

namespace {

constexpr int kDesignClientWidth = 356;
constexpr int kDesignClientHeight = 96;
constexpr int kBorder = 3;
constexpr int kPanel2Height = 38;
constexpr int kPanelMargin = 4;

// The application's text on its light input background, every role set
// explicitly: a palette equal to the application's would otherwise be taken
// from the parent, whose window is the caption colour.
void MakeLight(QWidget* panel) {
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Base));
  palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
  panel->setPalette(palette);
}

}  // namespace

TEditor::TEditor(QWidget* parent) : QDialog(parent) {
  setObjectName("Editor");
  setWindowTitle(QStringLiteral("Eingabe"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFont(TahomaFont(8));
  setAutoFillBackground(true);
  QPalette caption = palette();
  caption.setColor(QPalette::Window, caption.color(QPalette::Highlight));
  setPalette(caption);

  Panel1 = new QWidget(this);
  Panel1->setAutoFillBackground(true);
  MakeLight(Panel1);
  Help = new TSBHTM(Panel1);
  Help->OnAnchorClick = [this](const std::string& target) { RE->insert(ToQString(target)); };

  Panel3 = new QWidget(this);
  Panel3->setAutoFillBackground(true);
  MakeLight(Panel3);
  RE = new QLineEdit(Panel3);
  RE->setFrame(false);
  RE->setFont(TahomaFont(10, true));
  RE->setContextMenuPolicy(Qt::CustomContextMenu);
  REMenu = new TTextoxPopupMenu(this);
  connect(RE, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { REMenu->Popup(RE, RE->mapToGlobal(at)); });

  Panel2 = new QWidget(this);
  Panel2->setAutoFillBackground(true);
  MakeLight(Panel2);
  HTMLabel2 = new TSBHTM(Panel2);
  HTMLabel2->SetHTMLText(Ansi("ENTER übernimmt<br>ESC Abbruch"));
  HTMLabel2->SetAutoSizing(true, TAutoSizeType::asBoth);
  PMAIN = new QWidget(Panel2);
  FCANCEL = new QPushButton(QStringLiteral("&Abbruch"), PMAIN);
  FOK = new QPushButton(QStringLiteral("&Fertig"), PMAIN);
  FCANCEL->setAutoDefault(false);
  FOK->setAutoDefault(false);
  connect(FOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCANCEL, &QPushButton::clicked, this, &QDialog::reject);

  // Design layout; only the height follows the help text afterwards.
  const int width = kDesignClientWidth + 2 * kBorder;
  designHeight_ = kDesignClientHeight + 2 * kBorder;
  resize(width, designHeight_);
  Help->SetHTMLText(Ansi("Geben Sie Ihre Daten ein:"));
  Help->SetAutoSizing(true, TAutoSizeType::asBoth);
  Help->move(kPanelMargin, kPanelMargin);
  panel1DesignHeight_ = Help->height() + 2 * kPanelMargin;
  connect(Help, &TSBHTM::AutoSized, this, &TEditor::Panel1Resized);
  FitHelp();
  HTMLabel2->move(kPanelMargin, (kPanel2Height - HTMLabel2->height()) / 2);
  PMAIN->setGeometry(kDesignClientWidth - 170, 0, 170, kPanel2Height);
  FCANCEL->setGeometry(2, 6, 80, 26);
  FOK->setGeometry(86, 6, 80, 26);

  installEventFilter(this);
  RE->installEventFilter(this);
}

void TEditor::SetMaximumWidth(int width) {
  maxClientWidth_ = std::max(width - 2 * kBorder, 2 * kPanelMargin + 1);
  FitHelp();
}

// Unwrapped while it fits, else wrapped at the widest client allowed.
void TEditor::FitHelp() {
  Help->SetAutoSizing(true, TAutoSizeType::asBoth);
  const int widest = maxClientWidth_ - 2 * kPanelMargin;
  if (Help->width() > widest) {
    Help->resize(widest, Help->height());
    Help->SetAutoSizing(true, TAutoSizeType::asVertical);
  }
  Panel1Resized();
}

void TEditor::Panel1Resized() {
  const int panel1Height = Help->height() + 2 * kPanelMargin;
  const int clientWidth = std::min(std::max(kDesignClientWidth, Help->width() + 2 * kPanelMargin), maxClientWidth_);
  const int clientHeight = kDesignClientHeight + std::abs(panel1Height - panel1DesignHeight_);
  resize(clientWidth + 2 * kBorder, clientHeight + 2 * kBorder);
  Panel1->setGeometry(kBorder, kBorder, clientWidth, panel1Height);
  Panel2->setGeometry(kBorder, kBorder + clientHeight - kPanel2Height, clientWidth, kPanel2Height);
  Panel3->setGeometry(kBorder, kBorder + panel1Height, clientWidth, clientHeight - panel1Height - kPanel2Height);
  RE->setGeometry(kPanelMargin, (Panel3->height() - RE->sizeHint().height()) / 2, clientWidth - 2 * kPanelMargin,
                  RE->sizeHint().height());
  PMAIN->move(clientWidth - PMAIN->width(), 0);
}

void TEditor::SetInitialInput(std::string_view text, int selectionStart, int selectionLength,
                              char16_t initialCharacter) {
  initialText_ = std::string(text);
  selectionStart_ = selectionStart;
  selectionLength_ = selectionLength;
  initialCharacter_ = initialCharacter;
}

void TEditor::SetHelpText(std::string_view html) {
  if (html.empty()) return;
  Help->SetHTMLText(html);
  FitHelp();
}

std::string TEditor::InputText() const { return FromQString(RE->text()); }

void TEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RE->setFocus();
  // After the showing has settled, like a message the editor posts itself.
  QTimer::singleShot(0, this, &TEditor::ApplyInitialInput);
}

void TEditor::ApplyInitialInput() {
  RE->setText(ToQString(initialText_));
  const int length = static_cast<int>(RE->text().size());
  const int start = std::clamp(selectionStart_, 0, length);
  RE->setSelection(start, std::clamp(selectionLength_, 0, length - start));
  if (initialCharacter_ != 0) {
    const QString typed(QChar(static_cast<char16_t>(initialCharacter_)));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QApplication::sendEvent(RE, &press);
  }
}

bool TEditor::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == this || watched == RE) && event->type() == QEvent::KeyPress) {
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
  TEditor editor(area->window());
  const QPoint below = area->mapToGlobal(QPoint(cell.left(), cell.top() + defaultRowHeight));
  const QScreen* screen = QGuiApplication::screenAt(below);
  const QRect available = (screen ? screen : area->screen())->availableGeometry();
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
  const QRect cell = grid->model() ? grid->visualRect(grid->model()->index(row, column)) : QRect();
  return EditGridCellAt(grid->viewport(), cell, grid->verticalHeader()->defaultSectionSize(), text, helpHtml,
                        selectionLength, selectionStart, initialCharacter);
}

}  // namespace sp
