/*
 * Tests DescribeFailure, which turns a caught exception, the action in progress and a file name
 * into a German sentence, and keeps the exception's own text as the detail. When opening a
 * workbook, the exception's type picks the sentence, and for EFOpenError its error number does
 * too. For the store, the article table and the order, the action decides. Under Other, only the
 * workbook readers' and the article table's types are recognized, and everything else gets the
 * general sentence.
 */
#include "frame/failuretext.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>

#include "import/articletable.h"
#include "platform/errors.h"
#include "support/text1252.h"
#include "workbook/compoundfile.h"
#include "workbook/spreadsheetfile.h"

namespace sp {
namespace {

// Rethrows the stored exception so that DescribeFailure receives it as a std::exception reference
// with its dynamic type intact.
TFailureText Describe(const std::exception_ptr& error, TFailureAction action, std::string_view fileName) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return DescribeFailure(caught, action, fileName);
  }
}

TEST(FailureText, ASentenceForWhatHappenedAndTheErrorsTextBelow) {
  using enum TFailureAction;
  struct Case {
    std::exception_ptr error;
    TFailureAction action;
    std::string_view fileName;
    std::string sentence;
  };
  // Sentence tails shared by several cases, converted with Ansi like the rest of the expected
  // texts.
  const std::string damaged = Ansi(
      " ist beschädigt und kann nicht gelesen werden. Öffnen Sie sie im Tabellenprogramm, speichern Sie sie neu "
      "und versuchen Sie es dann noch einmal.");
  const std::string missing =
      Ansi(" gibt es nicht. Prüfen Sie Namen und Ordner, oder wählen Sie die Datei neu aus.");
  const std::string articles =
      Ansi(" kann nicht gelesen werden. Prüfen Sie, ob die Datenbank erreichbar ist, und versuchen Sie es erneut.");
  const std::string general = Ansi("Der Vorgang kann nicht ausgeführt werden. Der Grund steht darunter.");
  // EFOpenError while opening a workbook is decided by its error number: ENOENT reads as missing,
  // EACCES as lacking read permission, EIO as unable to open. The same type under Other gets only
  // the general sentence. An empty file name drops the quoted name, leaving "Die Datei" followed
  // by the tail.
  const Case cases[] = {
      // The workbook: its readers' errors by kind.
      {std::make_exception_ptr(ECompoundError("Damaged compound document: the chain of the directory leaves the "
                                              "file at sector 14")),
       OpenWorkbook, "/a/X.xls", Ansi("Die Datei «/a/X.xls»") + damaged},
      {std::make_exception_ptr(ESpreadSheetError("File is not a valid zip archive: x")), OpenWorkbook, "X.xlsx",
       Ansi("Die Datei «X.xlsx»") + damaged},
      {std::make_exception_ptr(EReadError("Stream read error")), OpenWorkbook, "X", Ansi("Die Datei «X»") + damaged},
      {std::make_exception_ptr(EWorkbookMissing("File is not exists.")), OpenWorkbook, "X",
       Ansi("Die Datei «X»") + missing},
      {std::make_exception_ptr(EFOpenError("Cannot open file", ENOENT)), OpenWorkbook, "X",
       Ansi("Die Datei «X»") + missing},
      {std::make_exception_ptr(EFOpenError("Cannot open file", EACCES)), OpenWorkbook, "X",
       Ansi("Die Datei «X» darf nicht gelesen werden. Bitten Sie Ihren Administrator um das Leserecht, oder "
            "kopieren Sie die Datei in einen eigenen Ordner.")},
      {std::make_exception_ptr(EFOpenError("Cannot open file", EIO)), OpenWorkbook, "X",
       Ansi("Die Datei «X» kann nicht geöffnet werden. Prüfen Sie, ob sie noch da ist und ob ein anderes "
            "Programm sie gesperrt hat.")},
      {std::make_exception_ptr(EWorkbookEncrypted("Could not read the password protected file")), OpenWorkbook, "X",
       Ansi("Die Datei «X» ist mit einem Kennwort geschützt und kann nicht gelesen werden. Speichern Sie sie "
            "im Tabellenprogramm ohne Kennwort und öffnen Sie sie dann hier.")},
      {std::make_exception_ptr(EWorkbookFormatError("File is not a Excel file")), OpenWorkbook, "X",
       Ansi("Die Datei «X» ist keine Arbeitsmappe, die hier gelesen werden kann. Speichern Sie sie im "
            "Tabellenprogramm als .xlsx, .xls, .ods oder .csv und öffnen Sie sie dann hier.")},
      {std::make_exception_ptr(std::bad_alloc()), OpenWorkbook, "X",
       Ansi("Die Datei «X» ist zu groß für den freien Arbeitsspeicher. Schließen Sie andere Programme oder "
            "teilen Sie die Arbeitsmappe auf.")},
      {std::make_exception_ptr(EConvertError("odd")), OpenWorkbook, "X",
       Ansi("Die Datei «X» kann nicht gelesen werden. Der Grund steht darunter.")},
      {std::make_exception_ptr(ECompoundError("broken")), OpenWorkbook, "", "Die Datei" + damaged},
      // The store, the article table and the order: what was being done decides.
      {std::make_exception_ptr(Exception("Das Verzeichnis kann nicht erstellt werden")), ReadStore, "/d/Excel.txt",
       Ansi("Der Regelspeicher «/d/Excel.txt» kann nicht gelesen werden, gespeicherte Regeln fehlen deshalb. "
            "Prüfen Sie den Ordner und Ihre Rechte darin.")},
      {std::make_exception_ptr(EDatabaseError("Article table a.db cannot be opened: no such table")), ReadArticles,
       "/d/a.db", Ansi("Die Artikeltabelle «/d/a.db»") + articles},
      {std::make_exception_ptr(EOSError("System Error.  Code: 2.", 2)), ReadArticles, "/d/a.db",
       Ansi("Die Artikeltabelle «/d/a.db»") + articles},
      {std::make_exception_ptr(EStreamError("Map defekt.")), ReadOrder, "",
       Ansi("Die Daten des Auftrags können nicht gelesen werden. Schließen Sie dieses Fenster und starten Sie den "
            "Import im Auftrag erneut.")},
      {std::make_exception_ptr(EStreamError("Order lines cannot be saved")), SaveOrder, "",
       Ansi("Die Positionen können nicht in den Auftrag übernommen werden; er bleibt, wie er war. Versuchen Sie es "
            "erneut, oder starten Sie den Import im Auftrag neu.")},
      // Anything else: the readers' and the article table's types still tell.
      {std::make_exception_ptr(EArticlesUnavailable("Article table a.db cannot be read: locked")), Other, "",
       "Die Artikeltabelle" + articles},
      {std::make_exception_ptr(ECompoundError("broken")), Other, "", "Die Datei" + damaged},
      {std::make_exception_ptr(EWorkbookMissing("File is not defined.")), Other, "", "Die Datei" + missing},
      {std::make_exception_ptr(EStreamError("Stream read error")), Other, "", general},
      {std::make_exception_ptr(EFOpenError("Error opening file mapping object", ENOENT)), Other, "", general},
      {std::make_exception_ptr(std::bad_alloc()), Other, "", general},
      {std::make_exception_ptr(std::runtime_error("Unbekannter Fehler")), Other, "", general},
  };
  // Every case also checks that Detail is the exception's what() text, unchanged.
  for (const Case& c : cases) {
    const TFailureText text = Describe(c.error, c.action, c.fileName);
    try {
      std::rethrow_exception(c.error);
    } catch (const std::exception& error) {
      SCOPED_TRACE(error.what());
      EXPECT_EQ(text.Sentence, c.sentence);
      EXPECT_EQ(text.Detail, error.what());
    }
  }
}

}  // namespace
}  // namespace sp
