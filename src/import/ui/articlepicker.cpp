/*
 * Implements the modal article-picking dialog and the table model behind it. The model keeps only
 * indices into the catalog, which SetFound replaces in one reset, and reads each row's number,
 * short text and ID through Article. The dialog searches once on construction and again on every
 * text change, selects the first hit and enables "Zuordnen" only while there are hits. Return, a
 * double-click or the button store the current row's article ID and accept the dialog.
 */
#include "import/ui/articlepicker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <array>

#include "support/ui/formbutton.h"
#include "support/ui/qtext.h"

namespace sp {

namespace {

// The order must match data(): column 0 is the number, 1 the short text, and any other column the
// ID. headerData takes its titles from here by section.
constexpr std::array<const char*, 3> kColumns = {"Artikelnummer", "Bezeichnung", "ID"};
constexpr int kRowHeight = 19;

}  // namespace

// Resetting around the swap makes the view drop its rows, selection and current index before the
// old indices stop being valid.
void TArticleListModel::SetFound(std::vector<size_t> found) {
  beginResetModel();
  found_ = std::move(found);
  endResetModel();
}

int TArticleListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows, so a valid parent gets none.
  return parent.isValid() ? 0 : static_cast<int>(found_.size());
}

int TArticleListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
}

QVariant TArticleListModel::data(const QModelIndex& index, int role) const {
  // Only display text is served; every other role, and an invalid index, gets an empty variant.
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const TArticleEntry& article = Article(index.row());
  switch (index.column()) {
    case 0: return ToQString(article.Number);
    case 1: return ToQString(article.ShortText);
    default: return ToQString(article.Id);
  }
}

QVariant TArticleListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return QString::fromLatin1(kColumns[static_cast<size_t>(section)]);
}

TArticlePicker::TArticlePicker(const TArticleCatalog& catalog, const std::string& line, const std::string& query,
                               QWidget* parent)
    : QDialog(parent), catalog_(catalog), model_(new TArticleListModel(catalog, this)) {
  setObjectName(QStringLiteral("ArticlePicker"));
  setWindowTitle(QStringLiteral("Artikel zuordnen"));
  resize(640, 420);
  lineLabel_ = new QLabel(ToQString(line), this);
  lineLabel_->setObjectName(QStringLiteral("PickerLine"));
  lineLabel_->setTextFormat(Qt::PlainText);
  queryEdit_ = new QLineEdit(ToQString(query), this);
  queryEdit_->setObjectName(QStringLiteral("PickerQuery"));
  queryEdit_->setPlaceholderText(QStringLiteral("Artikelnummer oder Bezeichnung"));
  articleTable_ = new QTableView(this);
  articleTable_->setObjectName(QStringLiteral("PickerArticles"));
  articleTable_->setModel(model_);
  articleTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  articleTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  articleTable_->setSelectionMode(QAbstractItemView::SingleSelection);
  articleTable_->verticalHeader()->hide();
  articleTable_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  articleTable_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  articleTable_->horizontalHeader()->setStretchLastSection(true);
  articleTable_->setColumnWidth(0, 140);
  articleTable_->setColumnWidth(1, 340);
  pickButton_ = new QPushButton(QStringLiteral("Zuordnen"), this);
  pickButton_->setObjectName(QStringLiteral("PickerPick"));
  pickButton_->setDefault(true);
  cancelButton_ = FormButton(this, "PickerCancel", QStringLiteral("Abbrechen"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(pickButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lineLabel_);
  layout->addWidget(queryEdit_);
  layout->addWidget(articleTable_, 1);
  layout->addLayout(buttons);
  connect(queryEdit_, &QLineEdit::textChanged, this, &TArticlePicker::Search);
  connect(queryEdit_, &QLineEdit::returnPressed, this, &TArticlePicker::PickCurrent);
  connect(articleTable_, &QTableView::doubleClicked, this, &TArticlePicker::PickCurrent);
  connect(pickButton_, &QPushButton::clicked, this, &TArticlePicker::PickCurrent);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  // Runs the starting query, so the table is already filled and the first hit is selected when the
  // dialog opens.
  Search();
}

void TArticlePicker::Search() {
  model_->SetFound(catalog_.Search(FromQString(queryEdit_->text()), kShownArticles));
  // selectRow also makes row 0 the current row, so Return picks the first hit without a click.
  if (model_->rowCount() > 0) articleTable_->selectRow(0);
  pickButton_->setEnabled(model_->rowCount() > 0);
}

void TArticlePicker::PickCurrent() {
  const QModelIndex current = articleTable_->currentIndex();
  // After a search with no hits the reset leaves no current index, so Return in the search field
  // does nothing here.
  if (!current.isValid()) return;
  // picked_ is set before accept(), so PickedId already holds it when exec() returns Accepted.
  picked_ = model_->Article(current.row()).Id;
  accept();
}

}  // namespace sp
