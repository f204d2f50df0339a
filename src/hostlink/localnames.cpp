/*
 * Returns this computer's name and the user's name as ANSI text converted from UTF-8, and a sender
 * name that joins the two with "<>".
 */
#include "hostlink/localnames.h"

#include "platform/identity.h"
#include "support/text1252.h"

namespace sp {

namespace {

constexpr size_t kNameBufferSize = 260;

std::string Bounded(const std::string& utf8) {
  std::string ansi = Utf8ToAnsi(utf8);
  // A converted name of 260 bytes or more comes back empty; it is not shortened.
  if (ansi.size() >= kNameBufferSize) ansi.clear();
  return ansi;
}

}  // namespace

std::string ComputerName() { return Bounded(ComputerNameNative()); }

std::string UserName() { return Bounded(UserNameNative()); }

std::string SenderName() { return ComputerName() + "<>" + UserName(); }

}  // namespace sp
