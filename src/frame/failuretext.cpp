/*
 * Builds the German sentence shown for a failure, which DescribeFailure pairs with the error's own
 * what() text. The sentence is chosen first by the action the user attempted. For OpenWorkbook and
 * Other it is then chosen by the error's dynamic type, and open errors are split further by their
 * errno code. Sentences about a file name it when a name is given, and text with umlauts passes
 * through Ansi.
 */
#include "frame/failuretext.h"

#include <cerrno>
#include <new>

#include "platform/errors.h"
#include "support/text1252.h"
#include "workbook/compoundfile.h"
#include "workbook/spreadsheetfile.h"

namespace sp {

namespace {

// "Die Datei «name»", or "Die Datei" without a name.
std::string Named(std::string_view subject, std::string_view fileName) {
  std::string text(subject);
  if (!fileName.empty()) text += " \xAB" + std::string(fileName) + "\xBB";
  return text;
}

bool IsArticleError(const std::exception& error) {
  // dynamic_cast also matches classes derived from EArticleTableError.
  return dynamic_cast<const EArticleTableError*>(&error) != nullptr;
}

std::string ArticlesSentence(std::string_view fileName) {
  return Named("Die Artikeltabelle", fileName) +
         Ansi(" kann nicht gelesen werden. Prüfen Sie, ob die Datenbank erreichbar ist, und versuchen Sie es "
              "erneut.");
}

std::string OpenFailure(const EFOpenError& error, const std::string& file) {
  // ENOENT and ENOTDIR share the not-found sentence, and EACCES and EPERM share the no-permission
  // one. Any other code, for example EBUSY, gets the generic cannot-open text.
  switch (error.ErrorCode()) {
    case ENOENT:
    case ENOTDIR:
      return file + Ansi(" gibt es nicht. Prüfen Sie Namen und Ordner, oder wählen Sie die Datei neu aus.");
    case EACCES:
    case EPERM:
      return file + Ansi(" darf nicht gelesen werden. Bitten Sie Ihren Administrator um das Leserecht, oder "
                         "kopieren Sie die Datei in einen eigenen Ordner.");
    default:
      return file + Ansi(" kann nicht geöffnet werden. Prüfen Sie, ob sie noch da ist und ob ein anderes "
                         "Programm sie gesperrt hat.");
  }
}

// What went wrong with the workbook, by the error's type; empty for an
// error that says nothing about the file.
std::string WorkbookSentence(const std::exception& error, std::string_view fileName) {
  const std::string file = Named("Die Datei", fileName);
  // The first matching test wins, so an error whose class derives from more than one checked type
  // gets the earlier sentence.
  if (const auto* open = dynamic_cast<const EFOpenError*>(&error)) return OpenFailure(*open, file);
  if (dynamic_cast<const EWorkbookMissing*>(&error))
    return file + Ansi(" gibt es nicht. Prüfen Sie Namen und Ordner, oder wählen Sie die Datei neu aus.");
  if (dynamic_cast<const EWorkbookEncrypted*>(&error))
    return file + Ansi(" ist mit einem Kennwort geschützt und kann nicht gelesen werden. Speichern Sie sie im "
                       "Tabellenprogramm ohne Kennwort und öffnen Sie sie dann hier.");
  if (dynamic_cast<const EWorkbookFormatError*>(&error))
    return file + Ansi(" ist keine Arbeitsmappe, die hier gelesen werden kann. Speichern Sie sie im "
                       "Tabellenprogramm als .xlsx, .xls, .ods oder .csv und öffnen Sie sie dann hier.");
  // Any spreadsheet or stream error not caught above counts as damage to the file.
  if (dynamic_cast<const ESpreadSheetError*>(&error) || dynamic_cast<const EStreamError*>(&error))
    return file + Ansi(" ist beschädigt und kann nicht gelesen werden. Öffnen Sie sie im Tabellenprogramm, "
                       "speichern Sie sie neu und versuchen Sie es dann noch einmal.");
  if (dynamic_cast<const std::bad_alloc*>(&error))
    return file + Ansi(" ist zu groß für den freien Arbeitsspeicher. Schließen Sie andere Programme oder "
                       "teilen Sie die Arbeitsmappe auf.");
  return {};
}

std::string Sentence(const std::exception& error, TFailureAction action, std::string_view fileName) {
  switch (action) {
    case TFailureAction::OpenWorkbook: {
      std::string sentence = WorkbookSentence(error, fileName);
      // An error type that WorkbookSentence does not know still gets a sentence that names the
      // file and points to the detail below it.
      if (!sentence.empty()) return sentence;
      return Named("Die Datei", fileName) + " kann nicht gelesen werden. Der Grund steht darunter.";
    }
    // For ReadStore, ReadArticles, ReadOrder and SaveOrder the sentence depends only on the
    // action, never on the error's type.
    case TFailureAction::ReadStore:
      return Named("Der Regelspeicher", fileName) +
             Ansi(" kann nicht gelesen werden, gespeicherte Regeln fehlen deshalb. Prüfen Sie den Ordner und "
                  "Ihre Rechte darin.");
    case TFailureAction::ReadArticles: return ArticlesSentence(fileName);
    case TFailureAction::ReadOrder:
      return Ansi("Die Daten des Auftrags können nicht gelesen werden. Schließen Sie dieses Fenster und starten "
                  "Sie den Import im Auftrag erneut.");
    case TFailureAction::SaveOrder:
      return Ansi("Die Positionen können nicht in den Auftrag übernommen werden; er bleibt, wie er war. "
                  "Versuchen Sie es erneut, oder starten Sie den Import im Auftrag neu.");
    // Other leaves the switch so that the error's type decides below.
    case TFailureAction::Other: break;
  }
  // Article-table errors are checked before the readers' errors.
  if (IsArticleError(error)) return ArticlesSentence(fileName);
  // Streams and allocations fail elsewhere too; only the readers' own errors
  // surely concern a workbook.
  if (dynamic_cast<const ESpreadSheetError*>(&error) || dynamic_cast<const ECompoundError*>(&error))
    return WorkbookSentence(error, fileName);
  // Any other error under Other gets this generic sentence, which does not name the file.
  return Ansi("Der Vorgang kann nicht ausgeführt werden. Der Grund steht darunter.");
}

}  // namespace

TFailureText DescribeFailure(const std::exception& error, TFailureAction action, std::string_view fileName) {
  // The detail is always what() unchanged, so the user sees the error's own reason under the
  // sentence.
  return {Sentence(error, action, fileName), error.what()};
}

}  // namespace sp
