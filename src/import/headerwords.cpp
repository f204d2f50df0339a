/*
 * Reads column header texts by folding them to upper-case ASCII letters and digits, split into
 * words, and testing that form against word lists for each field. ForEachFolded walks the text and
 * hands each folded letter to a callback. THeaderWords collects the words and their concatenation,
 * and the Names predicates test substrings, whole words or the whole concatenation.
 * MeaningOfHeader runs the predicates in a fixed order where the first match wins, because many
 * headers hold words of several fields.
 */
#include "import/headerwords.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "support/text1252.h"

namespace sp {

namespace {

// Bounds both the folding and MeaningOfHeader's search for '#', so a long cell costs no more than
// a short one.
constexpr size_t kHeaderBytes = 200;
// Longer texts are notes or titles, not column headers.
constexpr size_t kMaxHeaderWords = 6;
constexpr size_t kMaxHeaderLetters = 48;

// The plain form of an upper-cased Windows-1252 letter or digit; "" for
// anything else.
std::string_view Folded(unsigned char upper) {
  // Built once on first use. Bytes not set below stay empty views, which ForEachFolded treats as
  // separators. The single assignments come after the ranges, so 0xC4, inside 0xC0..0xC5, ends as
  // "AE" rather than "A". Only upper-case positions are filled, so callers must upper-case first.
  static const std::array<std::string_view, 256> table = [] {
    std::array<std::string_view, 256> folded{};
    static const char* const kSingles[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C",
                                           "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
                                           "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int c = '0'; c <= '9'; ++c) folded[static_cast<size_t>(c)] = kSingles[c - '0'];
    for (int c = 'A'; c <= 'Z'; ++c) folded[static_cast<size_t>(c)] = kSingles[10 + c - 'A'];
    for (int c = 0xC0; c <= 0xC5; ++c) folded[static_cast<size_t>(c)] = "A";
    for (int c = 0xC8; c <= 0xCB; ++c) folded[static_cast<size_t>(c)] = "E";
    for (int c = 0xCC; c <= 0xCF; ++c) folded[static_cast<size_t>(c)] = "I";
    for (int c = 0xD2; c <= 0xD5; ++c) folded[static_cast<size_t>(c)] = "O";
    for (int c = 0xD9; c <= 0xDB; ++c) folded[static_cast<size_t>(c)] = "U";
    folded[0xC4] = "AE";
    folded[0xC6] = "AE";
    folded[0xC7] = "C";
    folded[0xD0] = "D";
    folded[0xD1] = "N";
    folded[0xD6] = "OE";
    folded[0xD8] = "O";
    folded[0xDC] = "UE";
    folded[0xDD] = "Y";
    folded[0xDF] = "SS";
    folded[0x8A] = "S";
    folded[0x8C] = "OE";
    folded[0x8E] = "Z";
    folded[0x9F] = "Y";
    return folded;
  }();
  return table[upper];
}

// Calls `letters(folded, startsWord)` for each letter or digit of the
// header's first kHeaderBytes bytes outside brackets, in normalised form.
template <typename Letters>
void ForEachFolded(std::string_view text, Letters&& letters) {
  text = text.substr(0, std::min(text.size(), kHeaderBytes));
  char closing = 0;
  bool inWord = false;
  for (const char c : text) {
    // Brackets do not nest: text is skipped up to the first closing bracket of the same kind, so
    // "a (b [c) d" keeps only a and d. A bracket that is never closed drops the rest of the text.
    if (closing) {
      if (c == closing) closing = 0;
      continue;
    }
    if (c == '(' || c == '[') {
      closing = c == '(' ? ')' : ']';
      // A bracket ends a word, so "Preis(€)netto" gives the two words PREIS and NETTO.
      inWord = false;
      continue;
    }
    // Anything that folds to nothing, such as a blank, dot or slash, ends the current word; a byte
    // folded to two letters stays inside one word.
    const std::string_view folded = Folded(UpperTable[static_cast<unsigned char>(c)]);
    if (folded.empty()) {
      inWord = false;
      continue;
    }
    letters(folded, !inWord);
    inWord = true;
  }
}

bool In(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The header's words in normalised form, and all of them joined.
struct THeaderWords {
  std::vector<std::string> Words;
  std::string Joined;

  // Words.back() always exists in the callback because the first letter arrives with startsWord
  // true. For "EP / Stk." Words holds EP and STK, and Joined is EPSTK.
  explicit THeaderWords(std::string_view text) {
    ForEachFolded(text, [this](std::string_view folded, bool startsWord) {
      if (startsWord) Words.emplace_back();
      Words.back() += folded;
      Joined += folded;
    });
  }

  // Has looks across word borders: "Gesamt Betrag" gives GESAMTBETRAG, so BETRAG is found. HasWord
  // needs one word to equal an entry, and Is needs all of Joined to equal one.
  bool Has(std::string_view part) const { return Joined.find(part) != std::string::npos; }
  bool HasAny(std::initializer_list<std::string_view> parts) const {
    return std::any_of(parts.begin(), parts.end(), [this](std::string_view part) { return Has(part); });
  }
  bool Is(std::initializer_list<std::string_view> texts) const {
    return std::find(texts.begin(), texts.end(), Joined) != texts.end();
  }
  bool HasWord(std::initializer_list<std::string_view> words) const {
    return std::any_of(Words.begin(), Words.end(), [&](const std::string& word) {
      return std::find(words.begin(), words.end(), word) != words.end();
    });
  }
  bool EndsWith(std::string_view tail) const { return Joined.ends_with(tail); }
  bool HasLetter() const {
    return std::any_of(Joined.begin(), Joined.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  }
};

bool NamesDescription(const THeaderWords& h) {
  return h.HasAny({"BEZEICHNUNG", "BESCHREIBUNG", "KURZTEXT", "BENENNUNG", "DESCRIPTION", "DESIGNATION",
                   "DESCRIZIONE", "DESIGNAZIONE", "DENOMINAZIONE", "DESCRIPCION", "DENOMINACION",
                   "OMSCHRIJVING", "BENAMING", "DESIGNACION", "LIBELLE", "ARTIKELTEXT", "PRODUKTNAME", "PRODUCTNAME",
                   "ARTIKELNAME", "ITEMNAME", "LEISTUNG", "WARENBEZ"}) ||
         h.HasWord({"DESC", "BEZ", "BESCHR", "DESCR", "DESIGN"}) ||
         h.Is({"TEXT", "NAME", "NAMEN", "CONCEPTO", "OGGETTO", "WARE", "GEGENSTAND", "PRODUKT", "PRODUCT",
               "PRODUIT", "PRODOTTO", "PRODUCTO", "MATERIAL", "ARTIKEL1", "TEXT1", "NAAM"});
}

bool NamesLongText(const THeaderWords& h) {
  return h.HasAny({"LANGTEXT", "LONGTEXT", "LANGBESCHREIBUNG", "LONGDESCRIPTION", "DETAILEDDESCRIPTION",
                   "DESCRIPTIONLONGUE", "TEXTELONG", "DESCRIZIONEESTESA", "DESCRIZIONELUNGA", "TESTOESTESO",
                   "DESCRIPCIONLARGA", "TEXTOLARGO", "LANGEOMSCHRIJVING", "LANGETEKST", "AUSFUEHRLICHEBESCHREIBUNG"});
}

bool NamesDescription2(const THeaderWords& h) {
  if (h.Joined.starts_with("ZUSATZ")) return true;
  if (h.HasAny({"ADDITIONALDESCRIPTION", "ADDITIONALTEXT", "ADDITIONALINFO", "ZUSAETZLICHEBEZEICHNUNG"})) {
    return true;
  }
  // A trailing 2 marks a second description: "Bezeichnung 2" gives BEZEICHNUNG2, whose rest
  // BEZEICHNUNG names a description. The size check keeps a lone "2" from leaving an empty rest.
  if (!h.EndsWith("2") || h.Joined.size() < 2) return false;
  // The rest is parsed again as one word, so word tests see it whole: "Bez. 2" leaves BEZ, which
  // HasWord still matches.
  const THeaderWords rest(std::string_view(h.Joined).substr(0, h.Joined.size() - 1));
  return NamesDescription(rest) || rest.Is({"TEXT", "ARTIKEL"});
}

bool NamesUnit(const THeaderWords& h) {
  if (h.Is({"EINHEIT", "EINH", "EH", "ME", "MEH", "MEINH", "MENGENEINHEIT", "MASSEINHEIT", "BESTELLEINHEIT",
            "BASISEINHEIT", "VERKAUFSEINHEIT", "UNIT", "UOM", "UNITOFMEASURE", "UNITOFMEASUREMENT", "UNITE",
            "UNITEDEMESURE", "UNITA", "UNITADIMISURA", "UM", "UDM", "UNIDAD", "UNIDADDEMEDIDA", "UD", "UNID",
            "EENHEID", "EENH", "UNITMEASURE"})) {
    return true;
  }
  // Any other header holding EINHEIT counts, except price and packaging units, so "Preis je
  // Einheit" is left to the price checks.
  return h.Has("EINHEIT") && !h.HasAny({"PREIS", "VERPACKUNG"}) && h.Joined != "VE";
}

bool NamesDiscount(const THeaderWords& h) {
  return h.HasAny({"RABATT", "DISCOUNT", "REMISE", "SCONTO", "DESCUENTO", "KORTING", "NACHLASS"}) ||
         h.HasWord({"RAB", "DISC", "DTO", "RABAT", "RAB1"});
}

bool NamesQuantity(const THeaderWords& h) {
  return h.HasAny({"MENGE", "ANZAHL", "QUANTITY", "QUANTITE", "QUANTITA", "CANTIDAD", "AANTAL", "STUECKZAHL",
                   "QUANTITIES"}) ||
         h.HasWord({"QTY", "QTE", "QTA", "ANZ", "MNG", "STK", "STUECK", "ST", "PCS", "PIECES", "CANT", "QT",
                    "QUANT", "QTTY", "QUANTIT", "AANT"}) ||
         h.Is({"UNITS", "QTA", "ORDERED", "BESTELLT", "MG", "MGE", "STCK", "UDS", "UNIDADES", "NB", "NBRE", "PEZZI",
               "STUKS"});
}

// EndsWith catches compounds such as "Auftragswert", and starts_with catches "G.-Preis", which
// folds to GPREIS.
bool NamesTotal(const THeaderWords& h) {
  return h.HasAny({"GESAMT", "SUMME", "BETRAG", "TOTAL", "TOTAAL", "AMOUNT", "MONTANT", "IMPORTO", "IMPORTE",
                   "BEDRAG", "EXTENDED", "SOMME", "LINEVALUE", "POSITIONSWERT", "WARENWERT", "NETTOWERT"}) ||
         h.HasWord({"GP", "WERT", "EXT", "VALUE", "VALORE", "VALOR"}) || h.Joined.starts_with("GPREIS") ||
         h.EndsWith("WERT");
}

// A price word that no tax header holds ("Preis inkl. MwSt" is a price,
// "MwSt-Satz" and "Tax rate" are not).
bool NamesPriceItself(const THeaderWords& h) {
  return h.HasAny({"PREIS", "PRICE", "PRIX", "PREZZO", "PRECIO", "PRIJS", "UNITCOST", "UNITARIO"});
}

bool NamesPrice(const THeaderWords& h) {
  return NamesPriceItself(h) ||
         h.HasWord({"EP", "PU", "VK", "EK", "RATE", "TARIF", "PVP", "UVP", "EINZEL", "COST", "EPREIS"}) ||
         h.Is({"PU", "PUHT", "PUTTC", "PUNET", "PUNIT"});
}

bool NamesArticleNumber(const THeaderWords& h) {
  return h.HasAny({"ARTNR", "ARTIKELNR", "ARTIKELNUMMER", "ARTNUMMER", "ARTNO", "ARTICLENO", "ARTICLENUMBER",
                   "ARTICLENR", "ARTIKELNO", "BESTELLNR", "BESTELLNUMMER", "BESTNR", "BESTELLCODE",
                   "MATERIALNR", "MATERIALNUMMER", "MATNR", "ITEMNO", "ITEMNUMBER", "ITEMNR", "ITEMCODE",
                   "ITEMID", "PARTNO", "PARTNUMBER", "PARTNR", "PARTID", "SKU", "REFERENCE", "REFERENZ",
                   "REFERENCIA", "RIFERIMENTO", "CODICE", "CODIGO", "CODART", "PRODUCTCODE", "PRODUCTNO",
                   "PRODUCTNUMBER", "PRODUCTID", "PRODUKTNR", "PRODUKTNUMMER", "ARTIKELCODE", "ARTICLECODE",
                   "ARTICLEID", "ARTIKELID", "TYPENNR", "KATALOGNR", "HERSTELLERNR", "EAN", "GTIN", "REFART",
                   "ARTICOLONR", "NUMEROARTICOLO", "NUMERODARTICLE", "ARTIKELNUMER", "SACHNR", "SACHNUMMER",
                   "TEILENR", "TEILENUMMER", "IDENTNR", "IDENTNUMMER"}) ||
         h.HasWord({"REF", "CODE", "ARTNR", "MATNR", "CODART", "RIF", "COD"});
}

// Only whole headers count, because NR or NO inside a longer header belongs to another field:
// "Artikel-Nr." folds to ARTIKELNR and is no position.
bool NamesPosition(const THeaderWords& h) {
  return h.Is({"POS", "POSITION", "POSNR", "POSNO", "POSITIONSNR", "POSITIONSNUMMER", "POSITIONNR", "LFDNR",
               "LFD", "LFDNUMMER", "LFDPOS", "NR", "NO", "NUMMER", "N", "NUM", "NRO", "ITEM", "LINE", "LINENO",
               "LINENR", "LINENUMBER", "LINEITEM", "OZ", "ORDNUNGSZAHL", "POSTE", "RIGA", "LINEA", "REGEL",
               "ZEILE", "SNO", "SRNO", "SLNO", "SERIALNO", "POSITIE", "POSIZIONE", "POSICION", "NUMERO", "NUMBER"});
}

// STEUER counts anywhere, so "Steuersatz" and "Umsatzsteuer" both match; the short tax names count
// only as whole words.
bool NamesTax(const THeaderWords& h) {
  return h.HasWord({"MWST", "UST", "VAT", "TVA", "IVA", "BTW", "TAX"}) || h.Has("STEUER");
}

}  // namespace

std::string NormalizeHeader(std::string_view text) {
  std::string joined;
  ForEachFolded(text, [&joined](std::string_view folded, bool) { joined += folded; });
  return joined;
}

THeaderMeaning MeaningOfHeader(std::string_view text) {
  const THeaderWords h(text);
  // "#" stands for "number": alone the position, after a noun its code.
  const bool numberSign = text.substr(0, kHeaderBytes).find('#') != std::string_view::npos;
  if (!h.HasLetter()) return numberSign && Trim(text) == "#" ? THeaderMeaning::Position : THeaderMeaning::None;
  if (h.Words.size() > kMaxHeaderWords || h.Joined.size() > kMaxHeaderLetters) return THeaderMeaning::None;
  // For "Part #" the last word is PART, so the column holds codes. A '#' after any other word
  // falls through to the checks below.
  if (numberSign && In(h.Words.back(), {"PART", "ARTICLE", "PRODUCT", "MODEL", "CATALOG", "CAT", "STOCK"})) {
    return THeaderMeaning::ArticleNumber;
  }
  // Price units, currencies and packaging units name no field and end the reading here, before any
  // list below can match them.
  if (h.Has("PREISEINHEIT") || h.Is({"PE", "PER", "WAEHRUNG", "CURRENCY", "DEVISE", "VALUTA", "MONEDA",
                                     "VE", "VPE", "VERPACKUNGSEINHEIT"})) {
    return THeaderMeaning::None;
  }
  // This order settles headers that hold several field words. The second description comes before
  // the first, since "Bezeichnung 2" holds BEZEICHNUNG. The unit comes before the quantity, since
  // "Mengeneinheit" holds MENGE.
  if (NamesDescription2(h)) return THeaderMeaning::Description2;
  if (NamesLongText(h)) return THeaderMeaning::LongText;
  if (NamesUnit(h)) return THeaderMeaning::Unit;
  // A tax header is dropped even when it names an amount: "USt-Betrag" has the word UST and holds
  // BETRAG, but it gives None.
  if (NamesTax(h) && !NamesPriceItself(h)) return THeaderMeaning::None;
  const bool price = NamesPrice(h);
  const bool total = NamesTotal(h);
  // A discount header that also names a total or a price becomes that field instead.
  // "Rabattbetrag" holds BETRAG and gives Total, and "Preis nach Rabatt" holds PREIS and gives
  // UnitPrice.
  if (NamesDiscount(h)) {
    if (total) return THeaderMeaning::Total;
    return price ? THeaderMeaning::UnitPrice : THeaderMeaning::Discount;
  }
  const bool quantity = NamesQuantity(h);
  // A total that names a quantity and no price is a quantity: "Gesamtmenge" gives Quantity.
  // "Gesamtpreis" gives Total, so it is never taken for the unit price.
  if (total) return quantity && !price ? THeaderMeaning::Quantity : THeaderMeaning::Total;
  if (price) return THeaderMeaning::UnitPrice;
  if (quantity) return THeaderMeaning::Quantity;
  if (h.Is({"ARTIKEL", "ARTICLE", "ARTICOLO", "ARTICULO"})) return THeaderMeaning::ArticleNumber;
  if (NamesArticleNumber(h)) return THeaderMeaning::ArticleNumber;
  if (NamesDescription(h)) return THeaderMeaning::Description1;
  if (NamesPosition(h)) return THeaderMeaning::Position;
  return THeaderMeaning::None;
}

// Compares the whole folded header only, so "Artikel" counts and "Artikel-Nr." does not.
bool DependsOnContent(std::string_view text) {
  const THeaderWords h(text);
  return h.Is({"ARTIKEL", "ARTICLE", "ARTICOLO", "ARTICULO", "ITEM", "PRODUKT", "PRODUCT", "PRODUIT", "PRODOTTO",
               "PRODUCTO", "MATERIAL", "NR", "NO", "NUMMER", "NUMBER", "NUM", "N", "NRO", "NUMERO"});
}

TPriceKind PriceKindOfHeader(std::string_view text) {
  const THeaderWords h(text);
  // The tax check comes first, so "Nettopreis inkl. MwSt" gives WithTax. After-discount words come
  // before list-price words, so "Netto-Listenpreis" gives AfterDiscount.
  if (h.HasAny({"INKL", "INCL", "TTC", "WITHVAT", "MITMWST"})) return TPriceKind::WithTax;
  if (h.HasAny({"NACHRABATT", "AFTERDISCOUNT", "DISCOUNTED", "RABATTIERT", "NETTO", "NETPRICE", "ENDPREIS",
                "IHRPREIS", "YOURPRICE", "SONDERPREIS", "AKTIONSPREIS", "PRIXNET", "NETPRIJS", "NETTOPRIJS"}) ||
      h.HasWord({"NET", "NETT", "NETO", "NETTO", "SCONTATO"})) {
    return TPriceKind::AfterDiscount;
  }
  if (h.HasAny({"LISTE", "LIST", "BRUTTO", "GROSS", "KATALOG", "CATALOG", "VORRABATT", "BEFOREDISCOUNT",
                "PRIXPUBLIC", "LISTINO", "TARIF", "BRUTO"}) ||
      h.HasWord({"UVP", "RRP", "MSRP", "PVP"})) {
    return TPriceKind::BeforeDiscount;
  }
  return TPriceKind::Plain;
}

}  // namespace sp
