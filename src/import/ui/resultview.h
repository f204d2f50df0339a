// The "Ergebnis" tab of the import form: what "Prüfen" found. Beside each
// other (a splitter) the order lines the transfer would write and its
// report, one row per entry (rule, sheet, rows, reason, article); above
// them the report's summary.
//
// Both tables are models over the result they were given, which the page
// owns (the sheet captions are copied), so 65,000 lines show at once and a
// workbook opened later leaves them valid. A double-click on a report row
// about source rows in a sheet raises OnSourceRows with its entry.
// GUI thread only.
#pragma once

#include <QAbstractTableModel>
#include <QLabel>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "import/linestack.h"
#include "import/transferreport.h"

namespace sp {

class TOrderLinesTableModel : public QAbstractTableModel {
 public:
  explicit TOrderLinesTableModel(QObject* parent) : QAbstractTableModel(parent) {}
  void SetLines(TDXFDataStack lines);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TDXFDataStack lines_;
};

class TReportTableModel : public QAbstractTableModel {
 public:
  explicit TReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}
  // `captions`: the sheets' captions, by sheet index.
  void SetReport(TTransferReport report, std::vector<std::string> captions);
  const TTransferReport& Report() const { return report_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TTransferReport report_;
  std::vector<std::string> captions_;
};

class TResultPage : public QWidget {
 public:
  explicit TResultPage(QWidget* parent);

  void Show(TDXFDataStack lines, TTransferReport report, std::vector<std::string> captions);
  // Empties both tables and the summary.
  void Clear();

  QLabel* Summary;
  QTableView* Lines;
  QTableView* Report;

  std::function<void(const TReportEntry& entry)> OnSourceRows;

 private:
  void ReportDoubleClicked(const QModelIndex& index);

  TOrderLinesTableModel* linesModel_;
  TReportTableModel* reportModel_;
};

}  // namespace sp
