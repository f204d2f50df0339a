#include "import/ui/articlepicker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <array>

#include "support/ui/qtext.h"

namespace sp {

namespace {

constexpr std::array<const char*, 3> kColumns = {"Artikelnummer", "Bezeichnung", "ID"};
constexpr int kRowHeight = 19;

}  // namespace

void TArticleListModel::SetFound(std::vector<size_t> found) {
  beginResetModel();
  found_ = std::move(found);
  endResetModel();
}

int TArticleListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(found_.size());
}

int TArticleListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
}

QVariant TArticleListModel::data(const QModelIndex& index, int role) const {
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
  Line = new QLabel(ToQString(line), this);
  Line->setObjectName(QStringLiteral("PickerLine"));
  Line->setTextFormat(Qt::PlainText);
  Query = new QLineEdit(ToQString(query), this);
  Query->setObjectName(QStringLiteral("PickerQuery"));
  Query->setPlaceholderText(QStringLiteral("Artikelnummer oder Bezeichnung"));
  Articles = new QTableView(this);
  Articles->setObjectName(QStringLiteral("PickerArticles"));
  Articles->setModel(model_);
  Articles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Articles->setSelectionBehavior(QAbstractItemView::SelectRows);
  Articles->setSelectionMode(QAbstractItemView::SingleSelection);
  Articles->verticalHeader()->hide();
  Articles->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Articles->verticalHeader()->setDefaultSectionSize(kRowHeight);
  Articles->horizontalHeader()->setStretchLastSection(true);
  Articles->setColumnWidth(0, 140);
  Articles->setColumnWidth(1, 340);
  Pick = new QPushButton(QStringLiteral("Zuordnen"), this);
  Pick->setObjectName(QStringLiteral("PickerPick"));
  Pick->setDefault(true);
  Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  Cancel->setObjectName(QStringLiteral("PickerCancel"));
  Cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Cancel);
  buttons->addWidget(Pick);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Line);
  layout->addWidget(Query);
  layout->addWidget(Articles, 1);
  layout->addLayout(buttons);
  connect(Query, &QLineEdit::textChanged, this, &TArticlePicker::Search);
  connect(Query, &QLineEdit::returnPressed, this, &TArticlePicker::PickCurrent);
  connect(Articles, &QTableView::doubleClicked, this, &TArticlePicker::PickCurrent);
  connect(Pick, &QPushButton::clicked, this, &TArticlePicker::PickCurrent);
  connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
  Search();
}

void TArticlePicker::Search() {
  model_->SetFound(catalog_.Search(FromQString(Query->text()), kShownArticles));
  if (model_->rowCount() > 0) Articles->selectRow(0);
  Pick->setEnabled(model_->rowCount() > 0);
}

void TArticlePicker::PickCurrent() {
  const QModelIndex current = Articles->currentIndex();
  if (!current.isValid()) return;
  picked_ = model_->Article(current.row()).Id;
  accept();
}

}  // namespace sp
