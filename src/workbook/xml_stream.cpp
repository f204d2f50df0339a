/*
 * Drives expat in namespace mode, where the parser joins namespace URI and local name with
 * kSeparator. The C callbacks reach the handler through a TParseState that each Parse call sets as
 * user data. Guarded captures the first handler exception so that Parse can rethrow it once
 * XML_Parse returns. Parse then checks a refused document type and expat's own status, and turns
 * each into an ESpreadSheetError naming the part.
 */
#include "workbook/xml_stream.h"

#include <expat.h>

#include <cstring>
#include <exception>

#include "workbook/spreadsheet_file.h"

namespace sp {

namespace {

constexpr char kSeparator = '\x01';

struct TParseState {
  TXmlHandler* handler;
  XML_Parser parser;
  std::exception_ptr failure;
  bool doctype = false;
};

TParseState& State(void* data) { return *static_cast<TParseState*>(data); }

// Stops the parse and keeps the handler's exception, which cannot travel
// through expat's C frames.
template <typename F>
void Guarded(void* data, F&& call) {
  TParseState& state = State(data);
  // Once an exception is kept, any later callback does nothing, so the first one is what Parse
  // rethrows.
  if (state.failure) return;
  try {
    call(*state.handler);
  } catch (...) {
    state.failure = std::current_exception();
    XML_StopParser(state.parser, XML_FALSE);
  }
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  Guarded(data, [&](TXmlHandler& h) { h.StartElement(XmlLocalName(name), TXmlAttributes(attributes)); });
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  Guarded(data, [&](TXmlHandler& h) { h.EndElement(XmlLocalName(name)); });
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  Guarded(data, [&](TXmlHandler& h) { h.Text(std::string_view(text, static_cast<size_t>(length))); });
}

}  // namespace

std::string_view XmlLocalName(const char* name) {
  // The last separator splits off the local name; a name in no namespace has none and comes back
  // whole.
  const char* local = std::strrchr(name, kSeparator);
  return local ? local + 1 : name;
}

std::string_view TXmlAttributes::Value(std::string_view localName, bool* found) const {
  // The pairs end at a null name; the first attribute whose local name matches wins, whatever its
  // namespace.
  for (const char** pair = pairs_; pair[0]; pair += 2) {
    if (XmlLocalName(pair[0]) == localName) {
      if (found) *found = true;
      return pair[1];
    }
  }
  if (found) *found = false;
  return {};
}

std::string_view TXmlAttributes::Value(std::string_view namespaceUri, std::string_view localName, bool* found) const {
  for (const char** pair = pairs_; pair[0]; pair += 2) {
    const std::string_view name = pair[0];
    // Matches only the exact form URI, separator, local name: the size test plus both ends rule
    // out a longer URI that merely starts the same.
    if (name.size() == namespaceUri.size() + 1 + localName.size() && name.starts_with(namespaceUri) &&
        name[namespaceUri.size()] == kSeparator && name.ends_with(localName)) {
      if (found) *found = true;
      return pair[1];
    }
  }
  if (found) *found = false;
  return {};
}

TXmlStream::TXmlStream(TXmlHandler& handler, std::string part)
    : handler_(handler), part_(std::move(part)), parser_(XML_ParserCreateNS(nullptr, kSeparator)) {
  if (!parser_) throw std::bad_alloc();
  XML_SetElementHandler(parser_, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser_, OnText);
  // Workbook parts never declare a document type; refusing it refuses every
  // entity declaration with it, and so entity expansion attacks.
  XML_SetStartDoctypeDeclHandler(parser_, [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    State(data).doctype = true;
    XML_StopParser(State(data).parser, XML_FALSE);
  });
}

TXmlStream::~TXmlStream() { XML_ParserFree(parser_); }

void TXmlStream::Feed(std::string_view bytes) { Parse(bytes, false); }

void TXmlStream::Finish() { Parse({}, true); }

void TXmlStream::Parse(std::string_view bytes, bool last) {
  // The state lives on this frame for the call only; expat reaches it through the user data set
  // next.
  TParseState state{&handler_, parser_, nullptr};
  XML_SetUserData(parser_, &state);
  // Expat takes int lengths.
  constexpr size_t kMaxChunk = 1 << 30;
  // A do loop, so Finish with no bytes still makes one final XML_Parse call; a buffer over 1 GiB
  // goes in 1 GiB pieces, and only the last carries the final flag.
  do {
    const std::string_view chunk = bytes.substr(0, kMaxChunk);
    bytes.remove_prefix(chunk.size());
    const XML_Status status =
        XML_Parse(parser_, chunk.data(), static_cast<int>(chunk.size()), last && bytes.empty() ? XML_TRUE : XML_FALSE);
    // The handler's exception comes first, since it is why expat stopped.
    if (state.failure) std::rethrow_exception(state.failure);
    if (state.doctype) throw ESpreadSheetError("Workbook part \"" + part_ + "\" declares a document type");
    if (status != XML_STATUS_OK)
      throw ESpreadSheetError("Workbook part \"" + part_ + "\" is not well-formed XML: " +
                              XML_ErrorString(XML_GetErrorCode(parser_)) + " (line " +
                              std::to_string(XML_GetCurrentLineNumber(parser_)) + ")");
  } while (!bytes.empty());
}

}  // namespace sp
