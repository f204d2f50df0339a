/*
 * Turns order data map records into TOrderHead fields through one table that maps an Ident key to
 * a setter, built once on first use, and writes the head back out as report lines.
 * InterpretOrderRecord looks up the current record's Ident and hands the setter the record's
 * ValueB text. Only the two FULLNAME setters ignore that text and read the record's ValueA
 * themselves. AddressLines and AddressOneLine derive the two address forms that an ADRESSLONG
 * record sets together.
 */
#include "frame/orderhead.h"

#include <cmath>
#include <functional>
#include <unordered_map>

#include "datamap/calcdatafiler.h"
#include "support/csvfield.h"
#include "support/formatting.h"
#include "support/inifile.h"

namespace sp {

namespace {

// Parse failures always yield the fallback, whatever IniTextToInteger leaves in value; for example
// "abc" with fallback -1 gives -1.
int32_t IntegerOr(std::string_view text, int32_t fallback) {
  int32_t value = fallback;
  return IniTextToInteger(text, value) ? value : fallback;
}

// A flag kept as an integer's lowest byte.
bool LowByteFlag(std::string_view text) { return (IntegerOr(text, 0) & 0xFF) != 0; }

// Only the day is kept: floor drops the time fraction, so 45000.75 formats as day 45000 in the
// regional short date format. Unparsable text gives an empty string.
std::string ShortDate(std::string_view text) {
  TDateTime value = 0;
  if (!TextToDateTime(text, value)) return {};
  return FormatDateTime(FormatSettings().ShortDateFormat, std::floor(value));
}

// Decompression is always requested here, whatever the head's CanCompress says, and every
// remaining byte of ValueA is read.
std::string FullName(TMemTable& map) { return TCalcDataFiler::OpenValueA(map, true)->ReadRest(); }

using TSetter = std::function<void(TOrderHead& head, TMemTable& map, const std::string& value)>;

// Key -> conversion. Keys are unique, so a record matches one entry at most.
std::unordered_map<std::string, TSetter> BuildSetters() {
  std::unordered_map<std::string, TSetter> s;
  // Each helper registers a setter that captures a pointer to member, so one lambda shape serves
  // every field of its type.
  auto text = [&s](const std::string& key, std::string TOrderHead::*field) {
    s[key] = [field](TOrderHead& h, TMemTable&, const std::string& v) { h.*field = v; };
  };
  auto integer = [&s](const std::string& key, int32_t TOrderHead::*field, int32_t fallback) {
    s[key] = [field, fallback](TOrderHead& h, TMemTable&, const std::string& v) { h.*field = IntegerOr(v, fallback); };
  };
  // Only the integer's low byte counts, so "256" gives false and "257" gives true; unparsable text
  // gives false.
  auto flag = [&s](const std::string& key, bool TOrderHead::*field) {
    s[key] = [field](TOrderHead& h, TMemTable&, const std::string& v) { h.*field = LowByteFlag(v); };
  };
  // Unparsable numbers become 0.0.
  auto number = [&s](const std::string& key, double TOrderHead::*field) {
    s[key] = [field](TOrderHead& h, TMemTable&, const std::string& v) { h.*field = TextToFloatOr(v, 0.0); };
  };

  text("ConnectPath", &TOrderHead::ConnectPath);
  // CANCOMPRESS, like ORGADRESSL_VALID below, is true only for the exact text "1", so "01" or "2"
  // gives false, unlike the low-byte flags.
  s["CANCOMPRESS"] = [](TOrderHead& h, TMemTable&, const std::string& v) { h.CanCompress = v == "1"; };
  flag("Netto", &TOrderHead::Netto);
  flag("DM", &TOrderHead::DM);
  integer("CPID", &TOrderHead::CPID, 0);
  integer("CPAdressID", &TOrderHead::CPAdressID, 0);
  integer("CPID_ORDER", &TOrderHead::CPID_ORDER, 0);
  flag("Browse", &TOrderHead::Browse);
  text("ADRESSNAME", &TOrderHead::ADRESSNAME);
  number("CPSTEUERHIGH", &TOrderHead::CPSTEUERHIGH);
  number("CPSTEUERLOW", &TOrderHead::CPSTEUERLOW);
  text("CalcFileName", &TOrderHead::CalcFileName);
  integer("Screen", &TOrderHead::Screen, 0);
  // Both fields come from the same record, so the one-line form always matches the last ADRESSLONG
  // that was read.
  s["ADRESSLONG"] = [](TOrderHead& h, TMemTable&, const std::string& v) {
    h.ADRESSLONG = AddressLines(v);
    h.AdressOneLine = AddressOneLine(h.ADRESSLONG);
  };
  s["DATE"] = [](TOrderHead& h, TMemTable&, const std::string& v) { h.DATE = ShortDate(v); };
  // Registers keys InfoFields-0 to InfoFields-9; each captured index stays below kInfoFieldCount.
  for (int i = 0; i < kInfoFieldCount; ++i) {
    s["InfoFields-" + std::to_string(i)] = [i](TOrderHead& h, TMemTable&, const std::string& v) {
      h.InfoFields[i] = v;
    };
  }
  text("CPKNR", &TOrderHead::CPKNR);
  text("MANDANTUID", &TOrderHead::MANDANTUID);
  integer("INTGUID", &TOrderHead::INTGUID, 0);
  text("IDENTITY", &TOrderHead::IDENTITY);
  // The ValueB argument is ignored; the name comes from the record's ValueA through FullName.
  s["ORGADRESSR_FULLNAME"] = [](TOrderHead& h, TMemTable& m, const std::string&) {
    h.ORGADRESSR_FULLNAME = FullName(m);
  };
  s["ORGADRESSL_VALID"] = [](TOrderHead& h, TMemTable&, const std::string& v) { h.ORGADRESSL_VALID = v == "1"; };
  s["ORGADRESSL_FULLNAME"] = [](TOrderHead& h, TMemTable& m, const std::string&) {
    h.ORGADRESSL_FULLNAME = FullName(m);
  };
  // Registers 18 keys, from ORGADRESSR_ABT to ORGADRESSL_LAND; each part index writes the same
  // slot in its side's array.
  for (int i = 0; i < kOrgAddressPartCount; ++i) {
    const std::string part(kOrgAddressParts[i]);
    s["ORGADRESSR_" + part] = [i](TOrderHead& h, TMemTable&, const std::string& v) { h.ORGADRESSR[i] = v; };
    s["ORGADRESSL_" + part] = [i](TOrderHead& h, TMemTable&, const std::string& v) { h.ORGADRESSL[i] = v; };
  }
  text("CPID_ORDER_SMART", &TOrderHead::CPID_ORDER_SMART);
  // ZConditionIndex is the only integer whose fallback is -1; all others fall back to 0.
  integer("ZConditionIndex", &TOrderHead::ZConditionIndex, -1);
  number("SUMMENETTONOVERSAND", &TOrderHead::SUMMENETTONOVERSAND);
  number("SUMMENETTO", &TOrderHead::SUMMENETTO);
  number("SUMMEBRUTTO", &TOrderHead::SUMMEBRUTTO);
  number("SUMMESTEUERLOW", &TOrderHead::SUMMESTEUERLOW);
  number("SUMMESTEUERHIGH", &TOrderHead::SUMMESTEUERHIGH);
  number("VSBRUTTO", &TOrderHead::VSBRUTTO);
  number("VSNETTO", &TOrderHead::VSNETTO);
  text("ZZTEXT", &TOrderHead::ZZTEXT);
  text("SKTEXT", &TOrderHead::SKTEXT);
  return s;
}

// The table is built on the first call and reused by every later lookup.
const std::unordered_map<std::string, TSetter>& Setters() {
  static const std::unordered_map<std::string, TSetter> setters = BuildSetters();
  return setters;
}

std::string Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

void InterpretOrderRecord(TMemTable& map, TOrderHead& head) {
  // The Ident is compared exactly, case included; an unknown key returns without touching the
  // head.
  const auto setter = Setters().find(map.FieldByName("Ident").AsString());
  if (setter == Setters().end()) return;
  // Every setter gets ValueB as text; setters that need ValueA read it from the map themselves.
  setter->second(head, map, map.FieldByName("ValueB").AsString());
}

std::string AddressLines(std::string_view text) {
  std::string lines;
  lines.reserve(text.size());
  for (const char c : text) {
    // Each 0xAC byte in the stored address marks a line break and becomes CR LF.
    if (static_cast<unsigned char>(c) == 0xAC) lines += "\r\n";
    else lines += c;
  }
  std::string joined;
  joined.reserve(lines.size());
  // The scan collapses each four-byte CR LF CR LF into one CR LF and continues after it. So three
  // breaks in a row (six bytes) become two: the first four bytes collapse and the last pair is
  // copied.
  for (size_t i = 0; i < lines.size();) {
    if (lines.compare(i, 4, "\r\n\r\n") == 0) {
      joined += "\r\n";
      i += 4;
    } else {
      joined += lines[i++];
    }
  }
  return joined;
}

// A lone CR or LF is copied unchanged; only a full CR LF pair becomes a blank.
std::string AddressOneLine(std::string_view lines) {
  std::string line;
  line.reserve(lines.size());
  for (size_t i = 0; i < lines.size();) {
    if (lines.compare(i, 2, "\r\n") == 0) {
      line += ' ';
      i += 2;
    } else {
      line += lines[i++];
    }
  }
  return line;
}

// MapName and ClosedWithoutOk are reported even though no key in the setter table sets them; the
// order session fills them.
std::vector<std::string> HeadReportLines(const TOrderHead& h) {
  std::vector<std::string> lines;
  auto text = [&lines](std::string_view name, std::string_view value) {
    std::string line(name);
    line += '=';
    // Every value passes through AppendEscaped, so even ADRESSLONG's CR LF stays within its line.
    AppendEscaped(line, value);
    lines.push_back(std::move(line));
  };
  auto flag = [&text](std::string_view name, bool value) { text(name, Flag(value)); };
  auto integer = [&text](std::string_view name, int32_t value) { text(name, std::to_string(value)); };
  auto number = [&text](std::string_view name, double value) { text(name, FloatToText(value)); };

  text("CalcFileName", h.CalcFileName);
  flag("ClosedWithoutOk", h.ClosedWithoutOk);
  flag("Netto", h.Netto);
  flag("DM", h.DM);
  integer("CPID", h.CPID);
  integer("CPID_ORDER", h.CPID_ORDER);
  integer("CPAdressID", h.CPAdressID);
  text("ADRESSNAME", h.ADRESSNAME);
  flag("Browse", h.Browse);
  text("MapName", h.MapName);
  number("CPSTEUERHIGH", h.CPSTEUERHIGH);
  number("CPSTEUERLOW", h.CPSTEUERLOW);
  flag("CanCompress", h.CanCompress);
  integer("Screen", h.Screen);
  text("ConnectPath", h.ConnectPath);
  text("ADRESSLONG", h.ADRESSLONG);
  text("AdressOneLine", h.AdressOneLine);
  text("DATE", h.DATE);
  // The InfoFields lines reuse the key names, so each report line reads like the map key that set
  // it.
  for (int i = 0; i < kInfoFieldCount; ++i) text("InfoFields-" + std::to_string(i), h.InfoFields[i]);
  text("CPKNR", h.CPKNR);
  text("MANDANTUID", h.MANDANTUID);
  integer("INTGUID", h.INTGUID);
  text("IDENTITY", h.IDENTITY);
  text("ORGADRESSR_FULLNAME", h.ORGADRESSR_FULLNAME);
  for (int i = 0; i < kOrgAddressPartCount; ++i) text("ORGADRESSR_" + std::string(kOrgAddressParts[i]), h.ORGADRESSR[i]);
  flag("ORGADRESSL_VALID", h.ORGADRESSL_VALID);
  text("ORGADRESSL_FULLNAME", h.ORGADRESSL_FULLNAME);
  for (int i = 0; i < kOrgAddressPartCount; ++i) text("ORGADRESSL_" + std::string(kOrgAddressParts[i]), h.ORGADRESSL[i]);
  text("CPID_ORDER_SMART", h.CPID_ORDER_SMART);
  integer("ZConditionIndex", h.ZConditionIndex);
  number("SUMMENETTONOVERSAND", h.SUMMENETTONOVERSAND);
  number("SUMMENETTO", h.SUMMENETTO);
  number("SUMMEBRUTTO", h.SUMMEBRUTTO);
  number("SUMMESTEUERLOW", h.SUMMESTEUERLOW);
  number("SUMMESTEUERHIGH", h.SUMMESTEUERHIGH);
  number("VSBRUTTO", h.VSBRUTTO);
  number("VSNETTO", h.VSNETTO);
  text("ZZTEXT", h.ZZTEXT);
  text("SKTEXT", h.SKTEXT);
  return lines;
}

}  // namespace sp
