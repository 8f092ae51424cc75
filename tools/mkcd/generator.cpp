// The default content: car lines, catalogues, vehicles, sections, parts, pictures, registers.
#include "mkcd/cdbuilder.h"
#include "mkcd/generator_parts.h"
#include "mkcd/picturesize.h"
#include "mkcd/rng.h"
#include "viewer/core/halfwidth.h"

#include "platform/text.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

namespace tarvo::cdbuilder {
namespace {

// Formats one integer with a printf format into a 64-byte buffer; results longer than 63
// characters are truncated by snprintf.
std::string Fmt(const char* f, int a) {
  char b[64];
  std::snprintf(b, sizeof b, f, a);
  return b;
}
// Two-integer form of Fmt, e.g. Fmt2("%02d%02d10", 23, 2) gives "230210".
std::string Fmt2(const char* f, int a, int b2) {
  char b[64];
  std::snprintf(b, sizeof b, f, a, b2);
  return b;
}

// Writes v in exactly `width` base-36 digits, most significant first, keeping only v modulo
// 36^width; e.g. Base36(37, 3): 37 % 36 gives the last digit 1 and carries 1, giving "011".
std::string Base36(int v, int width) {
  static const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string s(static_cast<std::size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i) {
    s[static_cast<std::size_t>(i)] = digits[v % 36];
    v /= 36;
  }
  return s;
}

// ---------------------------------------------------------------------------------------------
// Fixed vocabulary

struct CodeName {
  // A code with its English and Japanese names; used for variation codes, page groups and the
  // extra slot names, whose code is empty.
  const char* code;
  const char* en;
  const char* ja;
};

// Model-variation codes: class (3 characters) + value (3 characters).
const CodeName kVariationNames[] = {
    {"B41ZY0", "ENGINE ZY 16V DOHC", "エンジン ZY 16V DOHC"},
    {"B41LF0", "ENGINE LF 16V DOHC", "エンジン LF 16V DOHC"},
    {"B42150", "1500CC", "1500cc"},
    {"B42200", "2000CC", "2000cc"},
    {"B515MT", "5-SPEED MANUAL", "5速マニュアル"},
    {"B514AT", "4-SPEED AUTOMATIC", "4速オートマチック"},
    {"B31SDN", "SEDAN", "セダン"},
    {"B31HBK", "HATCHBACK", "ハッチバック"},
    {"B3304D", "4 DOORS", "4ドア"},
    {"B3305D", "5 DOORS", "5ドア"},
    {"HCA020", "AUTOMATIC AIR CONDITIONER", "オートエアコン"},
    {"472AC1", "MANUAL AIR CONDITIONER", "マニュアルエアコン"},
    {"472HCX", "NO AIR CONDITIONER", "エアコンなし"},
    {"SUNRF1", "SUNROOF", "サンルーフ"},
    {"FOGLP1", "FOG LAMPS", "フォグランプ"},
    {"PWRWN1", "POWER WINDOWS", "パワーウインドー"},
    {"ABS001", "ANTI-LOCK BRAKES", "ABS"},
    {"NAVSY1", "NAVIGATION SYSTEM", "ナビゲーションシステム"},
};

// Variation codes of one model, one per class; character 3 of the engine and body codes also goes
// into export VIN model parts.
struct ModelDef {
  const char* suffix;
  const char* engine;
  const char* disp;
  const char* trans;
  const char* body;
  const char* doors;
};
// The three models every car line has; FillVehicles selects them by index m (0..2), and model 0 is
// the one used for boundary vehicles.
const ModelDef kModels[] = {
    {"5P", "B41ZY0", "B42150", "B515MT", "B31SDN", "B3304D"},
    {"3P", "B41ZY0", "B42150", "B514AT", "B31SDN", "B3304D"},
    {"EP", "B41LF0", "B42200", "B514AT", "B31HBK", "B3305D"},
};

// Names and code stems of a car line: stem starts model codes and part numbers, prefix starts
// catalogue numbers, image starts picture file names and their folder; en2 is an optional second
// English name, where empty means none.
struct CarLineDef {
  const char* en;
  const char* ja;
  const char* en2;
  const char* stem;
  const char* prefix;
  const char* image;
};
const CarLineDef kCarLines[] = {
    {"ORVA", "オルヴァ", "ORVA SPORT", "BK", "KS", "K01"},
    {"KESTREL", "ケストレル", "", "GG", "BR", "K02"},
    {"MERIDIAN", "メリディアン", "MERIDIAN WAGON", "CP", "MD", "K03"},
    {"SOLENT", "ソレント", "", "DE", "SL", "K04"},
    {"BREVA VAN", "ブレヴァ バン", "", "SK", "BV", "K05"},
    {"TUNDRA", "ツンドラ", "TUNDRA CAB", "LW", "TN", "K06"},
    {"ALCYON", "アルシオン", "", "NB", "AL", "K07"},
    {"CIRRUS", "シーラス", "", "FT", "CR", "K08"},
};
constexpr int kCarLineCount = static_cast<int>(sizeof kCarLines / sizeof kCarLines[0]);

// A paint or trim colour: code is what vehicles carry and the basis of the colour D-code
// "ZC<code>0"; suffix is appended to a coloured part's number to key its colour price.
struct ColourDef {
  const char* code;
  const char* suffix;
  const char* en;
  const char* ja;
};
const ColourDef kExterior[] = {
    {"A3F", "71", "BRILLIANT BLACK", "ブリリアントブラック"},
    {"25D", "72", "CLASSIC RED", "クラシックレッド"},
    {"PZ1", "73", "SNOWFLAKE WHITE", "スノーフレークホワイト"},
    {"31P", "74", "SUNLIGHT SILVER", "サンライトシルバー"},
};
const ColourDef kInterior[] = {
    {"K11", "81", "BLACK CLOTH", "ブラック クロス"},
    {"R21", "82", "BEIGE CLOTH", "ベージュ クロス"},
};
// Exterior colour given to one vehicle of every catalogue and listed per catalogue in the CD's
// special colours; it is not one of kExterior.
const char* kFleetColour = "F99";

// How the part lines of a D-code differ between vehicles.
enum class Var {
  // Alternatives() gives two lines for Engine, Trans, Body, DateSplit and Base, three for AirCon,
  // and one with its option for Sunroof and FogLamp; every other value gets one line with a
  // default applicability and only changes the part line in FillParts.
  None,
  Engine,
  Trans,
  Body,
  AirCon,
  Sunroof,
  FogLamp,
  DateSplit,
  Colour,
  Base,
  Hardware,
  Kit,
  Generic,
  Rebuild,
  Note
};

// One D-code of a section template with its names and the way its lines vary.
struct SlotDef {
  std::string dcode;
  const char* en;
  const char* ja;
  Var var;
};
// A section template: figures (1 or 2) is how many entries of figureEn and figureJa are used; page
// is the pictorial-index page the section belongs to, matching a kPages entry.
struct SectionDef {
  const char* section;
  const char* page;
  const char* en;
  const char* ja;
  int figures;
  const char* figureEn[2];
  const char* figureJa[2];
  std::vector<SlotDef> slots;
};

// Built once on first call. The position in this list is the template index t used by
// SectionNumber, PictureFile and FillParts; FillParts tests t == 7 (front bumper) and t == 11
// (sunroof) by position, so reordering or inserting entries moves those rules.
const std::vector<SectionDef>& Sections() {
  static const std::vector<SectionDef> s = {
      {"011010",
       "11",
       "CYLINDER HEAD",
       "シリンダーヘッド",
       2,
       {"CYLINDER HEAD & GASKET", "CYLINDER HEAD COVER"},
       {"シリンダーヘッド及びガスケット", "シリンダーヘッドカバー"},
       {{"EA1001", "CYLINDER HEAD", "シリンダーヘッド", Var::Engine},
        {"EA1002", "GASKET,CYLINDER HEAD", "ガスケット,シリンダーヘッド", Var::Engine},
        {"EA1010", "COVER,CYLINDER HEAD", "カバー,シリンダーヘッド", Var::DateSplit},
        {"EA1011", "GASKET,HEAD COVER", "ガスケット,ヘッドカバー", Var::None},
        {"EA1020", "SPARK PLUG", "スパークプラグ", Var::Engine},
        {"EA1090", "BOLT,FLANGE", "ボルト,フランジ", Var::Hardware}}},
      {"011020",
       "11",
       "CYLINDER BLOCK",
       "シリンダーブロック",
       1,
       {"CYLINDER BLOCK & OIL PAN", ""},
       {"シリンダーブロック及びオイルパン", ""},
       {{"EA2001", "BLOCK,CYLINDER", "ブロック,シリンダー", Var::Engine},
        {"EA2010", "PAN,OIL", "パン,オイル", Var::None},
        {"EA2011", "GASKET,OIL PAN", "ガスケット,オイルパン", Var::Note},
        {"EA2012", "PLUG,DRAIN", "プラグ,ドレン", Var::Hardware},
        {"EA2020", "GAUGE,OIL LEVEL", "ゲージ,オイルレベル", Var::Engine}}},
      {"011310",
       "11",
       "TIMING BELT",
       "タイミングベルト",
       1,
       {"TIMING BELT & COVER", ""},
       {"タイミングベルト及びカバー", ""},
       {{"EA3001", "BELT,TIMING", "ベルト,タイミング", Var::Engine},
        {"EA3002", "TENSIONER", "テンショナー", Var::DateSplit},
        {"EA3010", "COVER,TIMING BELT", "カバー,タイミングベルト", Var::None},
        {"EA3020", "TIMING BELT KIT", "タイミングベルトキット", Var::Kit}}},
      {"012010",
       "12",
       "FUEL TANK",
       "燃料タンク",
       1,
       {"FUEL TANK", ""},
       {"燃料タンク", ""},
       {{"FB1001", "TANK,FUEL", "タンク,フューエル", Var::Body},
        {"FB1002", "CAP,FUEL FILLER", "キャップ,フューエルフィラー", Var::None},
        {"FB1010", "PUMP,FUEL", "ポンプ,フューエル", Var::Rebuild},
        {"FB1011", "FILTER,FUEL", "フィルター,フューエル", Var::Generic}}},
      {"014010",
       "12",
       "EXHAUST SYSTEM",
       "排気システム",
       1,
       {"EXHAUST PIPE & SILENCER", ""},
       {"エキゾーストパイプ及びサイレンサー", ""},
       {{"FC1001", "PIPE,FRONT", "パイプ,フロント", Var::Engine},
        {"FC1002", "CONVERTER,CATALYTIC", "コンバーター,キャタリティック", Var::Base},
        {"FC1010", "SILENCER,MAIN", "サイレンサー,メイン", Var::Body},
        {"FC1011", "RUBBER,HANGER", "ラバー,ハンガー", Var::None},
        {"FC1012", "GASKET,EXHAUST", "ガスケット,エキゾースト", Var::Hardware}}},
      {"031010",
       "21",
       "MANUAL TRANSMISSION",
       "マニュアルトランスミッション",
       1,
       {"TRANSMISSION ASSEMBLY", ""},
       {"トランスミッションアッセンブリー", ""},
       {{"TA1001", "TRANSMISSION ASSY", "トランスミッションアッセンブリー", Var::Trans},
        {"TA1010", "DISC,CLUTCH", "ディスク,クラッチ", Var::Trans},
        {"TA1020", "LEVER,SHIFT", "レバー,シフト", Var::DateSplit}}},
      {"031510",
       "21",
       "AUTOMATIC TRANSMISSION",
       "オートマチックトランスミッション",
       1,
       {"AUTOMATIC TRANSMISSION", ""},
       {"オートマチックトランスミッション", ""},
       {{"TB1001", "TRANSMISSION ASSY,AUTO", "トランスミッションアッセンブリー,オート", Var::Trans},
        {"TB1010", "FILTER,ATF", "フィルター,ATF", Var::None},
        {"TB1011", "HOSE,OIL COOLER", "ホース,オイルクーラー", Var::Trans}}},
      {"050110",
       "31",
       "FRONT BUMPER",
       "フロントバンパー",
       2,
       {"FRONT BUMPER", "RADIATOR GRILLE"},
       {"フロントバンパー", "ラジエーターグリル"},
       {{"BA1001", "BUMPER,FRONT", "バンパー,フロント", Var::Colour},
        {"BA1010", "LAMP,FOG", "ランプ,フォグ", Var::FogLamp},
        {"BA1020", "GRILLE,RADIATOR", "グリル,ラジエーター", Var::Colour},
        {"BA1021", "RETAINER", "リテーナー", Var::Hardware}}},
      {"051310",
       "31",
       "HEADLAMP",
       "ヘッドランプ",
       1,
       {"HEADLAMP", ""},
       {"ヘッドランプ", ""},
       {{"BB1001", "HEADLAMP,R", "ヘッドランプ,右", Var::DateSplit},
        {"BB1002", "HEADLAMP,L", "ヘッドランプ,左", Var::DateSplit},
        {"BB1010", "BULB", "バルブ", Var::None},
        {"BB1011", "ACTUATOR,LEVELING", "アクチュエーター,レベリング", Var::Note}}},
      {"055010",
       "31",
       "DOOR PANEL",
       "ドアパネル",
       1,
       {"FRONT & REAR DOORS", ""},
       {"フロント及びリヤドア", ""},
       {{"BC1001", "PANEL,FRONT DOOR", "パネル,フロントドア", Var::Body},
        {"BC1002", "PANEL,REAR DOOR", "パネル,リヤドア", Var::Body},
        {"BC1010", "WEATHERSTRIP,DOOR", "ウェザーストリップ,ドア", Var::None}}},
      {"061010",
       "41",
       "AIR CONDITIONER",
       "エアコン",
       1,
       {"AIR CONDITIONER", ""},
       {"エアコン", ""},
       {{"HA1001", "COMPRESSOR,A/C", "コンプレッサー,エアコン", Var::AirCon},
        {"HA1002", "CONDENSER", "コンデンサー", Var::AirCon},
        {"HA1010", "CONTROL UNIT,A/C", "コントロールユニット,エアコン", Var::AirCon},
        {"HA1011", "HOSE,A/C", "ホース,エアコン", Var::None}}},
      {"071010",
       "41",
       "SUNROOF",
       "サンルーフ",
       1,
       {"SUNROOF", ""},
       {"サンルーフ", ""},
       {{"HB1001", "GLASS,SUNROOF", "ガラス,サンルーフ", Var::Sunroof},
        {"HB1002", "MOTOR,SUNROOF", "モーター,サンルーフ", Var::Sunroof},
        {"HB1010", "HOSE,DRAIN", "ホース,ドレン", Var::Sunroof}}},
  };
  return s;
}

// A pictorial-index page with its names; mv1 and mv2 are empty for every page here.
struct PageDef {
  const char* page;
  const char* en;
  const char* ja;
  const char* mv1;
  const char* mv2;
};
// The order gives the page index pi used by PagePictureFile; index 0 (ENGINE) is the page with
// three pictures.
const PageDef kPages[] = {
    {"11", "ENGINE", "エンジン", "", ""},
    {"12", "FUEL & EXHAUST", "燃料及び排気", "", ""},
    {"21", "TRANSMISSION", "トランスミッション", "", ""},
    {"31", "BODY", "ボデー", "", ""},
    {"41", "EQUIPMENT", "装備", "", ""},
};
// Page groups, written to each side's local data in both languages by LocalDataFor.
const CodeName kPageGroups[] = {
    {"0", "ALL", "全て"},    {"1", "ENGINE & FUEL", "エンジン及び燃料"},   {"2", "DRIVE TRAIN", "駆動系"},
    {"3", "BODY", "ボデー"}, {"4", "ELECTRICAL & EQUIP.", "電装及び装備"},
};

// ---------------------------------------------------------------------------------------------
// Scale

struct ScaleParams {
  int repeats = 1;         // sections per template (bench: many sections share pictures)
  int extraSlots = 0;      // further D-codes per section template
  int generations = 1;     // part lines per alternative, each with its own period
  int vehicles = 30;       // per catalogue
  int catalogueLines = 3;  // car lines
  int jpYears = 2, euYears = 1;
  int cataloguesPerCd = 3;
};

// Any scale other than Tiny and Bench keeps the ScaleParams defaults. Bench repeats every template
// 36 times and also makes BuildModel keep catalogues lazy.
ScaleParams ParamsFor(Scale s) {
  ScaleParams p;
  if (s == Scale::Tiny) {
    p.vehicles = 8;
    p.catalogueLines = 1;
    p.jpYears = 1;
    p.euYears = 0;
    p.cataloguesPerCd = 1;
  }
  if (s == Scale::Bench) {
    p.repeats = 36;
    p.extraSlots = 10;
    p.generations = 6;
    p.vehicles = 9700;
    p.catalogueLines = 8;
    p.jpYears = 7;
    p.euYears = 6;
    p.cataloguesPerCd = 26;
  }
  return p;
}

// One planned catalogue before its content exists.
struct Plan {
  // line indexes kCarLines, year is the 0-based year index within its market, side is "L" or "R".
  int line;
  bool export_;
  int year;
  std::string side;
};

// Reads the market digit CatalogueNumber puts at position 2: '3' is export (EU), anything else
// home (JP).
std::string MarketOf(const Catalogue& c) { return c.number.size() > 2 && c.number[2] == '3' ? "EU" : "JP"; }
bool IsExport(const Catalogue& c) { return MarketOf(c) == "EU"; }
// Catalogue numbers end in the year index plus one, e.g. "KS2101" gives 0; the blank that
// CatalogueNumber may put at position 3 does not touch these digits.
int YearIndex(const Catalogue& c) { return std::stoi(c.number.substr(4, 2)) - 1; }
int ModelYear(const Catalogue& c) { return std::stoi(c.modelYear); }

std::string CatalogueNumber(int line, bool export_, int year, const std::string& side) {
  std::string n =
      std::string(kCarLines[line].prefix) + (export_ ? "3" : "2") + (side == "L" ? "2" : "1") + Fmt("%02d", year + 1);
  if (line == 1 && export_ && year == 0) n[3] = ' ';  // a catalogue number with a blank
  return n;
}

std::string ModelCode(int line, int m) { return std::string(kCarLines[line].stem) + kModels[m].suffix; }
// 'E' for export or 'F' for home, a letter A..Z from n (wrapping after 26), then "1"; e.g.
// Msc(false, 1) is "FB1".
std::string Msc(bool export_, int n) {
  return std::string(1, export_ ? 'E' : 'F') + static_cast<char>('A' + n % 26) + "1";
}
// e.g. BaseSpec(false, "FA1") is "JFA10"; Alternatives binds Base slots to it, one per MSC.
std::string BaseSpec(bool export_, const std::string& msc) { return std::string(export_ ? "E" : "J") + msc + "0"; }
// e.g. model "BK5P" with MSC "FA1" gives "0BK5P0FA1"; the same string in two catalogues makes the
// category shared in the registers.
std::string Category(const std::string& model, const std::string& msc) { return "0" + model + "0" + msc; }

// MSCs of a model in a catalogue: two per year, the second shared with the next year.
std::vector<std::string> MscsOf(const Catalogue& c) {
  return {Msc(IsExport(c), YearIndex(c)), Msc(IsExport(c), YearIndex(c) + 1)};
}

// July 1 of the model year as YYYYMMDD, e.g. "20020701"; option sets, date-split parts and their
// notes change here.
std::string FaceliftDate(const Catalogue& c) { return c.modelYear + "0701"; }

// Section number of template t, repetition k.
std::string SectionNumber(int t, int k) {
  if (k == 0) return Sections()[static_cast<std::size_t>(t)].section;
  return Fmt2("%02d%02d10", t + 20, k);
}

std::string PictureFile(int line, int t, int f) {
  return std::string(kCarLines[line].image) + Fmt("%04d", t * 10 + f + 1);
}
// Numbers 9000 + page * 10 + n, e.g. page 4, picture 1 gives "K019041", apart from section
// pictures (at most 0112) and roof-rack pages (8001, 8002).
std::string PagePictureFile(int line, int page, int n) {
  return std::string(kCarLines[line].image) + Fmt("%04d", 9000 + page * 10 + n);
}

// A section without figures: the roof rack, one page per body (sedan, hatchback), each page an
// illustration of its own; the section belongs to pictorial-index entry "91", which has no group
// and no model-variation rows.
const char* const kRoofRackSection = "071510";
// i must be 0..2 (kRoofRackSlots): the two body-specific racks, then the cross bar that fits both
// bodies.
const SlotDef& RoofRackSlot(int i) {
  static const SlotDef slots[] = {{"HB2001", "ROOF RACK,SEDAN", "ルーフラック,セダン", Var::None},
                                  {"HB2002", "ROOF RACK,HATCHBACK", "ルーフラック,ハッチバック", Var::None},
                                  {"HB2003", "BAR,CROSS", "バー,クロス", Var::None}};
  return slots[i];
}
constexpr int kRoofRackSlots = 3;
// Number 8000 + body, with body 1 for the sedan and 2 for the hatchback.
std::string RoofRackFile(int line, int body) { return std::string(kCarLines[line].image) + Fmt("%04d", 8000 + body); }

// The D-codes of a section template (fixed ones plus the generated extra slots).
std::vector<SlotDef> SlotsOf(int t, const ScaleParams& p) {
  std::vector<SlotDef> slots = Sections()[static_cast<std::size_t>(t)].slots;
  static const Var extraVars[] = {Var::None, Var::Engine, Var::DateSplit, Var::Trans, Var::None};
  static const CodeName extraNames[] = {{"", "BRACKET", "ブラケット"},
                                        {"", "CLIP", "クリップ"},
                                        {"", "PIPE", "パイプ"},
                                        {"", "SEAL", "シール"},
                                        {"", "COVER", "カバー"}};
  for (int e = 0; e < p.extraSlots; ++e) {
    const CodeName& n = extraNames[e % 5];
    slots.push_back({slots[0].dcode.substr(0, 2) + Fmt("%04d", 5000 + t * 100 + e), n.en, n.ja, extraVars[e % 5]});
  }
  return slots;
}

// Ten characters while slot and gen stay under 100: stem, section index in three base-36 digits,
// slot, one alternative digit, generation; e.g. BK, section 0, slot 0, alt 0, gen 1 gives
// "BK00000001".
std::string PartNumber(int line, int section, int slot, int alt, int gen) {
  return std::string(kCarLines[line].stem) + Base36(section, 3) + Fmt("%02d", slot) + Base36(alt, 1) + Fmt("%02d", gen);
}

// Fastener numbers "99" + (280 + slot) + (10612 + slot * 7) depend only on the slot index, so that
// slot gives the same number in every section and catalogue; e.g. slot 5 gives "9928510647".
// FillRootTables flags prices of numbers starting with "99".
std::string HardwareNumber(int slot) { return "99" + Fmt("%03d", 280 + slot) + Fmt("%05d", 10612 + slot * 7); }

// e.g. template 1, slot 3 gives "N00103"; the code uses the template, not the repetition, so
// repetitions share their notes.
std::string NoteCode(int t, int slot) { return Fmt2("N%03d%02d", t, slot); }

// ---------------------------------------------------------------------------------------------
// Catalogue content

struct Alt {
  // alt is the position in the list Alternatives returns and becomes the alternative digit of the
  // part number.
  Applicability app;
  int alt = 0;
};

// The alternatives of a slot in a catalogue.
std::vector<Alt> Alternatives(const Catalogue& c, Var var) {
  std::vector<Alt> out;
  // Each alternative is numbered by its position, 0 for the first.
  auto add = [&](Applicability a) { out.push_back({std::move(a), static_cast<int>(out.size())}); };
  switch (var) {
    case Var::Engine:
      add({kOpenFrom, kOpenTo, "", {}, {"B41ZY0"}});
      add({kOpenFrom, kOpenTo, "", {}, {"B41LF0"}});
      break;
    case Var::Trans:
      add({kOpenFrom, kOpenTo, "", {}, {"B515MT"}});
      add({kOpenFrom, kOpenTo, "", {}, {"B514AT"}});
      break;
    case Var::Body:
      add({kOpenFrom, kOpenTo, "", {}, {"B31SDN", "B3304D"}});
      add({kOpenFrom, kOpenTo, "", {}, {"B31HBK", "B3305D"}});
      break;
    case Var::AirCon:
      add({kOpenFrom, kOpenTo, "", {"HCA020"}, {}});
      add({kOpenFrom, kOpenTo, "", {"472AC1"}, {}});
      add({kOpenFrom, kOpenTo, "", {"HCA020"}, {"B41LF0"}});  // options and variations together
      break;
    case Var::Sunroof:
      add({kOpenFrom, kOpenTo, "", {"SUNRF1"}, {}});
      break;
    case Var::FogLamp:
      add({kOpenFrom, kOpenTo, "", {"FOGLP1"}, {}});
      break;
    case Var::DateSplit:
      // Before and from the facelift: both periods meet at the same date string.
      add({kOpenFrom, FaceliftDate(c), "", {}, {}});
      add({FaceliftDate(c), kOpenTo, "", {}, {}});
      break;
    case Var::Base:
      // One alternative per MSC of the catalogue, each bound to that MSC's base specification.
      for (const std::string& msc : MscsOf(c)) add({kOpenFrom, kOpenTo, BaseSpec(IsExport(c), msc), {}, {}});
      break;
    default:
      // Var::None and the kinds FillParts handles itself get a single line with a default
      // applicability.
      add({});
      break;
  }
  return out;
}

// Splits [from, to) of an alternative into `n` consecutive periods inside the model year.
std::vector<std::pair<std::string, std::string>> Generations(const Catalogue& c, const Applicability& a, int n) {
  if (n <= 1) return {{a.from, a.to}};
  std::vector<std::pair<std::string, std::string>> out;
  std::string prev = a.from;
  for (int g = 1; g < n; ++g) {
    // Cut months are spread evenly over the year: n = 6 gives months 3, 5, 7, 9 and 11.
    int month = 1 + (g * 12) / n;
    std::string cut = c.modelYear + Fmt("%02d", month) + "01";
    // Dates are YYYYMMDD strings, so string order is date order. Cuts outside the alternative's
    // own period are skipped, so a DateSplit line from 0701 with n = 6 keeps only the 0901 and
    // 1101 cuts and yields three periods.
    if (cut <= a.from || (a.to != kOpenTo && cut >= a.to)) continue;
    out.push_back({prev, cut});
    prev = cut;
  }
  // The last period always runs to the alternative's own end.
  out.push_back({prev, a.to});
  return out;
}

void FillParts(const Model& model, Catalogue& c, const ScaleParams& p) {
  const int line = c.carLine;
  // Stream 11 keyed by the catalogue ordinal: the same seed and ordinal always give the same
  // fastener quantities.
  Rng rng = Rng::Derived(model.seed, 11, static_cast<std::uint64_t>(c.ordinal));
  const int templates = static_cast<int>(Sections().size());
  // Note codes whose texts are already written, so each note appears once per catalogue although
  // several lines and repetitions share it.
  std::set<std::string> notesDone;

  for (int k = 0; k < p.repeats; ++k) {
    for (int t = 0; t < templates; ++t) {
      const SectionDef& def = Sections()[static_cast<std::size_t>(t)];
      // Running section index over all repetitions; it goes into part numbers as three base-36
      // digits, so numbers differ per repetition.
      const int sIndex = k * templates + t;
      const std::string section = SectionNumber(t, k);
      // Repetitions get " 2", " 3", ... appended to their section and figure names.
      const std::string suffix = k == 0 ? "" : Fmt(" %d", k + 1);
      // Language "1" takes the English name, "2" the Japanese.
      for (const char* lang : {"1", "2"}) {
        bool en = lang[0] == '1';
        c.sectionNames.push_back({lang, def.page, section, std::string(en ? def.en : def.ja) + suffix});
      }
      // Section page: the file of its first figure. A sunroof section applies only with the option.
      Applicability sectionApp;
      // Template 11 is the sunroof section in Sections() order; its figures copy this
      // applicability.
      if (t == 11) sectionApp.options = {"SUNRF1"};
      // Page number 1; the page shows the picture of the section's first figure.
      c.sectionPages.push_back({section, 1, PictureFile(line, t, 0), sectionApp});
      for (int f = 0; f < def.figures; ++f) {
        for (const char* lang : {"1", "2"}) {
          bool en = lang[0] == '1';
          Applicability figApp = sectionApp;
          // Template 7, figure 1 is the radiator grille figure.
          if (t == 7 && f == 1) figApp.to = kOpenTo;  // grille figure for every vehicle
          // Figure numbers run 00010, 00020 in steps of 10.
          c.figures.push_back({lang, section, Fmt("%05d", (f + 1) * 10), f + 1, PictureFile(line, t, f), figApp,
                               std::string(en ? def.figureEn[f] : def.figureJa[f]) + suffix});
        }
      }
      std::vector<SlotDef> slots = SlotsOf(t, p);
      // seq numbers every part line of the section from 1, across slots, alternatives and
      // generations.
      int seq = 0;
      for (int j = 0; j < static_cast<int>(slots.size()); ++j) {
        const SlotDef& slot = slots[static_cast<std::size_t>(j)];
        for (const Alt& alt : Alternatives(c, slot.var)) {
          for (const auto& [from, to] : Generations(c, alt.app, p.generations)) {
            PartLine pl;
            pl.section = section;
            pl.dcode = slot.dcode;
            pl.quantityKind = "1";
            pl.quantity = 1;
            pl.sequence = ++seq;
            pl.applicability = alt.app;
            pl.applicability.from = from;
            pl.applicability.to = to;
            pl.partKind = "0";
            const int gen = seq;
            // Passing seq (mod 100) as the generation gives each line of a slot and alternative
            // its own last two digits.
            pl.partNumber = PartNumber(line, sIndex, j, alt.alt, gen % 100);
            switch (slot.var) {
              // Fasteners share one number per slot index and get quantity 2 plus twice
              // rng.Between(0, 2).
              case Var::Hardware:
                pl.partNumber = HardwareNumber(j);
                pl.quantity = 2 + rng.Between(0, 2) * 2;
                break;
              case Var::Kit:
                pl.partKind = "2";
                break;
              case Var::Generic:
                pl.partKind = "G";
                break;
              case Var::Rebuild:
                pl.partKind = "R";
                break;
              case Var::Colour:
                // Colour flag "1" marks lines that get colour variants below; every other line
                // gets "0".
                pl.colourFlag = "1";
                break;
              case Var::Note:
                pl.noteCode = NoteCode(t, j);
                break;
              default:
                break;
            }
            // Every third ordinary part is labelled by its part number on the picture.
            if (k == 0 && pl.partKind == "0" && slot.var != Var::Hardware && j % 3 == 1) pl.partKind = "1";
            // The post-facelift alternative of a date split carries a note.
            if (slot.var == Var::DateSplit && alt.alt == 1) pl.noteCode = NoteCode(t, j);
            if (pl.colourFlag.empty()) pl.colourFlag = "0";
            c.parts.push_back(pl);
            // insert().second is true only for a code not yet seen in this catalogue.
            if (!pl.noteCode.empty() && notesDone.insert(pl.noteCode).second) {
              const bool split = slot.var == Var::DateSplit;
              // Two English rows and one Japanese, worded by whether the note marks a date split;
              // e.g. a facelift on 20020701 gives "FROM 200207 PRODUCTION".
              c.notes.push_back(
                  {"1", pl.noteCode, 1,
                   split ? "FROM " + FaceliftDate(c).substr(0, 6) + " PRODUCTION" : "REPLACE TOGETHER WITH GASKET"});
              c.notes.push_back(
                  {"1", pl.noteCode, 2, split ? "INTERCHANGEABLE WITH EARLIER PART" : "APPLY SEALANT BEFORE FITTING"});
              c.notes.push_back(
                  {"2", pl.noteCode, 1, split ? FaceliftDate(c).substr(0, 6) + " 以降生産車" : "ガスケットと同時交換"});
            }
            // Each coloured line gets one variant per exterior colour, with its suffix (71..74)
            // and the colour D-code "ZC<code>0" that FillRootTables names.
            if (slot.var == Var::Colour) {
              for (const ColourDef& col : kExterior) {
                c.colours.push_back({section, pl.dcode, pl.partNumber, col.suffix, kOpenFrom, kOpenTo, "", col.code,
                                     "0", std::string("ZC") + col.code + "0"});
              }
            }
          }
        }
      }
    }
  }
}

// The roof-rack section (see RoofRackSlot): two pages with their own applicability (sedans,
// hatchbacks) and no figures; its parts are labelled on the pages by D-code.
void FillRoofRack(Catalogue& c) {
  const int line = c.carLine;
  const char* const bodies[] = {"B31SDN", "B31HBK"};
  // Page b + 1 shows the rack picture of body b + 1 and applies only to vehicles with that body
  // variation.
  for (int b = 0; b < 2; ++b)
    c.sectionPages.push_back(
        {kRoofRackSection, b + 1, RoofRackFile(line, b + 1), {kOpenFrom, kOpenTo, "", {}, {bodies[b]}}});
  // Both language rows put the section under pictorial-index entry "91".
  c.sectionNames.push_back({"1", "91", kRoofRackSection, "ROOF RACK"});
  c.sectionNames.push_back({"2", "91", kRoofRackSection, "ルーフラック"});
  for (int j = 0; j < kRoofRackSlots; ++j) {
    PartLine pl;
    pl.section = kRoofRackSection;
    pl.dcode = RoofRackSlot(j).dcode;
    // e.g. stem BK, slot 2 gives "BK0RR02001", ten characters like the numbers PartNumber makes.
    pl.partNumber = std::string(kCarLines[line].stem) + "0RR" + Fmt("%02d", j) + "001";
    pl.quantityKind = "1";
    pl.sequence = j + 1;
    // The two racks are limited to their body; the cross bar (j = 2) keeps an empty variation list
    // and fits both.
    if (j < 2) pl.applicability.variations = {bodies[j]};
    pl.partKind = "0";
    pl.colourFlag = "0";
    c.parts.push_back(pl);
  }
}

void FillVehicles(const Model& model, Catalogue& c, const ScaleParams& p) {
  const int line = c.carLine;
  const bool exp = IsExport(c);
  // Stream 12, apart from FillParts' stream 11, so vehicles can be made alone (RebuildIndexes does
  // so for lazy catalogues) and still match those of a full fill.
  Rng rng = Rng::Derived(model.seed, 12, static_cast<std::uint64_t>(c.ordinal));
  const std::vector<std::string> mscs = MscsOf(c);
  const int year = ModelYear(c);
  const int yi = YearIndex(c);

  for (int m = 0; m < 3; ++m) {
    const ModelDef& md = kModels[m];
    const std::string model = ModelCode(line, m);
    c.modelVariations.push_back({model, {md.engine, md.disp, md.trans, md.body, md.doors}});
    for (std::size_t s = 0; s < mscs.size(); ++s) {
      const std::string& msc = mscs[s];
      const std::string base = BaseSpec(exp, msc);
      static const char* const kAirCon[] = {"472AC1", "HCA020", "472HCX"};  // manual, automatic, none
      // The air conditioner rotates with model and MSC as (s + m) % 3; e.g. m = 1, s = 1 gives
      // index 2, no air conditioner.
      std::vector<std::string> codes = {kAirCon[(s + static_cast<std::size_t>(m)) % 3], "PWRWN1", "ABS001"};
      // Only the second MSC has sunroof and fog lamps, so its early option set has five codes;
      // FillRootTables counts these to give it the GT trim.
      if (s == 1) {
        codes.push_back("SUNRF1");
        codes.push_back("FOGLP1");
      }
      // Two option sets per model and MSC, split at the facelift; the later one adds the
      // navigation system.
      c.optionSets.push_back({model, msc, kOpenFrom, FaceliftDate(c), base, codes});
      codes.push_back("NAVSY1");
      c.optionSets.push_back({model, msc, FaceliftDate(c), kOpenTo, base, codes});
      c.categories.push_back({Category(model, msc), model, msc});
    }
  }
  for (const CodeName& v : kVariationNames) {
    c.variationNames.push_back({"1", v.code, v.en});
    c.variationNames.push_back({"2", v.code, v.ja});
  }

  // Vehicles: serials of this year's range, in VDS order.
  const int perModel = std::max(1, p.vehicles / 3);
  for (int m = 0; m < 3; ++m) {
    const std::string model = ModelCode(line, m);
    // Each year index owns a serial block starting at (yi + 1) * 100000, so the serial's first
    // digit is yi + 1 while yi < 9; RebuildIndexes groups serials by that digit.
    const int from = 100000 + yi * 100000;
    // Serials spread over the first 90000 of the block: with 10 per model the step is 9000 and
    // vehicle i falls in [from + 9000 i, from + 9000 i + 8999], so serials rise with i.
    const int step = std::max(1, 90000 / perModel);
    for (int i = 0; i < perModel; ++i) {
      Vehicle v;
      const int serial = from + i * step + rng.Between(0, step - 1);
      if (exp) {
        // Export model part: "TRV" + model + engine letter + body letter, e.g. "TRVBK5PZS" (nine
        // characters); the serial part is a year letter, "A" and six digits.
        const std::string modelPart = "TRV" + model + kModels[m].engine[3] + kModels[m].body[3];
        // The year letter counts from 2000: 2002 gives 'C'.
        v.vin =
            VinKey(modelPart, std::string(1, static_cast<char>('A' + (year - 2000) % 26)) + "A" + Fmt("%06d", serial));
      } else {
        // Home key: the short model code, which VinKey pads, and a six-digit serial.
        v.vin = VinKey(model, Fmt("%06d", serial));
      }
      // Every third export vehicle goes to GB.
      v.destination = exp ? (i % 3 == 2 ? "GB" : "EU") : "JP";
      v.model = model;
      // Vehicles alternate between the two MSCs.
      v.msc = mscs[static_cast<std::size_t>(i % 2)];
      const ColourDef& ext = kExterior[rng.Between(0, 3)];
      v.exteriorColour = ext.code;
      v.interiorColour = kInterior[rng.Between(0, 1)].code;
      const int day = rng.Between(0, 359);
      // Month 1 + day / 30 (1..12) and day 1 + day % 28 (1..28) always form a valid date; e.g. day
      // 359 gives 1224.
      v.lineOff = Fmt("%04d", year) + Fmt2("%02d%02d", 1 + day / 30, 1 + day % 28);
      c.vehicles.push_back(v);
    }
  }
  // A change of model year during production: the last vehicle of one home-market year is
  // listed again in the next year's catalogue, so its VIN is in two catalogues.
  if (!exp) {
    const int years = p.jpYears;
    auto boundary = [&](int nextYearIndex, int lineOffYear) {
      Vehicle v;
      // Serial 100000 + next * 100000 - 3 lies at the end of the earlier year's block, e.g. next
      // year index 1 gives 199997.
      v.vin = VinKey(ModelCode(line, 0), Fmt("%06d", 100000 + nextYearIndex * 100000 - 3));
      v.destination = "JP";
      v.model = ModelCode(line, 0);
      v.msc = Msc(false, nextYearIndex);  // the MSC both years share
      v.exteriorColour = kExterior[0].code;
      v.interiorColour = kInterior[0].code;
      v.lineOff = Fmt("%04d", lineOffYear) + "1228";
      return v;
    };
    // The later year's catalogue passes the previous year and the earlier one its own year, so
    // both build the same record; e.g. year indexes 0 and 1 of a car line both list serial 199997
    // with line-off in year 0.
    if (yi > 0) c.vehicles.push_back(boundary(yi, year - 1));
    if (yi + 1 < years) c.vehicles.push_back(boundary(yi + 1, year));
  }
  // One fleet vehicle with a special colour, and one VIN that has two records (re-registered
  // with another MSC).
  if (!c.vehicles.empty()) {
    // Index 1 % size: the second vehicle, or the only one when there is a single vehicle.
    c.vehicles[1 % c.vehicles.size()].exteriorColour = kFleetColour;
    // The twin copies vehicle 0 with the second MSC; since both share the VIN, the stable sort
    // below keeps it right after the original.
    Vehicle twin = c.vehicles[0];
    twin.msc = mscs[1];
    twin.destination = exp ? "GB" : "JP";
    c.vehicles.insert(c.vehicles.begin() + 1, twin);
  }
  // Sorted by key; equal keys keep their insertion order.
  std::stable_sort(c.vehicles.begin(), c.vehicles.end(),
                   [](const Vehicle& a, const Vehicle& b) { return a.vin < b.vin; });
}

void FillPictorialIndex(Catalogue& c) {
  for (const PageDef& pg : kPages) {
    c.picNames.push_back({"1", pg.page, pg.en});
    c.picNames.push_back({"2", pg.page, pg.ja});
  }
  // The transmission page is for both gearboxes; the equipment page for sedans and hatchbacks
  // with their door counts.
  c.picGroups.push_back({"21", "B515MT", ""});
  c.picGroups.push_back({"21", "B514AT", ""});
  c.picGroups.push_back({"41", "B31SDN", "B3304D"});
  c.picGroups.push_back({"41", "B31HBK", "B3305D"});
  // Entry 91 gets names but no groups and no pictures.
  c.picNames.push_back({"1", "91", "ACCESSORIES"});
  c.picNames.push_back({"2", "91", "アクセサリー"});
  for (int pi = 0; pi < static_cast<int>(sizeof kPages / sizeof kPages[0]); ++pi) {
    // Pictures "00" and "01" for every page and "02" for the first; PicturesOfLine draws files for
    // the same numbers.
    c.picPictures.push_back({kPages[pi].page, "00", PagePictureFile(c.carLine, pi, 0)});
    c.picPictures.push_back({kPages[pi].page, "01", PagePictureFile(c.carLine, pi, 1)});
    if (pi == 0) c.picPictures.push_back({kPages[pi].page, "02", PagePictureFile(c.carLine, pi, 2)});
  }
}

// ---------------------------------------------------------------------------------------------
// Pictures and callouts

struct LabelPlacer {
  // Label boxes along the left and right margins and the top edge, in a fixed order.
  int next = 0;
  // Boxes are 12 pixels per character plus 12 wide and 26 high; slot k goes left, right, top in
  // turn, in row k / 3. E.g. slot 4 for "EA1001" is 84 wide on the right: x 1092..1175, y
  // 168..193.
  Callout Place(const std::string& kind, const std::string& text) {
    const int w = static_cast<int>(text.size()) * 12 + 12;
    const int h = 26;
    Callout c;
    c.kind = kind;
    c.text = text;
    const int slot = next++;
    const int side = slot % 3;  // 0 left, 1 right, 2 top
    const int row = slot / 3;
    if (side == 0) {
      c.x1 = 24;
      c.y1 = 110 + row * 58;
    } else if (side == 1) {
      c.x1 = 1176 - w;
      c.y1 = 110 + row * 58;
    } else {
      // Top boxes go five per row, 130 apart, then a new row 40 lower.
      c.x1 = 300 + (row % 5) * 130;
      c.y1 = 24 + (row / 5) * 40;
    }
    c.x2 = c.x1 + w - 1;
    c.y2 = c.y1 + h - 1;
    return c;
  }
};

std::vector<Picture> PicturesOfLine(const Model& model, int line, const ScaleParams& p, const Catalogue& sample) {
  std::vector<Picture> out;
  for (int t = 0; t < static_cast<int>(Sections().size()); ++t) {
    const SectionDef& def = Sections()[static_cast<std::size_t>(t)];
    std::vector<SlotDef> slots = SlotsOf(t, p);
    // One placer per figure, so each figure fills its own label slots.
    std::vector<LabelPlacer> placers(static_cast<std::size_t>(def.figures));
    for (int f = 0; f < def.figures; ++f) {
      Picture pic;
      pic.file = PictureFile(line, t, f);
      pic.title = std::string(def.section) + " " + def.figureEn[f];
      // Seed stream 21 keyed by car line and t * 10 + f, so each picture of a line always draws
      // the same way.
      pic.drawingSeed =
          Rng::Derived(model.seed, 21, static_cast<std::uint64_t>(line), static_cast<std::uint64_t>(t * 10 + f)).Next();
      out.push_back(pic);
    }
    // Index in out of this template's first picture.
    const std::size_t first = out.size() - static_cast<std::size_t>(def.figures);
    std::set<std::string> labelled;
    for (int j = 0; j < static_cast<int>(slots.size()); ++j) {
      // Slot j goes on figure j % figures: with two figures even slots go on the first, odd slots
      // on the second (EA1001 on 00010, EA1002 on 00020).
      const int f = j % def.figures;
      Picture& pic = out[first + static_cast<std::size_t>(f)];
      pic.callouts.push_back(placers[static_cast<std::size_t>(f)].Place("1", slots[static_cast<std::size_t>(j)].dcode));
    }
    // Part-number labels for the parts of kind "1" of the first repetition.
    for (const PartLine& pl : sample.parts) {
      // Only sample lines of the template's own section (the first repetition), of kind "1", each
      // part number once.
      if (pl.section != def.section || pl.partKind != "1" || !labelled.insert(pl.partNumber).second) continue;
      int j = 0;
      while (j < static_cast<int>(slots.size()) && slots[static_cast<std::size_t>(j)].dcode != pl.dcode) ++j;
      const int f = j % def.figures;
      // Once a figure has 36 boxes, further part-number labels are dropped; D-code labels have no
      // such limit.
      if (placers[static_cast<std::size_t>(f)].next >= 36) continue;
      out[first + static_cast<std::size_t>(f)].callouts.push_back(
          placers[static_cast<std::size_t>(f)].Place("2", pl.partNumber));
    }
  }
  // Pictorial-index pictures: section-group labels (first four characters of the sections).
  for (int pi = 0; pi < static_cast<int>(sizeof kPages / sizeof kPages[0]); ++pi) {
    std::vector<std::string> groups;
    for (const SectionDef& s : Sections())
      if (std::string(s.page) == kPages[pi].page) groups.push_back(std::string(s.section).substr(0, 4));
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    // Matches FillPictorialIndex: three pictures for the first page, two for the others.
    const int pictures = pi == 0 ? 3 : 2;
    for (int n = 0; n < pictures; ++n) {
      Picture pic;
      pic.file = PagePictureFile(line, pi, n);
      pic.title = std::string(kPages[pi].en) + (n == 0 ? " OVERVIEW" : Fmt(" %d", n));
      pic.drawingSeed =
          Rng::Derived(model.seed, 22, static_cast<std::uint64_t>(line), static_cast<std::uint64_t>(pi * 10 + n))
              .Next();
      LabelPlacer placer;
      for (std::size_t g = 0; g < groups.size(); ++g)
        if (n == 0 || static_cast<int>(g % 2) == (n - 1) % 2 || groups.size() == 1)
          pic.callouts.push_back(placer.Place("3", groups[g]));
      out.push_back(pic);
    }
  }
  // The roof-rack pages: the body's rack and the cross bar.
  for (int body = 1; body <= 2; ++body) {
    Picture pic;
    pic.file = RoofRackFile(line, body);
    pic.title = std::string(kRoofRackSection) + (body == 1 ? " ROOF RACK (SEDAN)" : " ROOF RACK (HATCHBACK)");
    // Seed stream 23 keyed by car line and body.
    pic.drawingSeed =
        Rng::Derived(model.seed, 23, static_cast<std::uint64_t>(line), static_cast<std::uint64_t>(body)).Next();
    LabelPlacer placer;
    pic.callouts.push_back(placer.Place("1", RoofRackSlot(body - 1).dcode));
    pic.callouts.push_back(placer.Place("1", RoofRackSlot(2).dcode));
    out.push_back(pic);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------

Catalogue NewCatalogue(const Plan& plan, int ordinal) {
  Catalogue c;
  c.carLine = plan.line;
  c.ordinal = ordinal;
  c.side = plan.side;
  c.number = CatalogueNumber(plan.line, plan.export_, plan.year, plan.side);
  const int year = 2002 + plan.year + (plan.line % 3);
  c.modelYear = Fmt("%04d", year);
  c.period = c.modelYear + "01";
  const CarLineDef& cl = kCarLines[plan.line];
  c.carNames.push_back({"1", cl.en});
  // The second English name only when it is not empty.
  if (cl.en2[0]) c.carNames.push_back({"1", cl.en2});
  c.carNames.push_back({"2", cl.ja});
  return c;
}

void FillRootTables(const Model& model, Cd& cd, const ScaleParams& p) {
  std::set<int> lines;
  for (const Catalogue& c : cd.catalogues) lines.insert(c.carLine);
  std::map<std::string, std::pair<std::string, std::string>> names;  // D-code -> (en, ja)
  std::map<std::string, std::int64_t> prices;
  // Stream 31 keyed by CD number and side; the CD number must be numeric for stoi.
  Rng rng = Rng::Derived(model.seed, 31, static_cast<std::uint64_t>(std::stoi(cd.number)), cd.side == "L" ? 1 : 0);

  for (int line : lines) {
    // The first catalogue of the line stands for the line's parts (all its catalogues share
    // D-codes, sections and pictures).
    const Catalogue* first = nullptr;
    for (const Catalogue& c : cd.catalogues)
      if (c.carLine == line) {
        first = &c;
        break;
      }
    // A copy, so filling it leaves a lazy catalogue of the CD without content.
    Catalogue sample = *first;
    if (!sample.contentReady) FillCatalogueContent(model, sample);
    // Pictures are made once per car line per CD, from the sample's part lines.
    for (Picture& pic : PicturesOfLine(model, line, p, sample)) cd.pictures.push_back(std::move(pic));
    for (const Catalogue& c : cd.catalogues) {
      if (c.carLine != line) continue;
      // Lazy catalogues are filled into a temporary for this pass only.
      const Catalogue* content = &c;
      Catalogue filled;
      if (!c.contentReady) {
        filled = c;
        FillCatalogueContent(model, filled);
        content = &filled;
      }
      for (const PartLine& pl : content->parts) {
        // Only the first line seen with a number draws a price, and draws follow catalogue and
        // line order, so changing that order changes prices; e.g. draws 10 and 2 give (10 * 250 +
        // 2 * 25) * 100 = 255000.
        auto [it, added] = prices.emplace(pl.partNumber, 0);
        if (added) it->second = (static_cast<std::int64_t>(rng.Between(2, 4000)) * 250 + rng.Between(0, 3) * 25) * 100;
      }
      for (const ColourVariant& cv : content->colours)
        prices.emplace(cv.partNumber + cv.suffix, 0).first->second = 1890000 + rng.Between(0, 99) * 10000;
      // D-code names come from the templates alone; emplace keeps the first name of a code.
      if (&c == first || !c.contentReady) {
        for (int t = 0; t < static_cast<int>(Sections().size()); ++t)
          for (const SlotDef& s : SlotsOf(t, p)) names.emplace(s.dcode, std::make_pair(s.en, s.ja));
      }
      for (const OptionSet& os : content->optionSets) {
        // Only the first period of each option set; more than three codes makes it GT, so for year
        // index 0 MSC FA1 gives GL and FB1 gives GT.
        if (os.from != kOpenFrom) continue;
        const bool gt = os.codes.size() > 3;
        cd.seatTrims.push_back(
            {"1", os.model, os.msc, kOpenFrom, kOpenTo, gt ? "S02" : "S01", gt ? "D02" : "D01", gt ? "GT" : "GL"});
        cd.seatTrims.push_back(
            {"2", os.model, os.msc, kOpenFrom, kOpenTo, gt ? "S02" : "S01", gt ? "D02" : "D01", gt ? "GT" : "GL"});
      }
      // Each catalogue of the car line lists the fleet colour as special.
      cd.specialColours.push_back({c.number, kFleetColour});
    }
  }
  for (const ColourDef& col : kExterior)
    names.emplace(std::string("ZC") + col.code + "0", std::make_pair(col.en, col.ja));
  for (int j = 0; j < kRoofRackSlots; ++j)
    names.emplace(RoofRackSlot(j).dcode, std::make_pair(RoofRackSlot(j).en, RoofRackSlot(j).ja));
  // Japanese part names are kept in half-width katakana, as the part-name search expects.
  for (const auto& [dcode, n] : names) {
    cd.partNames.push_back({"1", dcode, n.first});
    cd.partNames.push_back({"2", dcode, FullToHalfWidth(n.second)});
  }
  // names is already ordered by D-code; this sort puts all English rows before all Japanese ones.
  std::sort(cd.partNames.begin(), cd.partNames.end(), [](const PartName& a, const PartName& b) {
    return std::tie(a.language, a.dcode) < std::tie(b.language, b.dcode);
  });
  for (const auto& [pn, price] : prices) {
    // Fastener numbers starting with "99" get flag "1"; rows follow the map's part-number order,
    // which the supersession picks in BuildModel rely on.
    std::string f1 = pn.rfind("99", 0) == 0 ? "1" : "0";
    cd.prices.push_back({pn, price, f1, "0"});
  }
  // Cross references and bulletins on the first catalogue of the CD.
  if (!cd.catalogues.empty()) {
    const Catalogue& c = cd.catalogues.front();
    // A price a third of the way down the sorted list stands for a real part; "BK0000000" is used
    // only when the CD has no prices.
    const std::string some = cd.prices.empty() ? std::string("BK0000000") : cd.prices[cd.prices.size() / 3].partNumber;
    cd.crossReferences.push_back({"GB", "1", some, some + "-UK", "0", "0", "UK SUPPLY NUMBER"});
    // The same number with its first character replaced by '#'.
    cd.crossReferences.push_back({"JP", "1", "#" + some.substr(1), some, "1", "0", "SERVICE REPLACEMENT"});
    // Kind + number, e.g. "A1", so bulletin numbers read "SBA101".
    const std::string id = cd.Identifier(false);
    cd.bulletins.push_back(
        {"JP", "1", "ALL", "SVCBLT", "ALL", "SB" + id + "01", "ENGINE OIL RECOMMENDATIONS", "SB" + id + "01.TIF", ""});
    cd.bulletins.push_back({"JP", "1", c.number, "011010", "ALL", "PB" + id + "02", "CYLINDER HEAD GASKET CHANGE",
                            "PB" + id + "02.PDF", ""});
    cd.bulletins.push_back(
        {"JP", "1", "ALL", "ALL", some, "PB" + id + "03", "PART NUMBER CHANGE", "PB" + id + "03.TIF", ""});
    cd.bulletins.push_back(
        {"EU", "1", "ALL", "SVCBLT", "ALL", "SB" + id + "01", "ENGINE OIL RECOMMENDATIONS", "SB" + id + "01.TIF", ""});
    // One document per distinct file: the JP and EU oil bulletins share SB<id>01.TIF, so four
    // bulletins give three documents.
    for (const BulletinRef& b : cd.bulletins) {
      if (std::any_of(cd.documents.begin(), cd.documents.end(),
                      [&](const BulletinDocument& d) { return d.file == b.file; }))
        continue;
      cd.documents.push_back({b.file,
                              b.title,
                              {"BULLETIN " + b.number, b.title, "CATALOGUE " + b.catalogue + "  SECTION " + b.section,
                               "PART " + b.partNumber, "ISSUED " + cd.month}});
    }
  }
}

LocalData LocalDataFor(const Model& model) {
  LocalData d;
  for (const CodeName& g : kPageGroups) {
    d.picGroups.push_back({"1", g.code, g.code, g.en});
    d.picGroups.push_back({"2", g.code, g.code, g.ja});
  }
  // Every supersession kind with its name and message in both languages of the demo.
  struct KindNames {
    const char* code;
    const char* en;
    const char* enMessage;
    const char* ja;
    const char* jaMessage;
  };
  const KindNames kinds[] = {
      {"A", "REPLACED", "REPLACED BY THE NEW PART NUMBER", "置換", "新しい部品番号に置き換えられました"},
      {"AN", "REPLACED (NEW)", "REPLACED; OLD PART NO LONGER SUPPLIED", "置換（新）", "置換済み。旧部品は供給終了です"},
      {"L", "ALTERNATIVE", "USE THE ALTERNATIVE PART", "代替", "代替部品を使用してください"},
      {"I", "INFORMATION", "SEE THE SERVICE BULLETIN BEFORE ORDERING", "情報",
       "注文前にサービス情報を確認してください"},
      {"J", "INFORMATION (KIT)", "ORDER AS A KIT", "情報（キット）", "キットで注文してください"},
      {"C", "CHANGED", "PART CHANGED WITHOUT INTERCHANGEABILITY", "変更", "互換性のない部品変更です"}};
  for (const KindNames& k : kinds) {
    d.supersessionKinds.push_back({"1", k.code, k.en, k.enMessage});
    d.supersessionKinds.push_back({"2", k.code, k.ja, k.jaMessage});
  }
  d.companies = {{"01", "TARVO PARTS EAST"}, {"02", "TARVO PARTS WEST"}};
  d.languageLines = {"1=English;1033;DejaVu Sans;0;9;", "2=Japanese;1041;Noto Sans CJK JP;128;9;"};
  d.destinationLines = {"JP=JAPAN", "EU=EUROPE", "GB=UNITED KINGDOM", "AU=AUSTRALIA"};
  (void)model;
  return d;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string Catalogue::FolderName() const {
  // e.g. "BR3 01" gives "BR3_01".
  std::string f = number;
  std::replace(f.begin(), f.end(), ' ', '_');
  return f;
}

// e.g. side L, kind A, number 2 gives "LA2" with the side and "A2" without.
std::string Cd::Identifier(bool withSide) const { return (withSide ? side : std::string()) + kind + number; }

// Keys are 17 characters: a 9-character model part (up to six characters get three leading blanks,
// then blanks to nine; longer parts are cut to nine) and an 8-character serial (right-aligned, or
// its last eight). E.g. "BK5P", "100123" gives "   BK5P    100123".
std::string VinKey(const std::string& modelPart, const std::string& serial) {
  std::string m(platform::Trim(modelPart, " "));
  if (m.size() <= 6) m = "   " + m;
  m.resize(9, ' ');
  std::string s = serial.size() > 8 ? serial.substr(serial.size() - 8) : std::string(8 - serial.size(), ' ') + serial;
  return m + s;
}

// Characters 3..9, trimmed: "BK5P" for a home key; an export key also takes the year letter, e.g.
// "BK5PZSC". Keys under ten characters give an empty string.
std::string VdsOfKey(const std::string& key) {
  return key.size() < 10 ? std::string() : std::string(platform::Trim(std::string_view(key).substr(3, 7), " "));
}
// The last six characters, the numeric serial in both key forms; shorter keys are returned whole.
std::string SerialOfKey(const std::string& key) { return key.size() < 6 ? key : key.substr(key.size() - 6); }
// Trimmed model part, "-", trimmed rest, e.g. "BK5P-100123"; an all-blank key gives an empty
// string.
std::string DisplayVin(const std::string& key) {
  const std::string_view k = key;
  if (platform::Trim(k, " ").empty()) return {};
  return std::string(platform::Trim(k.substr(0, 9), " ")) + "-" +
         std::string(platform::Trim(k.size() > 9 ? k.substr(9) : std::string_view(), " "));
}

// Files sit in a folder named by their first three characters, the car line's image prefix:
// "K010072" gives image/K01/K010072.TIF.
std::filesystem::path PicturePath(const std::filesystem::path& cdFolder, const std::string& file) {
  return cdFolder / "image" / file.substr(0, 3) / (file + ".TIF");
}

// Does nothing once filled; otherwise clears every table it fills, so a second fill cannot
// duplicate rows. Parts and vehicles each draw from their own stream keyed by the ordinal, so they
// come out the same whether filled eagerly or later.
void FillCatalogueContent(const Model& model, Catalogue& c) {
  if (c.contentReady) return;
  const ScaleParams p = ParamsFor(model.scale);
  c.vehicles.clear();
  c.modelVariations.clear();
  c.optionSets.clear();
  c.categories.clear();
  c.parts.clear();
  c.sectionPages.clear();
  c.sectionNames.clear();
  c.figures.clear();
  c.colours.clear();
  c.notes.clear();
  c.picGroups.clear();
  c.picNames.clear();
  c.picPictures.clear();
  c.variationNames.clear();
  FillParts(model, c, p);
  FillRoofRack(c);
  FillVehicles(model, c, p);
  FillPictorialIndex(c);
  AddPartsShowcase(c);
  c.contentReady = true;
}

void RebuildIndexes(Model& model) {
  // Per side: every catalogue of the side, where it is, and its VDS ranges.
  std::map<std::string, std::vector<std::pair<Cd*, Catalogue*>>> bySide;
  // Pointers into model.cds stay valid because no CD or catalogue is added in this function.
  for (Cd& cd : model.cds)
    for (Catalogue& c : cd.catalogues) bySide[cd.side].push_back({&cd, &c});

  for (Cd& cd : model.cds) {
    cd.vdsRanges.clear();
    for (Catalogue& c : cd.catalogues) {
      // A lazy catalogue's vehicles are made for the moment and dropped again.
      Catalogue vehiclesOnly;
      const Catalogue* src = &c;
      if (!c.contentReady) {
        // Copies the fields FillVehicles reads (number, model year, car line, ordinal) plus the
        // side, so these vehicles equal those of a full fill.
        vehiclesOnly.number = c.number;
        vehiclesOnly.modelYear = c.modelYear;
        vehiclesOnly.carLine = c.carLine;
        vehiclesOnly.ordinal = c.ordinal;
        vehiclesOnly.side = c.side;
        FillVehicles(model, vehiclesOnly, ParamsFor(model.scale));
        src = &vehiclesOnly;
      }
      // Serials are assigned in blocks of 100000 per model year: a block with several vehicles
      // is covered whole, a stray vehicle of another block by its own serial.
      std::map<std::pair<std::string, std::string>, std::vector<std::string>> blocks;  // (VDS, block) -> serials
      for (const Vehicle& v : src->vehicles) {
        const std::string serial = SerialOfKey(v.vin);
        // Key is (VDS, first serial digit), i.e. the year block of the serial.
        blocks[{VdsOfKey(v.vin), serial.substr(0, 1)}].push_back(serial);
      }
      for (auto& [key, serials] : blocks) {
        std::sort(serials.begin(), serials.end());
        // Duplicates such as the re-registered twin count once.
        serials.erase(std::unique(serials.begin(), serials.end()), serials.end());
        const bool digits =
            std::all_of(serials.front().begin(), serials.front().end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        // Three or more six-digit serials cover the whole block, e.g. block "1" becomes
        // 100000..199999; fewer, such as a boundary vehicle in the next year's catalogue, get one
        // range per serial.
        if (serials.size() >= 3 && digits && serials.front().size() == 6) {
          cd.vdsRanges.push_back({key.first, key.second + "00000", key.second + "99999", c.number});
        } else {
          for (const std::string& s : serials) cd.vdsRanges.push_back({key.first, s, s, c.number});
        }
      }
      // The middle vehicle by key becomes the catalogue's sample VIN.
      c.sampleVin = src->vehicles.empty() ? std::string() : src->vehicles[src->vehicles.size() / 2].vin;
      if (!c.contentReady) {
        c.categories = vehiclesOnly.categories;  // small; the registers need them
      }
    }
  }
  // A vehicle that is listed in two catalogues of a CD must be covered for both: the ranges of
  // consecutive years meet, so widen the later year's range down to the shared serials.
  for (Cd& cd : model.cds) {
    // Only catalogues with content contribute; consecutive entries of the same catalogue, such as
    // the twin, are merged.
    std::map<std::string, std::vector<std::string>> catalogsOfVin;
    for (const Catalogue& c : cd.catalogues)
      for (const Vehicle& v : c.vehicles) {  // (empty for lazy catalogues)
        auto& list = catalogsOfVin[v.vin];
        if (list.empty() || list.back() != c.number) list.push_back(c.number);
      }
    for (const auto& [vin, cats] : catalogsOfVin) {
      if (cats.size() < 2) continue;
      const std::string vds = VdsOfKey(vin), serial = SerialOfKey(vin);
      for (const std::string& cat : cats) {
        bool covered = false;
        // Adds a single-serial range only where no range of that catalogue already covers the
        // serial.
        for (const VdsRange& r : cd.vdsRanges)
          if (r.vds == vds && r.catalogue == cat && r.from <= serial && serial <= r.to) covered = true;
        if (!covered) cd.vdsRanges.push_back({vds, serial, serial, cat});
      }
    }
    // Sorted by VDS, then first serial, then catalogue.
    std::sort(cd.vdsRanges.begin(), cd.vdsRanges.end(), [](const VdsRange& a, const VdsRange& b) {
      return std::tie(a.vds, a.from, a.catalogue) < std::tie(b.vds, b.from, b.catalogue);
    });
  }
  // Registers of the first CD of each side.
  for (Cd& cd : model.cds) {
    // Only CDs with local data (the first of each side) hold the registers; they cover every
    // catalogue of the side, on any CD.
    if (!cd.hasLocalData) continue;
    LocalData& d = cd.local;
    d.catalogues.clear();
    d.categories.clear();
    d.vds.clear();
    std::map<std::string, std::vector<std::pair<Cd*, Catalogue*>>> catsOfCategory;
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>>
        vdsOfCd;  // (VDS, cd number) -> range
    for (auto& [cdp, c] : bySide[cd.side]) {
      // One catalogue entry per car name per language.
      for (const char* lang : {"1", "2"})
        for (const CarName& n : c->carNames)
          if (n.language == lang)
            d.catalogues.push_back(
                {c->number, lang, n.name, c->modelYear, c->period, c->sampleVin, cdp->side, cdp->kind, cdp->number});
      for (const CategoryLink& k : c->categories) {
        auto& list = catsOfCategory[k.category];
        // A category listed by two catalogues, e.g. "0BK5P0FB1" of year indexes 0 and 1, gets
        // "######" below instead of one catalogue number, keeping the CD of its first catalogue.
        if (list.empty() || list.back().second != c) list.push_back({cdp, c});
      }
      for (const VdsRange& r : cdp->vdsRanges) {
        if (r.catalogue != c->number) continue;
        // Keyed by CD as kind + number; ranges of one VDS on one CD merge to their lowest from and
        // highest to.
        auto key = std::make_pair(r.vds, cdp->kind + cdp->number);
        auto [it, added] = vdsOfCd.emplace(key, std::make_pair(r.from, r.to));
        if (!added) {
          it->second.first = std::min(it->second.first, r.from);
          it->second.second = std::max(it->second.second, r.to);
        }
      }
    }
    for (const auto& [cat, list] : catsOfCategory) {
      const bool shared = list.size() > 1;
      d.categories.push_back({cat, shared ? "######" : list.front().second->number, list.front().first->side,
                              list.front().first->kind, list.front().first->number});
    }
    for (const auto& [key, r] : vdsOfCd)
      d.vds.push_back({key.first, r.first, r.second, cd.side, key.second.substr(0, 1), key.second.substr(1)});
    std::sort(d.catalogues.begin(), d.catalogues.end(), [](const CatalogueEntry& a, const CatalogueEntry& b) {
      return std::tie(a.catalogue, a.language) < std::tie(b.catalogue, b.language);
    });
    std::sort(d.vds.begin(), d.vds.end(),
              [](const VdsEntry& a, const VdsEntry& b) { return std::tie(a.vds, a.from) < std::tie(b.vds, b.from); });
  }
}

// Version `revision` of the set: each catalogue CD newer by that many versions and months, one of
// its catalogues changed and stamped with the new month.
void ApplyRevision(Model& model, int revision) {
  for (Cd& cd : model.cds) {
    if (cd.catalogues.empty()) continue;
    char text[32];
    // e.g. version "03" with revision 2 gives "05".
    std::snprintf(text, sizeof text, "%02d", std::stoi(cd.version) + revision);
    cd.version = text;
    // Months counted from year 0: "200406" with revision 8 gives 2004 * 12 + 5 + 8 = 24061, i.e.
    // "200502".
    const int months = std::stoi(cd.month.substr(0, 4)) * 12 + std::stoi(cd.month.substr(4, 2)) - 1 + revision;
    std::snprintf(text, sizeof text, "%04d%02d", months / 12, months % 12 + 1);
    cd.month = text;
    // Revision r changes catalogue (r - 1) mod count, cycling through the CD's catalogues;
    // BuildModel calls this only with revision > 0.
    Catalogue& changed = cd.catalogues[static_cast<std::size_t>(revision - 1) % cd.catalogues.size()];
    changed.revision = revision;
    // The changed catalogue's folder time becomes the first of the new month; the CD's own
    // folderTime stays as it was.
    changed.folderTime = cd.month.substr(0, 4) + "-" + cd.month.substr(4, 2) + "-01 00:00:00.000";
  }
}

Model BuildModel(const Options& options) {
  const ScaleParams p = ParamsFor(options.scale);
  Model model;
  model.seed = options.seed;
  model.scale = options.scale;
  model.market = options.market;
  model.bench = options.scale == Scale::Bench;
  // Bench catalogues stay lazy: their content is made only for the pass that needs it.
  model.lazyContent = model.bench;
  model.bothSides = options.bothSides;

  // Plan the catalogues: per car line the home-market years, then the export years. With both
  // sides the export catalogues are left-hand drive.
  std::vector<std::string> sides =
      options.bothSides ? std::vector<std::string>{"L", "R"} : std::vector<std::string>{"R"};
  for (const std::string& side : sides) {
    std::vector<Plan> plans;
    for (int line = 0; line < p.catalogueLines && line < kCarLineCount; ++line) {
      // With both sides, R plans home years and L export years; with one side (R), each car line
      // plans both.
      const bool jp = side == "R";
      const bool eu = side == "L" || !options.bothSides;
      if (jp)
        for (int y = 0; y < p.jpYears; ++y) plans.push_back({line, false, y, side});
      if (eu)
        for (int y = 0; y < p.euYears; ++y) plans.push_back({line, true, y, side});
    }
    // Demo: the KESTREL export catalogue moves to the second CD with MERIDIAN.
    std::vector<std::vector<Plan>> perCd;
    for (const Plan& pl : plans) {
      // Consecutive plans fill each CD up to cataloguesPerCd catalogues, so a CD may mix car
      // lines; with the default parameters each car line's two home and one export year fill one
      // CD.
      if (perCd.empty() || static_cast<int>(perCd.back().size()) >= p.cataloguesPerCd) perCd.emplace_back();
      perCd.back().push_back(pl);
    }
    // The second side's ordinals start at 1000 per CD already made, away from the first side's, so
    // its catalogues draw other random streams.
    int ordinal = static_cast<int>(model.cds.empty() ? 0 : 1000 * model.cds.size());
    for (std::size_t i = 0; i < perCd.size(); ++i) {
      Cd cd;
      cd.side = side;
      cd.writeSide = options.bothSides;
      cd.kind = "A";
      cd.number = std::to_string(i + 1);
      cd.version = "03";
      cd.month = "200406";
      cd.folderTime = "2004-06-01 00:00:00.000";
      // Only the first CD of each side carries local data and the registers.
      cd.hasLocalData = i == 0;
      for (const Plan& pl : perCd[i]) cd.catalogues.push_back(NewCatalogue(pl, ordinal++));
      model.cds.push_back(std::move(cd));
    }
  }
  if (!model.lazyContent)
    for (Cd& cd : model.cds)
      for (Catalogue& c : cd.catalogues) FillCatalogueContent(model, c);

  // Local data comes before RebuildIndexes, which writes the registers into cd.local; LocalDataFor
  // run afterwards would replace them.
  for (Cd& cd : model.cds)
    if (cd.hasLocalData) cd.local = LocalDataFor(model);
  // Indexes first (sample VINs and categories), then root tables (prices, pictures, bulletins);
  // pictures exist only after FillRootTables, so sizing comes last.
  RebuildIndexes(model);
  for (Cd& cd : model.cds) FillRootTables(model, cd, p);
  SizePictures(model, options.pictures);

  // Dealer data of other markets, memos and the local bulletin register, on each first CD.
  for (Cd& cd : model.cds) {
    if (!cd.hasLocalData) continue;
    LocalData& d = cd.local;
    const Catalogue& c = cd.catalogues.front();
    d.memoKeys.push_back({c.number, "M", "00001", "011010", "EA1001", "ALL", "", 0, "0", "209912"});
    d.memoTexts.push_back({"1", c.number, "M", "00001", "CHECK THE ENGINE NUMBER BEFORE ORDERING A CYLINDER HEAD"});
    d.memoKeys.push_back({"ALL", "D", "00001", "ALL", "ALL", "ALL", "", 0, "0", "209912"});
    d.memoTexts.push_back({"1", "ALL", "D", "00001", "DISTRIBUTOR NOTE: ORDERS BEFORE 15:00 SHIP THE SAME DAY"});
    // Bookmarks: a figure for every vehicle, the sunroof figure (vehicles with the option only), the
    // roof-rack page, and a figure of the next catalogue.
    d.bookmarks.push_back({c.number, "011010", "00010", "HEAD GASKET CHECK", "2004-06-10 09:15:00.000"});
    d.bookmarks.push_back({c.number, "071010", "00010", "SUNROOF GLASS", "2004-06-11 14:30:00.000"});
    d.bookmarks.push_back({c.number, kRoofRackSection, "", "ROOF RACK", "2004-06-12 08:05:00.000"});
    // The last bookmark needs a second catalogue on the CD.
    if (cd.catalogues.size() > 1)
      d.bookmarks.push_back({cd.catalogues[1].number, "050110", "00020", "GRILLE", "2004-06-13 16:45:00.000"});
    static const char* last[] = {"SMITH", "MORGAN", "TANAKA", "BAKER"};
    static const char* firstNames[] = {"JOHN", "ALICE", "KEN", "MARY"};
    int n = 0;
    for (const Cd& other : model.cds) {
      if (other.side != cd.side) continue;
      for (const Catalogue& k : other.catalogues) {
        // Up to four plates and customers, one per catalogue of the side that has a sample VIN.
        if (n >= 4 || k.sampleVin.empty()) continue;
        const std::string no = Fmt("%08d", 1001 + n);
        d.plates.push_back({Fmt("TRV %04d", 1001 + n), "GB", k.sampleVin, "D"});
        d.customers.push_back({no, last[n], firstNames[n], "GB", k.sampleVin, Fmt("%d HIGH STREET, READING", 10 + n),
                               Fmt("0118 496 %04d", 100 + n), "", Fmt("RG1 %dAA", 1 + n), "D"});
        ++n;
      }
    }
    // Home-market bulletins are copied into the local register as GB, group D.
    for (BulletinRef b : cd.bulletins) {
      if (b.destination != "JP") continue;
      b.destination = "GB";
      b.group = "D";
      d.bulletins.push_back(b);
    }
  }

  // Supersession CD: prices of every part of every CD plus the new numbers, and the chains per
  // parts company.
  SupersessionCd& h = model.supersession;
  h.version = "02";
  h.month = "200406";
  h.companies = {{"01", "TARVO PARTS EAST"}, {"02", "TARVO PARTS WEST"}};
  // Prices of all CDs by part number; where CDs share a number, the first CD's price stays.
  std::map<std::string, Price> prices;
  for (const Cd& cd : model.cds)
    for (const Price& pr : cd.prices) prices.emplace(pr.partNumber, pr);
  std::vector<std::string> numbers;
  // Candidates: ten-character numbers of the first CD that are not fasteners.
  for (const Price& pr : model.cds.front().prices)
    if (pr.partNumber.size() == 10 && pr.partNumber.rfind("99", 0) != 0) numbers.push_back(pr.partNumber);
  // Seven different numbers spread over the list (numbers are unique and sorted).
  auto pick = [&](std::size_t i) {
    // Indices i * (size / 8) + 1 for i = 0..6 are distinct once there are 8 or more numbers; e.g.
    // 80 numbers give 1, 11, ..., 61. With fewer, made-up "XX" numbers are used.
    return numbers.size() < 8 ? Fmt("XX%08d", static_cast<int>(i)) : numbers[(i * (numbers.size() / 8)) + 1];
  };
  // Keeps 8 characters and appends '9' and a letter: "BK00000001" with 'B' gives "BK0000009B".
  auto newer = [](const std::string& pn, char rev) { return pn.substr(0, 8) + "9" + rev; };
  // emplace keeps an existing price, so only new numbers get the fixed ones.
  auto addPrice = [&](const std::string& pn, std::int64_t raw) { prices.emplace(pn, Price{pn, raw, "0", "0"}); };
  const std::string a = pick(0), b = pick(1), c = pick(2), d2 = pick(3), e = pick(4), f = pick(5), g = pick(6);
  // Chains: a goes to aB then aC; b and c are single steps of kinds AN and L; d takes two steps,
  // the second flagged "1"; e points to itself; f and fB form a loop; g is one step of kind C.
  const std::vector<SupersessionStep> common = {
      {a, 1, newer(a, 'B'), 1, "A", "0", ""},
      {newer(a, 'B'), 1, newer(a, 'C'), 1, "A", "0", ""},
      {b, 1, newer(b, 'B'), 2, "AN", "0", ""},
      {c, 1, newer(c, 'B'), -2, "L", "0", ""},
      {d2, 1, newer(d2, 'B'), 1, "A", "0", ""},
      {newer(d2, 'B'), 1, newer(d2, 'C'), 1, "A", "1", ""},
      {e, 1, e, 1, "I", "0", ""},
      {f, 1, newer(f, 'B'), 1, "A", "0", ""},
      {newer(f, 'B'), 1, f, 1, "A", "0", ""},
      {g, 1, newer(g, 'B'), 1, "C", "0", ""},
  };
  for (const SupersessionStep& st : common) {
    addPrice(st.partNumber, 125000);
    addPrice(st.nextPartNumber, 131000);
  }
  CompanyFolder east{"01", common};
  CompanyFolder west{"02", common};
  // Both edits use the unsorted order of common: the last step is g's, step 2 is b's.
  west.steps.erase(west.steps.end() - 1);  // company 02 does not list the changed part
  west.steps[2].quantity = 1;
  for (CompanyFolder* cf : {&east, &west}) {
    // Steps are stored sorted by part number, then step.
    std::sort(cf->steps.begin(), cf->steps.end(), [](const SupersessionStep& x, const SupersessionStep& y) {
      return std::tie(x.partNumber, x.step) < std::tie(y.partNumber, y.step);
    });
  }
  h.folders = {east, west};
  // h.prices comes out in part-number order.
  for (auto& [pn, pr] : prices) h.prices.push_back(pr);
  // The looping chain is f and fB, the plain chain a, aB, aC.
  h.loopingChain = {f, newer(f, 'B')};
  h.plainChain = {a, newer(a, 'B'), newer(a, 'C')};
  AddPartsShowcaseRoot(model);
  model.programUpdate = options.programUpdate;
  // The revision is applied last, after every table is built.
  if (options.revision > 0) ApplyRevision(model, options.revision);
  return model;
}

}  // namespace tarvo::cdbuilder
