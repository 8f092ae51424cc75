// The current vehicle record, the hit records that offer choices, the identifier key layout,
// model/category rules, the applicability test and the display forms used throughout the viewer.
// Plain data and pure functions; no database access.
#pragma once

#include "platform/text.h"
#include "viewer/core/hitrecords.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The current vehicle and catalogue (one per viewer run, owned by TDataTop).
struct TJobRec {
  std::string CatalogNo;     // XC26GPCG of the open catalogue
  std::string Language;      // XC26ALAA of the open catalogue
  std::string CarNames;      // every XC26CRNM of the catalogue in that language, joined by "/"
  std::string ModelYear;     // XC26CYYF
  std::string ProdPeriod;    // XC26CYMF
  std::string SteeringSide;  // XC26RLKB of the catalogue
  std::string CdNo;          // XC26ECDV of the catalogue
  std::string CdVersion;     // XC26CVER of the open CD
  bool Identified = false;   // vehicle codes loaded from a VIN or a model/category
  std::string Vin;           // 17-character key
  std::string ExtColour;     // EXTCOLCD
  std::string IntColour;     // ITRCOLCD
  std::string LineOffDate;   // VALOFRDT, YYYYMMDD
  std::string Category;      // 9-character model/category
  std::string DisplayName;   // catalogue display name
  std::string LicensePlate;  // plate used to find the vehicle
  std::string CustomerNo;    // customer used to find the vehicle
  std::string LastName;
  std::string FirstName;
  TSearchKind SearchKind = TSearchKind::Cleared;  // kind of the last top-screen search
};

// One vehicle of an ambiguous VIN (vehicle selection).
struct TVeclRec {
  std::string CatalogNo;
  std::string Destination;  // XC26EDST
  std::string CarName;
  std::string ModelYear;
};

struct TLicenseHitRec {
  std::string LicensePlate;
  std::string Vin;
};

struct TCustomerHitRec {
  std::string CustomerNo;
  std::string LastName;
  std::string FirstName;
  std::string Vin;
  std::string PostCode;
  std::string Address;
  std::string Tel1;
  std::string Tel2;
};

struct TModelHitRec {
  std::string CarName;
  std::string ModelYear;
  std::string ProdPeriod;
  std::string Vin;
  std::string CatalogNo;
  std::string CdId;
  std::string Language;
};

// The vehicle's code sets.
using CodeSet = std::vector<std::string>;

// ---- small text helpers -------------------------------------------------------------------
// Positions and lengths of characters in this file count UTF-8 characters, not bytes (a byte
// that begins no complete UTF-8 sequence counts as one): nothing is cut inside a character.
// Trim: without blanks, tabs, line ends and NULs at either end.
std::string Trim(std::string_view s);
using platform::UpperAscii;
// Characters from..from+count-1 counted from 1; out-of-range parts are simply missing.
std::string Mid(std::string_view s, std::size_t from, std::size_t count = std::string::npos);

// ---- code tables (fixed-width 6-character codes in a memo) ----------------------------------
// Code i (from 0): characters 6i+1..6i+6, trimmed; empty when the table is shorter.
std::string CodeAt(std::string_view table, int index);
// The first `count` codes of the table (stops at the end of the table).
CodeSet ReadCodeTable(std::string_view table, int count);

// ---- identifier key -------------------------------------------------------------------------
// The 17-character key of BTCENVI and the local tables. In VIN-field mode the identifier as
// entered (`modelPart`) is the key; otherwise a 9-character model part and the serial
// right-justified in 8.
std::string MakeVinKey(std::string_view modelPart, std::string_view serial, bool vinFieldMode);
std::string ModelPartOfKey(std::string_view key);    // characters 1-9, trimmed
std::string SerialOfKey(std::string_view key);       // last 8 characters, trimmed
std::string VdsOfKey(std::string_view key);          // characters 4-10, trimmed
std::string RangeSerialOfKey(std::string_view key);  // last 6 characters

// ---- model/category -------------------------------------------------------------------------
// "-" removed; 7 -> "0"+first 4+"0"+last 3; 8 -> first 5+"0"+last 3; 9 unchanged; else nullopt.
std::optional<std::string> NormaliseCategory(std::string_view category);
// A register category of 7 or 8 characters normalised as above; other lengths, and a category
// the rule refuses (too short once its "-" are gone), are stored as they are.
std::string NormaliseStoredCategory(std::string_view category);

// ---- CD identifier --------------------------------------------------------------------------
// Steering side only when RLType is "B", then kind and number.
std::string MakeCdId(std::string_view side, std::string_view kind, std::string_view number, bool bothSides);
// The folder name of a catalogue: blanks become "_".
std::string CatalogueFolderName(std::string_view catalogNo);

// ---- applicability --------------------------------------------------------------------------
// Whether a record (base code XC26SYCD, table XC26TKT1, counts XC26SKSU / XC26SLSU) applies to
// a vehicle with these option sets (each: base code, then option codes) and model-variation sets.
bool IsApplicable(std::string_view baseCode, std::string_view codeTable, int modelVariationCount, int optionCount,
                  const std::vector<CodeSet>& optionSets, const std::vector<CodeSet>& modelVariationSets);

// ---- display forms --------------------------------------------------------------------------
// Model part, "-", serial; unchanged in VIN-field mode; empty for an empty key.
std::string VinDisplay(std::string_view key, bool vinFieldMode);
// First 5, "-", characters 6-9; empty for an empty category.
std::string CategoryDisplay(std::string_view category);
// The history list's form of a stored category (7, 8 or 9 characters; otherwise empty).
std::string HistoryCategoryDisplay(std::string_view category);
// The year-month format derived from a short date format: every "d" removed, then a leading or
// trailing date separator dropped, else doubled separators made single.
std::string YearMonthFormat(std::string_view shortDateFormat, char dateSeparator);
// A YYYYMM value as the first day of that month in `format` (yyyy, yy, mmmm, mmm, mm, m, other
// characters literal; the separator "/" stands for `dateSeparator`), followed by "-". Empty for
// other lengths.
std::string YearMonthDisplay(std::string_view yyyymm, std::string_view format, char dateSeparator);
// Caption of the vehicle for the parts-list and linkage screens.
std::string VehicleCaption(const TJobRec& job, bool vinFieldMode);
// Catalogue display name: "%s %s- %s" (car names, model year, catalogue number).
std::string FormatDisplayName(std::string_view carNames, std::string_view modelYear, std::string_view catalogNo);
// CD date of the register (YYYYMM): "mm/yyyy" outside the home market, "yyyy/mm" in it; empty
// for an empty date.
std::string CdDateDisplay(std::string_view cddt, bool homeMarket);
// Line-off date "%4s.%2s.%2s".
std::string LineOffDateDisplay(std::string_view yyyymmdd);

}  // namespace tarvo
