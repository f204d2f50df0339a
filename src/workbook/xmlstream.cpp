/*
 * Streams an XML part through expat without namespace mode, so names arrive as written, with their
 * prefixes. TXmlNamespaces keeps its own stack of prefix declarations so attribute lookups can
 * resolve a prefix. Each start tag pushes its declarations before the handler sees it, and each
 * end tag pops them afterwards. A handler's exception is kept with its event's byte offset and, if
 * it is an ESpreadSheetError, is rethrown placed there. A document type or malformed XML raises a
 * BadXml fault at expat's current offset.
 */
#include "workbook/xmlstream.h"

#include <expat.h>

#include <exception>

#include "workbook/spreadsheetfile.h"

namespace sp {

namespace {

struct TParseState {
  TXmlHandler* handler;
  XML_Parser parser;
  TXmlNamespaces* namespaces;
  std::exception_ptr failure;
  int64_t failureOffset = 0;  // of the event whose handler raised
  bool doctype = false;
};

TParseState& State(void* data) { return *static_cast<TParseState*>(data); }

// Stops the parse and keeps the handler's exception, which cannot travel
// through expat's C frames.
template <typename F>
void Guarded(void* data, F&& call) {
  TParseState& state = State(data);
  // Later callbacks do nothing once a failure is kept, so the offset stays that of the first
  // failing event.
  if (state.failure) return;
  try {
    call(*state.handler);
  } catch (...) {
    state.failure = std::current_exception();
    state.failureOffset = XML_GetCurrentByteIndex(state.parser);
    XML_StopParser(state.parser, XML_FALSE);
  }
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  Guarded(data, [&](TXmlHandler& h) {
    TXmlNamespaces& namespaces = *State(data).namespaces;
    // Declarations go in before the handler runs, so prefixes declared on this very tag resolve
    // its own attributes.
    namespaces.Enter(attributes);
    h.StartElement(XmlLocalName(name), TXmlAttributes(attributes, namespaces));
  });
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  Guarded(data, [&](TXmlHandler& h) {
    h.EndElement(XmlLocalName(name));
    // Popping after the handler keeps this element's declarations in scope while its end tag is
    // handled.
    State(data).namespaces->Leave();
  });
}

// Namespace declarations are no attributes of the document.
bool IsDeclaration(std::string_view name) { return name == "xmlns" || name.starts_with("xmlns:"); }

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  Guarded(data, [&](TXmlHandler& h) { h.Text(std::string_view(text, static_cast<size_t>(length))); });
}

// The prefix of a qualified name; empty without one.
std::string_view XmlPrefix(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

}  // namespace

std::string_view XmlLocalName(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

void TXmlNamespaces::Enter(const char** pairs) {
  // Each declaration records the depth it was made at, so Leave drops exactly the closing
  // element's ones.
  ++depth_;
  for (const char** pair = pairs; pair[0]; pair += 2) {
    const std::string_view name = pair[0];
    // Only prefixed declarations are kept, since unprefixed attributes are in no namespace; for
    // xmlns:r the prefix r is stored, 6 characters in.
    if (name.starts_with("xmlns:")) declarations_.push_back({depth_, std::string(name.substr(6)), pair[1]});
  }
}

void TXmlNamespaces::Leave() {
  while (!declarations_.empty() && declarations_.back().depth == depth_) declarations_.pop_back();
  if (depth_ > 0) --depth_;
}

std::string_view TXmlNamespaces::Uri(std::string_view prefix) const {
  // Searched from the newest, so an inner redeclaration hides an outer one: with x bound to u1 on
  // a parent and to u2 on a child, x gives u2 inside the child. An unknown prefix gives an empty
  // view.
  for (auto it = declarations_.rbegin(); it != declarations_.rend(); ++it)
    if (it->prefix == prefix) return it->uri;
  return {};
}

std::string_view TXmlAttributes::Value(std::string_view localName, bool* found) const {
  for (const char** pair = pairs_; pair[0]; pair += 2) {
    // Declarations are skipped, because xmlns:r has local name r and would otherwise answer a
    // lookup of r.
    if (XmlLocalName(pair[0]) == localName && !IsDeclaration(pair[0])) {
      if (found) *found = true;
      return pair[1];
    }
  }
  if (found) *found = false;
  return {};
}

// An unprefixed attribute is in no namespace, whatever the default one.
std::string_view TXmlAttributes::Value(std::string_view namespaceUri, std::string_view localName, bool* found) const {
  for (const char** pair = pairs_; pair[0]; pair += 2) {
    const std::string_view name = pair[0];
    const std::string_view prefix = XmlPrefix(name);
    // The prefix resolves through the declarations in scope at this tag; unprefixed attributes and
    // declarations never match.
    if (!prefix.empty() && prefix != "xmlns" && XmlLocalName(name) == localName && namespaces_.Uri(prefix) == namespaceUri) {
      if (found) *found = true;
      return pair[1];
    }
  }
  if (found) *found = false;
  return {};
}

TXmlStream::TXmlStream(TXmlHandler& handler, std::string part)
    : handler_(handler), part_(std::move(part)), parser_(XML_ParserCreate(nullptr)) {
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

// A handler's fault lies at the element or text it was handed.
void TXmlStream::RethrowPlaced(const std::exception_ptr& failure, int64_t offset) const {
  // Exceptions other than ESpreadSheetError are not caught here and leave unchanged.
  try {
    std::rethrow_exception(failure);
  } catch (ESpreadSheetError& error) {
    error.PlaceIfUnplaced(TReadFaultKind::BadValue, offset, part_);
    throw;
  }
}

void TXmlStream::Parse(std::string_view bytes, bool last) {
  // A fresh state for each call that points at the stream's own namespace stack, so scopes carry
  // across Feed calls.
  TParseState state{&handler_, parser_, &namespaces_, nullptr};
  XML_SetUserData(parser_, &state);
  // Expat takes int lengths.
  constexpr size_t kMaxChunk = 1 << 30;
  // The loop body runs even for Finish's empty input, so expat gets its final call; larger input
  // is cut into 1 GiB pieces.
  do {
    const std::string_view chunk = bytes.substr(0, kMaxChunk);
    bytes.remove_prefix(chunk.size());
    const XML_Status status =
        XML_Parse(parser_, chunk.data(), static_cast<int>(chunk.size()), last && bytes.empty() ? XML_TRUE : XML_FALSE);
    // Checked before the doctype and status, since a handler's exception is why expat stopped.
    if (state.failure) RethrowPlaced(state.failure, state.failureOffset);
    if (state.doctype)
      throw ESpreadSheetError("Workbook part \"" + part_ + "\" declares a document type", TReadFaultKind::BadXml,
                              XML_GetCurrentByteIndex(parser_), part_);
    if (status != XML_STATUS_OK)
      throw ESpreadSheetError("Workbook part \"" + part_ + "\" is not well-formed XML: " +
                                  XML_ErrorString(XML_GetErrorCode(parser_)) + " (line " +
                                  std::to_string(XML_GetCurrentLineNumber(parser_)) + ")",
                              TReadFaultKind::BadXml, XML_GetCurrentByteIndex(parser_), part_);
  } while (!bytes.empty());
}

}  // namespace sp
