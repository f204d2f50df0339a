// An order as the host hands it to the import: the head values the import
// reads (net flag, address name, database folder, tax rate) and the note
// INTERN, put into a host section; and an article table held in memory.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datamap/memtable.h"
#include "datamap/ordermap.h"
#include "hostlink/hostmessage.h"
#include "import/articlelookup.h"
#include "testing/hostsection.h"
#include "testing/mapfixture.h"

namespace sp::testing {

struct TImportOrder {
  bool Netto = true;
  std::string AddressName = "Muster GmbH";
  std::string ConnectPath;
  std::string TaxRate = "19";
  std::optional<std::string> Note;  // the INTERN value; none: no record

  void PutInto(THostSection& section) const {
    TMemTable map;
    DefineMapFields(map);
    AddMapRecord(map, "Netto", "", Netto ? "1" : "0");
    AddMapRecord(map, "ADRESSNAME", "", AddressName);
    AddMapRecord(map, "ConnectPath", "", ConnectPath);
    AddMapRecord(map, "CPSTEUERHIGH", "", TaxRate);
    if (Note) AddMapRecord(map, "INTERN", *Note, "");
    section.Put(map);
  }
};

// The host's order-ready command for the order in `section`.
inline THostCommand OrderReady(const THostSection& section, int32_t hostWindow) {
  THostCommand command;
  command.Code = 6066;
  command.Text = section.Name();
  command.Window = hostWindow;
  return command;
}

// The value of a map record's field, or "(absent)".
inline std::string MapValue(TMemTable& map, const std::string& key, const std::string& field) {
  return map.Locate("Ident", key) ? map.FieldByName(field).AsString() : "(absent)";
}

// Articles by article number, by short description and by ID, and the list
// the clerk's search reads.
class TArticlesInMemory : public IArticleLookup {
 public:
  std::map<std::string, TArticle> ByNumber;
  std::map<std::string, TArticle> ByShortText;
  std::map<std::string, TArticle> ById;
  std::vector<TArticleEntry> List;

  std::vector<TArticleEntry> AllArticles() override { return List; }

  std::optional<TArticle> Find(TArticleField field, std::string_view text) override {
    const auto& table = field == TArticleField::ArticleNumber ? ByNumber
                        : field == TArticleField::ShortText   ? ByShortText
                                                              : ById;
    const auto found = table.find(std::string(text));
    if (found == table.end()) return std::nullopt;
    return found->second;
  }
};

}  // namespace sp::testing
