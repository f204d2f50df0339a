// The user settings store and the regional settings step.
//
// User settings live in "UserMode.INI", section "MODE", one value per call:
// every call opens its own TFastIniFile, so each read sees the file as it is
// on disk and each write is on disk when the call returns. Strings are stored
// in double quotes with inner quotes doubled, integers in decimal. No call
// raises: a failed read gives the default (strings: what was read so far,
// normally ""), a failed write is lost.
//
// Where: a folder the caller names is taken as it is. The program folder (or
// an empty folder, which means it) stands for UserSettingsFolder(): the
// program folder while this process may write there, as on the system's own
// installations, else the user's configuration folder, made on the first
// write. Reads and writes resolve alike, so they meet in one file.
//
// LoadRegionalSettings runs once at start, on the owner thread, before
// anything formats a number; it fills FormatSettings() from "ALTEURO.INI",
// which an administrator puts into the program folder or a user into the
// configuration folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sp {

// $XDG_CONFIG_HOME/sheetpull/ (only an absolute XDG_CONFIG_HOME counts),
// else $HOME/.config/sheetpull/, else %APPDATA%/sheetpull/ (Windows); "" when
// none of them is set.
std::string UserConfigFolder();
// Where the user settings of a program in `programFolder` go:
// IncludeBackslash(programFolder) while CanWriteInFolder allows it (a
// missing folder does not), else UserConfigFolder(), else the program folder
// all the same.
std::string UserSettingsFolder(std::string_view programFolder);
// IncludeBackslash(folder) + "UserMode.INI"; an empty folder or
// ProgramFolder() is UserSettingsFolder(ProgramFolder()).
std::string UserModeFile(std::string_view folder = {});
// "ALTEURO.INI" in `programFolder` when it is there, else in
// UserConfigFolder() when it is there, else in `programFolder`.
std::string RegionalSettingsFile(std::string_view programFolder);

// Nothing for an empty key.
void WriteUserModeString(std::string_view key, std::string_view value, std::string_view folder = {});
void WriteUserModeInteger(std::string_view key, int32_t value, std::string_view folder = {});
// "" for an empty key. A value beginning with a double quote is unquoted
// (up to its closing quote, doubled quotes made single); an unquoted value is
// cut at an inline comment. With writeBack the result is stored at once, so
// the key exists afterwards.
std::string ReadUserModeString(std::string_view key, std::string_view fallback, std::string_view folder = {},
                               bool writeBack = false);
// The fallback for an empty key or a value that is no number.
int32_t ReadUserModeInteger(std::string_view key, int32_t fallback, std::string_view folder = {},
                            bool writeBack = false);

// Quoting as the store writes strings, and its inverse (the text up to the
// closing quote; the rest when there is none). REQUIRES for Unquote: the
// text begins with a double quote.
std::string QuoteUserModeText(std::string_view text);
std::string UnquoteUserModeText(std::string_view quoted);

// Sets the process's currency text, currency formats, separators and date
// separator from "ALTEURO.INI" in `folder`, or from
// RegionalSettingsFile(ProgramFolder()) when `folder` is empty.
// Errors while reading are ignored; what was set before them stays.
void LoadRegionalSettings(std::string_view folder = {});

}  // namespace sp
