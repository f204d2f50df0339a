// Finding a top-level window by its class name. A program that owns such a
// window publishes its window number under the class name; another program
// of the same user finds it there.
//
// POSIX: the number lives as decimal text in a file named after the class in
// the local pipe folder (localpipe.h: $XDG_RUNTIME_DIR or the private temp
// folder, 0700), so only the same user sees it. Publishing replaces the file
// atomically; readers never see half a number. docs/formats/window-class.md
// describes the file. Class names are single path components (no "/", not
// "." or ".."); others are refused (Publish false, Find 0).
// Windows: the window system's own classes. Publishing makes a message-only
// window of the class carrying the number; finding gives a real top-level
// window of the class by its handle (the host's), else a published number.
//
// One window per class: the last publisher wins, as with several windows of
// one class the first found is arbitrary anyway. Safe from any thread, except
// that on Windows a class is withdrawn on the thread that published it (the
// window belongs to that thread). Nothing raises.
#pragma once

#include <cstdint>
#include <string_view>

namespace sp {

inline constexpr std::string_view kHostMainWindowClass = "T_KORVO_Mainform";

// Writes `window` as the window of `className`. False when the folder is
// unusable, the name is invalid or the write failed.
bool PublishWindowClass(std::string_view className, int32_t window);
// Removes the class's entry; true when it is gone afterwards.
bool WithdrawWindowClass(std::string_view className);
// The published window number, or 0 when there is none or the file does not
// hold exactly one decimal number in the 32-bit range.
int32_t FindWindowByClass(std::string_view className);

}  // namespace sp
