/*
 * Resolves where the user settings and regional files live and reads and writes single values in
 * the "MODE" section. Each read or write goes through UserModeFile, so both resolve the same
 * folder. Each call opens its own TFastIniFile, writes it back with UpdateFile, and swallows any
 * std::exception. LoadRegionalSettings takes its file from RegionalSettingsFile and fills the
 * process-wide FormatSettings() step by step, so a failure partway keeps the fields already set.
 */
#include "support/settings.h"

#include <exception>

#include "platform/filesys.h"
#include "support/fastini.h"
#include "support/files.h"
#include "support/formatting.h"
#include "support/text1252.h"

namespace sp {

namespace {

constexpr std::string_view kSection = "MODE";
constexpr std::string_view kRegionalFileName = "ALTEURO.INI";

// An empty folder counts as the program folder; any other folder must match ProgramFolder() once
// IncludeBackslash is applied.
bool IsProgramFolder(std::string_view folder) {
  return folder.empty() || IncludeBackslash(folder) == ProgramFolder();
}

}  // namespace

std::string UserConfigFolder() {
  // Environment values come as UTF-8 and are turned into Windows-1252, the system's text. A
  // relative XDG_CONFIG_HOME is dropped, so HOME and then APPDATA are tried.
  std::string base = Utf8ToAnsi(EnvironmentText("XDG_CONFIG_HOME"));
  if (!IsAbsolutePath(base)) base.clear();
  if (base.empty() && !EnvironmentText("HOME").empty()) base = Utf8ToAnsi(EnvironmentText("HOME")) + "/.config";
  if (base.empty()) base = Utf8ToAnsi(EnvironmentText("APPDATA"));
  return base.empty() ? std::string() : IncludeBackslash(base) + "sheetpull" + PathDelimiter;
}

std::string UserSettingsFolder(std::string_view programFolder) {
  const std::string folder = IncludeBackslash(programFolder);
  // CanWriteInFolder takes a UTF-8 path, so the Windows-1252 folder is converted first.
  if (CanWriteInFolder(AnsiToUtf8(folder))) return folder;
  const std::string config = UserConfigFolder();
  return config.empty() ? folder : config;
}

std::string UserModeFile(std::string_view folder) {
  return (IsProgramFolder(folder) ? UserSettingsFolder(ProgramFolder()) : IncludeBackslash(folder)) + "UserMode.INI";
}

std::string RegionalSettingsFile(std::string_view programFolder) {
  const std::string inProgramFolder = IncludeBackslash(programFolder) + std::string(kRegionalFileName);
  const std::string config = UserConfigFolder();
  const std::string inConfigFolder = config.empty() ? std::string() : config + std::string(kRegionalFileName);
  // The program folder wins whenever its file exists. The configuration folder is used only when
  // it is known and its file exists there, so a missing file always resolves to the program
  // folder.
  if (FileExistsSafe(inProgramFolder) || inConfigFolder.empty() || !FileExistsSafe(inConfigFolder))
    return inProgramFolder;
  return inConfigFolder;
}

std::string QuoteUserModeText(std::string_view text) {
  // Each inner quote is doubled, so a"b becomes "a""b".
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

std::string UnquoteUserModeText(std::string_view quoted) {
  std::string text;
  // Starting at 1 skips the opening quote. With "a""b"x the loop yields a"b and stops at the
  // closing quote; without a closing quote the rest of the text is taken.
  for (size_t i = 1; i < quoted.size(); ++i) {
    if (quoted[i] != '"') {
      text += quoted[i];
    } else if (i + 1 < quoted.size() && quoted[i + 1] == '"') {
      text += '"';
      ++i;
    } else {
      break;
    }
  }
  return text;
}

void WriteUserModeString(std::string_view key, std::string_view value, std::string_view folder) {
  if (key.empty()) return;
  try {
    const std::string file = UserModeFile(folder);
    // ForceFolder runs before the ini is opened, so a configuration folder that does not exist yet
    // is made on the first write.
    ForceFolder(ExtractFilePath(file));  // the configuration folder on its first write
    TFastIniFile ini(file);
    ini.WriteString(kSection, key, QuoteUserModeText(value));
    ini.UpdateFile();
  } catch (const std::exception&) {
    // Remembered values are a convenience; losing one must not stop the user.
  }
}

void WriteUserModeInteger(std::string_view key, int32_t value, std::string_view folder) {
  if (key.empty()) return;
  try {
    const std::string file = UserModeFile(folder);
    ForceFolder(ExtractFilePath(file));  // the configuration folder on its first write
    TFastIniFile ini(file);
    ini.WriteInteger(kSection, key, value);
    ini.UpdateFile();
  } catch (const std::exception&) {
  }
}

std::string ReadUserModeString(std::string_view key, std::string_view fallback, std::string_view folder,
                               bool writeBack) {
  if (key.empty()) return {};
  std::string result;
  try {
    TFastIniFile ini(UserModeFile(folder));
    result = ini.ReadString(kSection, key, fallback);
    // The fallback also passes through this test, so a quoted fallback comes back unquoted.
    if (!result.empty() && result.front() == '"') result = UnquoteUserModeText(result);
  } catch (const std::exception&) {
  }
  // This runs after the try block, so a failed read stores "" here rather than the fallback.
  if (writeBack) WriteUserModeString(key, result, folder);
  return result;
}

int32_t ReadUserModeInteger(std::string_view key, int32_t fallback, std::string_view folder, bool writeBack) {
  if (key.empty()) return fallback;
  int32_t result = fallback;
  try {
    TFastIniFile ini(UserModeFile(folder));
    result = ini.ReadInteger(kSection, key, fallback);
  } catch (const std::exception&) {
  }
  // When the key is missing, this stores the fallback, so the key exists afterwards.
  if (writeBack) WriteUserModeInteger(key, result, folder);
  return result;
}

void LoadRegionalSettings(std::string_view folder) {
  TFormatSettings& formats = FormatSettings();
  try {
    TFastIniFile ini(folder.empty() ? RegionalSettingsFile(ProgramFolder())
                                    : IncludeBackslash(folder) + std::string(kRegionalFileName));
    // The currency text is set before the other fields, so a failure in a later read still leaves
    // it set.
    std::string currency = ini.ReadString("EUCHAR", "VALUE", "");
    if (currency.empty()) currency = " \x80";  // a blank and the euro sign
    // The NULL flag wins over a VALUE given in the file.
    if (ini.ReadBool("EUCHAR", "NULL", false)) currency.clear();
    formats.CurrencyString = currency;
    formats.CurrencyFormat = 1;  // amount, then the currency text (its blank included)
    formats.NegCurrFormat = 5;   // minus, amount, currency text
    formats.ThousandSeparator = '.';
    formats.DecimalSeparator = ',';
    formats.CurrencyDecimals = 2;
    formats.DateSeparator = '.';
    // Without EURO, only the two separators change; the currency settings above stay.
    if (!ini.ReadBool("COUNTRY", "EURO", true)) {
      formats.DecimalSeparator = '.';
      formats.ThousandSeparator = '\'';
    }
  } catch (const std::exception&) {
    // A broken regional file leaves the formats as far as they were set.
  }
}

}  // namespace sp
