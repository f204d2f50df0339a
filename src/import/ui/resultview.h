// The "Ergebnis" tab of the import form: what "Prüfen" found. Above, the
// summary (the faults that kept rules from running, at most three, the rest
// in its tool tip, then the counts; word-wrapped) beside "Artikel zuordnen",
// "Zuordnung entfernen" and "Bericht speichern"; below, in a splitter, the
// order lines the transfer would write (two thirds of the height) over its
// report, one row per entry (rule, sheet, rows, reason, article). Columns are
// titled as import/resulttables.h names them and sized to their titles and
// the cells of a few hundred rows, at most 40 average characters wide; a
// cell too narrow for its text elides it and shows it whole as a tool tip.
// Rows with a finding are filled as the saved .xlsx fills them (light red: a
// problem, such as an article not found; light yellow: a note).
//
// Both tables are models over the result they were given, which the page
// owns (the sheet captions are copied), so 65,000 lines show at once and a
// workbook opened later leaves them valid. A double-click on a report row
// about source rows in a sheet raises OnSourceRows with its entry.
// "Artikel zuordnen" and "Zuordnung entfernen", enabled while a line is
// selected, raise OnPairLine and OnUnpairLine with it.
// "Bericht speichern" asks for a file in a German save dialog
// and writes the result as CSV or .xlsx by the type chosen
// (import/resultfile.h); a failure is shown in the message box.
// GUI thread only.
#pragma once

#include <QAbstractTableModel>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "import/transferlines.h"
#include "import/resulttables.h"
#include "import/transferreport.h"

namespace sp {

class TOrderLinesTableModel : public QAbstractTableModel {
 public:
  explicit TOrderLinesTableModel(QObject* parent) : QAbstractTableModel(parent) {}
  // `marks`: one per line.
  void SetLines(TDXFDataStack lines, std::vector<TRowMark> marks);
  const TDXFDataStack& Lines() const { return lines_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TDXFDataStack lines_;
  std::vector<TRowMark> marks_;
};

class TReportTableModel : public QAbstractTableModel {
 public:
  explicit TReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}
  // `captions`: the sheets' captions, by sheet index.
  void SetReport(TTransferReport report, std::vector<std::string> captions);
  const TTransferReport& Report() const { return report_; }
  const std::vector<std::string>& Captions() const { return captions_; }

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

  // Asks for the file and writes the result shown.
  void SaveReportClick();

  std::function<void(const TReportEntry& entry)> OnSourceRows;
  std::function<void(const TDataLineStack& line)> OnPairLine;
  std::function<void(const TDataLineStack& line)> OnUnpairLine;

 private:
  void ReportDoubleClicked(const QModelIndex& index);
  void LineSelectionChanged();
  // The selected line, or nullptr.
  const TDataLineStack* SelectedLine() const;
  // The chosen name, with the extension of the chosen type when it has
  // neither, or empty when cancelled.
  std::string AskFileName();

  // Components; the object name in quotes.
  QLabel* summary_;             // "ResultSummary"
  QPushButton* saveButton_;     // "SaveReport": "Bericht speichern"; disabled while nothing is shown
  QPushButton* pairButton_;     // "PairLine": "Artikel zuordnen"
  QPushButton* unpairButton_;   // "UnpairLine": "Zuordnung entfernen"
  QTableView* linesTable_;      // "ResultLines"
  QTableView* reportTable_;     // "ResultReport"
  QFileDialog* saveDialog_;     // "SaveDialog"
  TOrderLinesTableModel* linesModel_;
  TReportTableModel* reportModel_;
};

}  // namespace sp
