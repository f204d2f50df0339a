// The article search of the "Ergebnis" tab: a modal dialog with a search
// field and the articles whose number or short description holds every word
// typed (TArticleCatalog), searched again at each keystroke, at most
// kShownArticles of them; "Zuordnen", Return or a double-click picks the
// current article. The catalog must outlive the dialog. GUI thread only.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <optional>
#include <string>
#include <vector>

#include "import/articlecatalog.h"

namespace sp {

inline constexpr size_t kShownArticles = 500;

class TArticleListModel : public QAbstractTableModel {
 public:
  TArticleListModel(const TArticleCatalog& catalog, QObject* parent)
      : QAbstractTableModel(parent), catalog_(catalog) {}
  void SetFound(std::vector<size_t> found);
  // REQUIRES: row < rowCount().
  const TArticleEntry& Article(int row) const { return catalog_.Article(found_[static_cast<size_t>(row)]); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const TArticleCatalog& catalog_;
  std::vector<size_t> found_;
};

class TArticlePicker : public QDialog {
 public:
  // `line`: what the line says of its article, shown above the search;
  // `query`: the search the dialog starts with.
  TArticlePicker(const TArticleCatalog& catalog, const std::string& line, const std::string& query,
                 QWidget* parent);

  // The ID of the article picked, after exec() returned Accepted.
  std::optional<std::string> PickedId() const { return picked_; }

 private:
  void Search();
  void PickCurrent();

  // Components; the object name in quotes.
  QLabel* lineLabel_;          // "PickerLine"
  QLineEdit* queryEdit_;       // "PickerQuery"
  QTableView* articleTable_;   // "PickerArticles"
  QPushButton* pickButton_;    // "PickerPick": "Zuordnen"
  QPushButton* cancelButton_;  // "PickerCancel": "Abbrechen"

  const TArticleCatalog& catalog_;
  TArticleListModel* model_;
  std::optional<std::string> picked_;
};

}  // namespace sp
