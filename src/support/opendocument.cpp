/*
 * Opens documents in a program chosen per extension, away from the caller's thread. OpenDocument
 * takes the program remembered in the program memory file, or else the desktop association, and
 * skips that lookup for URLs. When allowed, it asks the installed chooser and remembers the pick.
 * It then posts a job to a two-thread pool. There RunShellJob either hands the document to the
 * desktop opener or starts the program and waits for it on a detached thread. WaitForOpenJobs
 * blocks until the pool is idle.
 */
#include "support/opendocument.h"

#include <atomic>
#include <thread>

#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "support/files.h"
#include "support/links.h"
#include "support/stringlistex.h"
#include "support/text1252.h"
#include "support/workerpool.h"

namespace sp {

namespace {

// Atomic so installing and opening may happen on different threads. Null means no chooser is
// asked.
std::atomic<IProgramChooser*> installedChooser{nullptr};

// What one background opening needs; the worker touches nothing else.
struct TShellThreadJob {
  std::string verb;
  std::string document;
  std::string program;  // empty: the desktop opener
};

TWorkerPool& ShellPool() {
  static TWorkerPool pool(2);
  return pool;
}

void RunShellJob(const TShellThreadJob& job) {
  // The job carries the document as the caller gave it, so quotes are removed here.
  std::string document = UnquoteDocument(job.document);
  if (document.empty()) return;
  // A leading "-" would be read as an option by the started program, so "-notes.txt" becomes
  // "./-notes.txt".
  if (document.front() == '-') document = "./" + document;
  if (job.program.empty()) {
    OpenWithDesktop(job.verb, AnsiToUtf8(document));
    return;
  }
  const int pid = RunProgram(job.program, {document}, false);
  // A started program is our child until it ends; waiting for it on a thread
  // of its own keeps the pool free and leaves no zombie behind.
  if (pid != 0) std::thread([pid] { WaitProcess(pid); }).detach();
}

TStringListEx LoadProgramMemory(const std::string& file) {
  TStringListEx memory;
  try {
    LoadStringsRetry(memory.Lines, file);
  } catch (const Exception&) {
    memory.Lines.clear();
  }
  return memory;
}

}  // namespace

void InstallProgramChooser(IProgramChooser* chooser) { installedChooser.store(chooser); }

std::string ProgramMemoryFile() {
  static constexpr std::string_view kName = "OpenFileEx.txt";
  const std::string target = ClientRootFolder() + std::string(kName);
  // With overwrite, a memory file left in the old plugin folder replaces an existing one at the
  // target.
  AdoptOldFile(ProgramFolder() + "PLUGINS" + PathDelimiter + std::string(kName), target, true);
  return target;
}

std::string UnquoteDocument(std::string_view document) {
  // Only a pair of quotes around the whole text is removed; a lone quote stays.
  if (document.size() >= 2 && document.front() == '"' && document.back() == '"') {
    document = document.substr(1, document.size() - 2);
  }
  return std::string(document);
}

std::string AssociatedProgram(std::string_view document) {
  return std::string(Trim(Utf8ToAnsi(DesktopProgramFor(AnsiToUtf8(UnquoteDocument(document))))));
}

std::string ChooseProgram(std::string_view document) {
  const std::string extension = AnsiLowerCase(ExtractFileExt(UnquoteDocument(document)));
  // Choices are keyed by the lower-cased extension. An empty entry falls back to the desktop
  // association.
  const std::string remembered = LoadProgramMemory(ProgramMemoryFile()).ValueOf(extension);
  return remembered.empty() ? AssociatedProgram(document) : remembered;
}

void OpenDocument(std::string_view verb, std::string_view document, bool askAllowed) {
  const std::string plain = UnquoteDocument(document);
  std::string program = IsUrl(plain) ? std::string() : ChooseProgram(plain);

  IProgramChooser* chooser = installedChooser.load();
  if (askAllowed && chooser && chooser->ChoiceRequested()) {
    const std::string preset = AssociatedProgram(plain);
    std::string chosen;
    // A cancelled choice opens nothing. The folder of the current program is passed only when the
    // desktop knows no association.
    if (!chooser->ChooseProgram(preset, preset.empty() ? ExtractFilePath(program) : std::string(), chosen)) return;
    const std::string file = ProgramMemoryFile();
    TStringListEx memory = LoadProgramMemory(file);
    // Stored under the same lower-cased key ChooseProgram looks up.
    memory.SetValueOf(AnsiLowerCase(ExtractFileExt(plain)), chosen);
    try {
      SaveStringsRetry(memory.Lines, file);
    } catch (const Exception&) {
      // Not remembered this time; the document still opens with the pick.
    }
    program = chosen;
  }

  // The job holds its own copies of the strings, so the worker needs nothing from the caller after
  // this returns.
  ShellPool().Post([job = TShellThreadJob{std::string(verb), std::string(document), program}] { RunShellJob(job); });
}

// Waits only for the posted jobs. Waits for started programs run on detached threads outside the
// pool.
void WaitForOpenJobs() { ShellPool().WaitIdle(); }

}  // namespace sp
