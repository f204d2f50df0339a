// A streaming reader of the XML parts of .xlsx and .ods workbooks, on expat.
// The bytes are fed piece by piece (as TZipArchive inflates them); elements
// and text reach the handler as they are parsed, so no part is held whole.
//
// Names are local names: the namespace is dropped, so the transitional and
// the strict namespaces of a format read alike. Attributes come as local
// name and value pairs, the values UTF-8. Expat runs without its namespace
// processing, which costs more than half of the parse of a big sheet; the
// prefixes an attribute lookup by namespace needs are resolved here, from
// the xmlns declarations in scope.
//
// Untrusted input: a document type declaration (and with it every entity
// declaration) is refused, and so is malformed XML; both raise
// ESpreadSheetError naming the part, kind BadXml, at the byte offset in the
// part where expat stopped. A handler may raise too; the parse then ends
// with that exception, placed (when its thrower gave no offset) at the start
// of the element or text handed to the handler. One stream parses one part,
// on one thread.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

typedef struct XML_ParserStruct* XML_Parser;

namespace sp {

// The namespace prefixes declared on the open elements, innermost last.
class TXmlNamespaces {
 public:
  // Takes the xmlns:p declarations among a start tag's attributes.
  void Enter(const char** pairs);
  void Leave();
  // The URI of `prefix` in scope; empty when it is not declared.
  std::string_view Uri(std::string_view prefix) const;

 private:
  struct TDeclaration {
    size_t depth;
    std::string prefix;
    std::string uri;
  };
  size_t depth_ = 0;
  std::vector<TDeclaration> declarations_;
};

// A start tag's attributes: qualified name, value, ..., then nullptr, as
// expat gives them (use Value()).
class TXmlAttributes {
 public:
  TXmlAttributes(const char** pairs, const TXmlNamespaces& namespaces) : pairs_(pairs), namespaces_(namespaces) {}
  // The value of the attribute with this local name; `found` tells whether
  // there was one.
  std::string_view Value(std::string_view localName, bool* found = nullptr) const;
  // The value of the attribute of this namespace and local name (where
  // formats reuse a local name in an extension namespace).
  std::string_view Value(std::string_view namespaceUri, std::string_view localName, bool* found = nullptr) const;

 private:
  const char** pairs_;
  const TXmlNamespaces& namespaces_;
};

class TXmlHandler {
 public:
  virtual ~TXmlHandler() = default;
  virtual void StartElement(std::string_view name, const TXmlAttributes& attributes) = 0;
  virtual void EndElement(std::string_view name) = 0;
  // Character data, UTF-8, in pieces of any size.
  virtual void Text(std::string_view text) = 0;
};

class TXmlStream {
 public:
  // `part` names the part in error texts.
  TXmlStream(TXmlHandler& handler, std::string part);
  ~TXmlStream();
  TXmlStream(const TXmlStream&) = delete;
  TXmlStream& operator=(const TXmlStream&) = delete;

  void Feed(std::string_view bytes);
  // The end of the part: raises when the document is incomplete.
  void Finish();

 private:
  void Parse(std::string_view bytes, bool last);
  [[noreturn]] void RethrowPlaced(const std::exception_ptr& failure, int64_t offset) const;

  TXmlHandler& handler_;
  std::string part_;
  XML_Parser parser_;
  TXmlNamespaces namespaces_;
};

// The local name of a qualified name (after its prefix and ":").
std::string_view XmlLocalName(std::string_view name);

}  // namespace sp
