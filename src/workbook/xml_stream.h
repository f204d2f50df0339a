// A streaming reader of the XML parts of .xlsx and .ods workbooks, on expat.
// The bytes are fed piece by piece (as TZipArchive inflates them); elements
// and text reach the handler as they are parsed, so no part is held whole.
//
// Names are local names: the namespace is dropped, so the transitional and
// the strict namespaces of a format read alike. Attributes come as local
// name and value pairs, the values UTF-8.
//
// Untrusted input: a document type declaration (and with it every entity
// declaration) is refused, and so is malformed XML; both raise
// ESpreadSheetError naming the part. A handler may raise too; the parse then
// ends with that exception. One stream parses one part, on one thread.
#pragma once

#include <string>
#include <string_view>

typedef struct XML_ParserStruct* XML_Parser;

namespace sp {

// A start tag's attributes: local name, value, ..., then nullptr, as expat
// gives them (names still with their namespace; use Value()).
class TXmlAttributes {
 public:
  explicit TXmlAttributes(const char** pairs) : pairs_(pairs) {}
  // The value of the attribute with this local name; `found` tells whether
  // there was one.
  std::string_view Value(std::string_view localName, bool* found = nullptr) const;
  // The value of the attribute of this namespace and local name (where
  // formats reuse a local name in an extension namespace).
  std::string_view Value(std::string_view namespaceUri, std::string_view localName, bool* found = nullptr) const;

 private:
  const char** pairs_;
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

  TXmlHandler& handler_;
  std::string part_;
  XML_Parser parser_;
};

// The local name of an expat name (after the namespace separator).
std::string_view XmlLocalName(const char* name);

}  // namespace sp
