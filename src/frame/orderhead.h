// The order head: the values TCalcBasisPipeClass derives from the order data
// map's keys, and the rules that convert each key's value.
//
// InterpretOrderRecord converts the map's current record when its Ident is
// one of the head keys (compared exactly) and leaves the head alone
// otherwise; walking all records from the first therefore lets the last
// occurrence of a key win. Conversions never fail: integers take their
// default, floats 0, DATE becomes empty. The two FULLNAME values are always
// read through decompression (falling back to the raw bytes); every other
// value comes from ValueB. Not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datamap/memtable.h"

namespace sp {

inline constexpr int kInfoFieldCount = 10;
inline constexpr int kOrgAddressPartCount = 9;

// The address parts after FULLNAME, in key-table order.
inline constexpr std::string_view kOrgAddressParts[kOrgAddressPartCount] = {
    "ABT", "ANREDE1", "ANREDE2", "VNAME", "NACHNAME", "STRASSE", "PLZ", "ORT", "LAND"};

struct TOrderHead {
  std::string CalcFileName;
  bool ClosedWithoutOk = false;
  bool Netto = false;
  bool DM = false;
  int32_t CPID = 0;
  int32_t CPID_ORDER = 0;
  int32_t CPAdressID = 0;
  std::string ADRESSNAME;
  bool Browse = false;
  std::string MapName;
  double CPSTEUERHIGH = 0;
  double CPSTEUERLOW = 0;
  bool CanCompress = false;
  int32_t Screen = 0;
  std::string ConnectPath;
  std::string ADRESSLONG;
  std::string AdressOneLine;
  std::string DATE;
  std::string InfoFields[kInfoFieldCount];
  std::string CPKNR;
  std::string MANDANTUID;
  int32_t INTGUID = 0;
  std::string IDENTITY;
  std::string ORGADRESSR_FULLNAME;
  std::string ORGADRESSR[kOrgAddressPartCount];
  bool ORGADRESSL_VALID = false;
  std::string ORGADRESSL_FULLNAME;
  std::string ORGADRESSL[kOrgAddressPartCount];
  std::string CPID_ORDER_SMART;
  int32_t ZConditionIndex = 0;
  double SUMMENETTONOVERSAND = 0;
  double SUMMENETTO = 0;
  double SUMMEBRUTTO = 0;
  double SUMMESTEUERLOW = 0;
  double SUMMESTEUERHIGH = 0;
  double VSBRUTTO = 0;
  double VSNETTO = 0;
  std::string ZZTEXT;
  std::string SKTEXT;
};

// Converts the current record of `map` (an order data map) into `head`.
// REQUIRES: the map has a current record.
void InterpretOrderRecord(TMemTable& map, TOrderHead& head);

// ADRESSLONG's rule: every byte 0xAC becomes CR LF, then every pair of
// consecutive CR LF becomes one CR LF, in one pass from the left.
std::string AddressLines(std::string_view text);
// The address on one line: every CR LF a blank.
std::string AddressOneLine(std::string_view lines);

// The head as "NAME=value" lines in declaration order: flags "True" or
// "False", numbers in the regional text form, texts with the map's "%"
// escapes so that each value stays on its line. InfoFields and the address
// parts are named by their keys.
std::vector<std::string> HeadReportLines(const TOrderHead& head);

}  // namespace sp
