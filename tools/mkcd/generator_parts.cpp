// The illustration-data showcase: two sections per catalogue and what the CDs carry for them.
// See generator_parts.h.
#include "mkcd/generator_parts.h"
#include "mkcd/picturesize.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

namespace tarvo::cdbuilder {
namespace {

// The two section codes fill every section, figure and part-line section field of this document,
// and they open the picture titles; kFigure is the one figure number both sections and every
// manifest entry use.
constexpr const char* kMounting = "015010";
constexpr const char* kHarness = "016010";
constexpr const char* kFigure = "00010";
// The harness section has 36 × 10 = 360 part lines, and HarnessSteps, the part names and the
// harness picture's labels all loop over the same 36 D-codes.
constexpr int kHarnessDcodes = 36;
constexpr int kHarnessLinesPerDcode = 10;

// Writes one integer into a 64-byte buffer; snprintf truncates anything longer, and the result is
// returned as a std::string.
std::string Fmt(const char* f, int a) {
  char b[64];
  std::snprintf(b, sizeof b, f, a);
  return b;
}
// Same as Fmt, with two integers for a format that has two conversions.
std::string Fmt2(const char* f, int a, int b2) {
  char b[64];
  std::snprintf(b, sizeof b, f, a, b2);
  return b;
}

// The car line's two characters: the start of every catalogue number of the line.
std::string LineOf(const std::string& catalogue) { return catalogue.substr(0, 2); }

// The picture file name is shared by the section page, both figure rows and the Picture built in
// AddPartsShowcaseRoot, so all of them name the same drawing.
std::string MountingFile(const std::string& line) { return line + "X1501"; }
std::string HarnessFile(const std::string& line) { return line + "X1601"; }

// Part numbers of the mounting section: line, "15", D-code index, variant letter, "001"...
std::string Mp(const std::string& line, int dcode, char variant, int n = 1) {
  // Example: line "AB", D-code 7, variant 'A', n 2 gives "AB" + "15" + "07" + "A" + "002" =
  // "AB1507A002"; Hp("AB", 4, 2) gives "AB16" + "0402" + "00" = "AB16040200".
  return line + "15" + Fmt("%02d", dcode) + variant + Fmt("%03d", n);
}
// Part numbers of the harness section.
std::string Hp(const std::string& line, int dcode, int n) { return line + "16" + Fmt2("%02d%02d", dcode, n) + "00"; }
// D-codes are numbered from one: index 0 gives "EW1001" and index 35 gives "EW1036".
std::string HarnessDcode(int d) { return Fmt("EW10%02d", d + 1); }

// A D-code with its English and Japanese names; the harness stems leave dcode empty because their
// codes come from HarnessDcode.
struct Name {
  const char* dcode;
  const char* en;
  const char* ja;
};
// Besides the EM codes, the ZC entries are the name codes that the colour rows of EM1005 point at,
// and ZLOCAL names the local part; the mounting picture labels every entry except the ZC ones and
// EM1009.
const Name kMountingNames[] = {
    {"EM1001", "MOUNT,ENGINE", "マウント,エンジン"},
    {"EM1002", "BRACKET,ENGINE MOUNT", "ブラケット,エンジンマウント"},
    {"EM1003", "INSULATOR,ENGINE MOUNT", "インシュレーター,エンジンマウント"},
    {"EM1004", "BOLT,ENGINE MOUNT", "ボルト,エンジンマウント"},
    {"EM1005", "COVER,ENGINE MOUNT", "カバー,エンジンマウント"},
    {"EM1006", "GROMMET", "グロメット"},
    {"EM1007", "DAMPER,ENGINE MOUNT", "ダンパー,エンジンマウント"},
    {"EM1008", "HOSE,ENGINE MOUNT", "ホース,エンジンマウント"},
    {"EM1009", "STOPPER,ENGINE MOUNT", "ストッパー,エンジンマウント"},
    {"ZLOCAL", "LOCAL PART", "ローカル部品"},
    {"ZCA3F0", "BRILLIANT BLACK", "ブリリアントブラック"},
    {"ZC25D0", "CLASSIC RED", "クラシックレッド"},
    {"ZCPZ10", "SNOWFLAKE WHITE", "スノーフレークホワイト"},
    {"ZCK110", "BLACK CLOTH", "ブラック クロス"},
    {"ZCR210", "BEIGE CLOTH", "ベージュ クロス"},
    {"ZCANY0", "BODY COLOUR", "ボデー同色"},
};
// The six stems are cycled by index modulo 6 and numbered by index / 6 + 1, so D-code index 7
// becomes "CONNECTOR No.2" and index 35 becomes "BRACKET,HARNESS No.6".
const Name kHarnessStems[] = {
    {"", "CLIP,HARNESS", "クリップ,ハーネス"},      {"", "CONNECTOR", "コネクター"},
    {"", "HARNESS,ENGINE", "ハーネス,エンジン"},    {"", "PROTECTOR,HARNESS", "プロテクター,ハーネス"},
    {"", "GROMMET,HARNESS", "グロメット,ハーネス"}, {"", "BRACKET,HARNESS", "ブラケット,ハーネス"},
};

// What the catalogue's vehicles have: the base codes of its two MSCs and the facelift date (the
// end of the first option-set period).
struct CatalogueFacts {
  // Distinct base codes in the order the option sets first show them.
  std::vector<std::string> bases;
  // The greatest eight-digit string; it stays if no option set starts at kOpenFrom, so comparisons
  // against it put every date before the facelift.
  std::string facelift = "99999999";
};

// One pass over the option sets: bases collects each new base code, and facelift becomes the
// smallest end date among the sets that start at kOpenFrom, compared as strings.
CatalogueFacts FactsOf(const Catalogue& c) {
  CatalogueFacts f;
  for (const OptionSet& o : c.optionSets) {
    if (std::find(f.bases.begin(), f.bases.end(), o.base) == f.bases.end()) f.bases.push_back(o.base);
    if (o.from == kOpenFrom && o.to < f.facelift) f.facelift = o.to;
  }
  while (f.bases.size() < 2) f.bases.push_back(f.bases.empty() ? "J0000" : f.bases.front());
  // The padding before this return gives callers bases[0] and bases[1] in every case: with no
  // option sets both are "J0000", and with a single base that base appears twice.
  return f;
}

// Appends one part line to the catalogue; seq is pre-incremented, so after a caller resets it to 0
// the first line gets sequence 1, and quantityKind is "1" on every line.
void Line(Catalogue& c, const std::string& section, int& seq, const std::string& dcode, const std::string& part,
          Applicability app = {}, int qty = 1, const std::string& kind = "0", const std::string& note = {},
          const std::string& colour = "0") {
  PartLine p;
  p.section = section;
  p.dcode = dcode;
  p.partNumber = part;
  p.quantityKind = "1";
  p.quantity = qty;
  p.sequence = ++seq;
  p.applicability = std::move(app);
  p.colourFlag = colour;
  p.noteCode = note;
  p.partKind = kind;
  c.parts.push_back(std::move(p));
}

// Registers a section with one page, names in languages "1" and "2", and figure kFigure in both
// languages, all pointing at the same picture file.
void SectionAndFigure(Catalogue& c, const std::string& section, const std::string& file, const char* en, const char* ja,
                      const char* figureEn, const char* figureJa) {
  c.sectionPages.push_back({section, 1, file, {}});
  c.sectionNames.push_back({"1", "11", section, en});
  c.sectionNames.push_back({"2", "11", section, ja});
  c.figures.push_back({"1", section, kFigure, 1, file, {}, figureEn});
  c.figures.push_back({"2", section, kFigure, 1, file, {}, figureJa});
}

// ---------------------------------------------------------------------------------------------
// Supersession steps of the mounting section's dampers, shared by the root data and the examples.

std::vector<SupersessionStep> DamperSteps(const std::string& l) {
  // Each variant letter here matches one EM1007 line of AddPartsShowcase; the fields run from part
  // number and step, through the next number and ratio, to the code, stop flag and D-code.
  return {
      {Mp(l, 7, 'A'), 1, Mp(l, 7, 'A', 2), 1, "A", "0", "EM1007"},  // a chain of two steps
      {Mp(l, 7, 'A', 2), 1, Mp(l, 7, 'A', 3), 1, "A", "0", "EM1007"},
      {Mp(l, 7, 'B'), 1, Mp(l, 7, 'B', 2), 2, "AN", "0", "EM1007"},  // ratio 2: quantity 3 shows 6
      {Mp(l, 7, 'C'), 1, Mp(l, 7, 'C', 2), -2, "L", "0", "EM1007"},  // ratio -2: quantity 3 shows 2
      {Mp(l, 7, 'D'), 1, Mp(l, 7, 'D'), 1, "I", "0", "EM1007"},      // a message, the number stays
      {Mp(l, 7, 'E'), 1, Mp(l, 7, 'E', 2), 1, "J", "0", "EM1007"},   // a message for a kit
      {Mp(l, 7, 'F'), 1, Mp(l, 7, 'F', 2), 1, "A", "0", "EM1007"},   // then the stop flag
      {Mp(l, 7, 'F', 2), 1, Mp(l, 7, 'F', 3), 1, "A", "1", "EM1007"},
      {Mp(l, 7, 'G'), 1, Mp(l, 7, 'G', 2), 1, "A", "0", "EM1007"},  // a branch: two steps
      {Mp(l, 7, 'G'), 2, Mp(l, 7, 'G', 3), 1, "A", "0", "EM1007"},
      {Mp(l, 7, 'H'), 1, Mp(l, 7, 'H', 2), 1, "A", "0", "EM1007"},  // a cycle
      {Mp(l, 7, 'H', 2), 1, Mp(l, 7, 'H'), 1, "A", "0", "EM1007"},
      {Mp(l, 7, 'K'), 1, Mp(l, 7, 'K', 2), 1, "C", "0", "EM1007"},  // changed: supersession memos
  };
}

// Only every third D-code gets a step: indexes 0, 3, ..., 33, which makes 12 steps.
std::vector<SupersessionStep> HarnessSteps(const std::string& l) {
  std::vector<SupersessionStep> s;
  // The next number swaps the trailing "00" for "01": Hp("AB", 0, 1) is "AB16000100", and its
  // first eight characters plus "01" give "AB16000101".
  for (int d = 0; d < kHarnessDcodes; d += 3)
    s.push_back({Hp(l, d, 1), 1, Hp(l, d, 1).substr(0, 8) + "01", 1, "A", "0", HarnessDcode(d)});
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void AddPartsShowcase(Catalogue& c) {
  // The whole section is built per catalogue, but its part numbers, pictures and files depend only
  // on the two-character line, so catalogues of one line share them.
  const std::string l = LineOf(c.number);
  const CatalogueFacts f = FactsOf(c);
  int seq = 0;
  SectionAndFigure(c, kMounting, MountingFile(l), "ENGINE MOUNTING", "エンジンマウント", "ENGINE MOUNTING & INSULATORS",
                   "エンジンマウント及びインシュレーター");
  // Arguments run options, variations, from, to, base; left out, the dates stay open and the base
  // stays empty.
  const auto opt = [](std::vector<std::string> o, std::vector<std::string> v = {}, std::string from = kOpenFrom,
                      std::string to = kOpenTo, std::string base = {}) {
    return Applicability{std::move(from), std::move(to), std::move(base), std::move(o), std::move(v)};
  };
  const std::string s = kMounting;
  // Base code: one mount per MSC.
  Line(c, s, seq, "EM1001", Mp(l, 1, 'A'), opt({}, {}, kOpenFrom, kOpenTo, f.bases[0]));
  // If the catalogue has only one base code, bases[1] equals bases[0], and both mounts apply to
  // the same vehicles.
  Line(c, s, seq, "EM1001", Mp(l, 1, 'B'), opt({}, {}, kOpenFrom, kOpenTo, f.bases[1]));
  // Option counts 1 and 2.
  Line(c, s, seq, "EM1002", Mp(l, 2, 'A'), opt({"HCA020"}));
  Line(c, s, seq, "EM1002", Mp(l, 2, 'B'), opt({"472AC1"}));
  Line(c, s, seq, "EM1002", Mp(l, 2, 'C'), opt({"PWRWN1", "ABS001"}));
  Line(c, s, seq, "EM1002", Mp(l, 2, 'D'), opt({"SUNRF1", "NAVSY1"}));
  // Model-variation codes and dates.
  Line(c, s, seq, "EM1003", Mp(l, 3, 'A'), opt({}, {"B41ZY0"}, kOpenFrom, f.facelift));
  Line(c, s, seq, "EM1003", Mp(l, 3, 'B'), opt({}, {"B41ZY0"}, f.facelift, kOpenTo));
  Line(c, s, seq, "EM1003", Mp(l, 3, 'C'), opt({"ABS001"}, {"B41LF0", "B514AT"}));
  // Merged rows: one line for both gearboxes; another quantity is a line of its own.
  Line(c, s, seq, "EM1004", Mp(l, 4, 'A'), opt({}, {"B515MT"}), 4);
  Line(c, s, seq, "EM1004", Mp(l, 4, 'A'), opt({}, {"B514AT"}), 4);
  Line(c, s, seq, "EM1004", Mp(l, 4, 'A'), {}, 2);
  // A colour part.
  Line(c, s, seq, "EM1005", Mp(l, 5, 'A'), {}, 1, "0", {}, "1");
  const std::string cp = Mp(l, 5, 'A');
  // Colour rows carry the section, D-code, part, variant code, dates, colour code, a flag and a
  // name code; variant 72 has two rows for colours 25D and 31P that share one name, and the two
  // cloth rows carry "1" in the flag field.
  c.colours.push_back({s, "EM1005", cp, "71", kOpenFrom, kOpenTo, "", "A3F", "0", "ZCA3F0"});
  c.colours.push_back({s, "EM1005", cp, "72", kOpenFrom, f.facelift, "", "25D", "0", "ZC25D0"});
  c.colours.push_back({s, "EM1005", cp, "72", kOpenFrom, f.facelift, "", "31P", "0", "ZC25D0"});
  c.colours.push_back({s, "EM1005", cp, "73", f.facelift, kOpenTo, "", "PZ1", "0", "ZCPZ10"});
  c.colours.push_back({s, "EM1005", cp, "81", kOpenFrom, kOpenTo, "", "K11", "1", "ZCK110"});
  // This interior variant starts on a fixed date instead of kOpenFrom and ends at the facelift.
  c.colours.push_back({s, "EM1005", cp, "82", "20000101", f.facelift, "", "R21", "1", "ZCR210"});
  // Colour "###" with the name BODY COLOUR is the variant 99 that the manifest describes as
  // fitting every vehicle.
  c.colours.push_back({s, "EM1005", cp, "99", kOpenFrom, kOpenTo, "", "###", "0", "ZCANY0"});
  // Conversions: "#" without one (never listed), "#" with one, a number shown with two others.
  Line(c, s, seq, "EM1006", "#" + Mp(l, 6, 'A').substr(1));
  Line(c, s, seq, "EM1006", "#" + Mp(l, 6, 'B').substr(1));
  // AddPartsShowcaseRoot gives this number two cross references per destination.
  Line(c, s, seq, "EM1006", Mp(l, 6, 'C'));
  // Supersession (quantities 3 show the ratios).
  for (char v : std::string("ABCDEFGHK")) Line(c, s, seq, "EM1007", Mp(l, 7, v), {}, v == 'B' || v == 'C' ? 3 : 1);
  // Notes of several lines and part kinds.
  Line(c, s, seq, "EM1008", Mp(l, 8, 'A'), {}, 1, "0", "NS1501");
  Line(c, s, seq, "EM1008", Mp(l, 8, 'B'), {}, 1, "G");
  Line(c, s, seq, "EM1008", Mp(l, 8, 'C'), {}, 1, "R");
  Line(c, s, seq, "EM1008", Mp(l, 8, 'D'), {}, 2, "2");
  // Listed by its part-number callout only; its neighbour of kind "0" has no callout.
  Line(c, s, seq, "EM1009", Mp(l, 9, 'A'), {}, 1, "1");
  Line(c, s, seq, "EM1009", Mp(l, 9, 'B'), {}, 1, "0");
  // 99 % 100 is 99, so the D-code field reads "99", for example "AB1599A001".
  Line(c, s, seq, "ZLOCAL", Mp(l, 99 % 100, 'A'));
  c.notes.push_back({"1", "NS1501", 1, "CHECK THE ROUTING OF THE HOSE"});
  c.notes.push_back({"1", "NS1501", 2, "REPLACE BOTH CLAMPS"});
  c.notes.push_back({"1", "NS1501", 3, "TIGHTEN TO 25 NM"});
  c.notes.push_back({"2", "NS1501", 1, "ホースの取り回しを確認"});

  // The largest figure: 360 part lines under 36 D-codes.
  seq = 0;
  // The harness section's sequences start again from 1, because seq was reset just before this
  // call.
  SectionAndFigure(c, kHarness, HarnessFile(l), "WIRING HARNESS & CLIPS", "ワイヤーハーネス及びクリップ",
                   "ENGINE ROOM HARNESS", "エンジンルームハーネス");
  for (int d = 0; d < kHarnessDcodes; ++d)
    for (int n = 0; n < kHarnessLinesPerDcode; ++n) {
      // A few lines for some vehicles only: at least 300 lines apply to every vehicle.
      Applicability app;
      // Index d = 0, 4, ..., 32 gives nine fog-lamp lines, and n == 9 on even d gives 18 lines
      // ending at the facelift, so 333 of the 360 lines stay unrestricted.
      if (n == 8 && d % 4 == 0) app.options = {"FOGLP1"};
      if (n == 9 && d % 2 == 0) app.to = f.facelift;
      // Quantities cycle 1, 2, 3 with n, each D-code's sixth line (n == 5) is kind "1", and each
      // seventh line carries note NW1601.
      Line(c, kHarness, seq, HarnessDcode(d), Hp(l, d, n + 1), app, 1 + (n % 3), n == 5 ? "1" : "0",
           n == 6 ? "NW1601" : "");
    }
  // The harness note exists in English only.
  c.notes.push_back({"1", "NW1601", 1, "ROUTE ALONG THE MARKED LINE"});
  c.notes.push_back({"1", "NW1601", 2, "DO NOT REUSE THE CLIP"});
}

// Adds, per CD, the names, pictures, cross references, bulletins, memos and prices that the
// showcase sections need, and adds to the shared supersession data the steps and prices of each
// line once.
void AddPartsShowcaseRoot(Model& model) {
  SupersessionCd& h = model.supersession;
  std::set<std::string> linesDone;  // supersession steps once per line
  // The pictures of the default content are sized already: the new ones follow them.
  PictureSize size = PictureSize::Small;
  for (const Cd& cd : model.cds)
    if (!cd.pictures.empty() && cd.pictures.front().width != PictureSizeOf(PictureSize::Small).width)
      size = PictureSize::Full;
  for (Cd& cd : model.cds) {
    // The supersession memos that apply to every catalogue number their codes from 00101 on,
    // separately on each CD.
    int allCatalogueMemo = 101;  // codes of the memos of every catalogue, per local folder
    std::set<std::string> lines;
    for (const Catalogue& c : cd.catalogues) lines.insert(LineOf(c.number));
    // A CD without catalogues gets nothing from this function.
    if (lines.empty()) continue;
    // A D-code already named on the CD, in either language, is skipped in both; the harness names
    // below are added without such a check.
    for (const Name& n : kMountingNames) {
      if (std::any_of(cd.partNames.begin(), cd.partNames.end(), [&](const PartName& p) { return p.dcode == n.dcode; }))
        continue;  // a colour name the default content has already
      cd.partNames.push_back({"1", n.dcode, n.en});
      cd.partNames.push_back({"2", n.dcode, n.ja});
    }
    for (int d = 0; d < kHarnessDcodes; ++d) {
      const Name& n = kHarnessStems[d % 6];
      cd.partNames.push_back({"1", HarnessDcode(d), std::string(n.en) + Fmt(" No.%d", d / 6 + 1)});
      cd.partNames.push_back({"2", HarnessDcode(d), std::string(n.ja) + Fmt(" %d", d / 6 + 1)});
    }
    // Names are sorted by language and then D-code only after both groups are appended.
    std::sort(cd.partNames.begin(), cd.partNames.end(), [](const PartName& a, const PartName& b) {
      return std::tie(a.language, a.dcode) < std::tie(b.language, b.dcode);
    });
    // The map holds one price per part number over all lines of this CD; emplace keeps the first
    // value given for a number.
    std::map<std::string, std::int64_t> prices;
    for (const std::string& l : lines) {
      // The mounting picture: D-code labels down the left, part-number labels over them (kinds 1
      // and 2 overlap), and two section links across the top, the second over a D-code label.
      Picture m;
      m.file = MountingFile(l);
      m.title = std::string(kMounting) + " ENGINE MOUNTING & INSULATORS";
      // The seed depends only on the file name, so the same line always gets the same drawing for
      // a given standard library.
      m.drawingSeed = std::hash<std::string>{}(m.file);
      // Nine labels survive the filter (EM1001 to EM1008 and ZLOCAL), at y = 110, 168, ..., 574,
      // each 83 wide and 25 high.
      int y = 110;
      for (const Name& n : kMountingNames) {
        if (std::string(n.dcode).rfind("ZC", 0) == 0 || std::string(n.dcode) == "EM1009") continue;
        m.callouts.push_back({"1", n.dcode, 24, y, 107, y + 25});
        y += 58;
      }
      // Callout fields are kind, text, x1, y1, x2, y2: this box (60..191, 120..145) overlaps the
      // EM1001 label (24..107, 110..135).
      m.callouts.push_back({"2", Mp(l, 1, 'A'), 60, 120, 191, 145});  // over the EM1001 label
      m.callouts.push_back({"2", Mp(l, 9, 'A'), 1044, 110, 1175, 135});
      m.callouts.push_back({"3", "0110", 300, 24, 359, 49});
      // This box (40..99, 160..185) overlaps the EM1002 label at 24..107, 168..193.
      m.callouts.push_back({"3", "0160", 40, 160, 99, 185});  // over the EM1002 label
      cd.pictures.push_back(m);
      // The harness picture: 36 D-code labels along the margins.
      Picture w;
      w.file = HarnessFile(l);
      w.title = std::string(kHarness) + " ENGINE ROOM HARNESS";
      w.drawingSeed = std::hash<std::string>{}(w.file);
      for (int d = 0; d < kHarnessDcodes; ++d) {
        // Side 0 is the left margin, side 1 the right margin, and side 2 a top band of five per
        // row; D-code 17 has side 2 and row 5, so it lands at x 300, y 64.
        const int side = d % 3, row = d / 3;
        const int x = side == 0 ? 24 : side == 1 ? 1092 : 300 + (row % 5) * 130;
        const int yy = side == 2 ? 24 + (row / 5) * 40 : 110 + row * 58;
        w.callouts.push_back({"1", HarnessDcode(d), x, yy, x + 83, yy + 25});
      }
      cd.pictures.push_back(w);

      // Conversions for the home market's country (and the export one).
      for (const char* dest : {"JP", "GB"}) {
        cd.crossReferences.push_back(
            {dest, "1", "#" + Mp(l, 6, 'B').substr(1), Mp(l, 6, 'B'), "0", "0", "SERVICE REPLACEMENT"});
        cd.crossReferences.push_back(
            {dest, "1", Mp(l, 6, 'C'), Mp(l, 6, 'C') + "-EU", "1", "0", "EUROPEAN SUPPLY NUMBER"});
        cd.crossReferences.push_back(
            {dest, "1", Mp(l, 6, 'C'), Mp(l, 6, 'C') + "-US", "1", "L", "AMERICAN SUPPLY NUMBER"});
      }
      // Bulletins: the section, a part and a service bulletin.
      const std::string id = cd.Identifier(false);
      const std::vector<BulletinRef> refs = {
          {"JP", "1", "ALL", kMounting, "ALL", "PB" + id + "15", "ENGINE MOUNT INSPECTION", "PB" + id + "15.TIF", ""},
          {"JP", "1", "ALL", "ALL", Mp(l, 1, 'A'), "PB" + id + "16", "ENGINE MOUNT CHANGE", "PB" + id + "16.TIF", ""},
          {"JP", "1", "ALL", "SVCBLT", Mp(l, 2, 'C'), "SB" + id + "17", "BRACKET TORQUE", "SB" + id + "17.TIF", ""},
          {"JP", "1", "ALL", kHarness, Hp(l, 1, 1), "PB" + id + "18", "HARNESS CLIP CHANGE", "PB" + id + "18.TIF", ""},
          {"JP", "1", "ALL", "SVCBLT", Hp(l, 4, 2), "SB" + id + "19", "CONNECTOR LOCKING", "SB" + id + "19.TIF", ""},
      };
      // A bulletin whose section and part are already on the CD is skipped; the section bulletin,
      // with part "ALL", is therefore added only for the first line of each CD.
      for (const BulletinRef& b : refs) {
        if (std::any_of(cd.bulletins.begin(), cd.bulletins.end(),
                        [&](const BulletinRef& x) { return x.section == b.section && x.partNumber == b.partNumber; }))
          continue;
        cd.bulletins.push_back(b);
        // A document is written once per file, even when several bulletins share that file.
        if (std::none_of(cd.documents.begin(), cd.documents.end(),
                         [&](const BulletinDocument& d) { return d.file == b.file; }))
          cd.documents.push_back({b.file,
                                  b.title,
                                  {"BULLETIN " + b.number, b.title, "SECTION " + b.section, "PART " + b.partNumber,
                                   "ISSUED " + cd.month}});
        // CDs with local data also get a copy of each bulletin for destination GB in group D.
        if (cd.hasLocalData) {
          BulletinRef local = b;
          local.destination = "GB";
          local.group = "D";
          cd.local.bulletins.push_back(local);
        }
      }
      // Prices of the numbers that supersession and conversion add.
      std::vector<SupersessionStep> steps = DamperSteps(l);
      for (const SupersessionStep& st : HarnessSteps(l)) steps.push_back(st);
      // Every next number of a step gets a price, including numbers that are also starting
      // numbers, such as the cycle's 'H' and the message step that keeps its number.
      for (const SupersessionStep& st : steps) prices.emplace(st.nextPartNumber, 156000);
      // The number that the "#" 'B' part converts to.
      prices.emplace(Mp(l, 6, 'B'), 42000);
      // The first CD that carries a line adds its steps to every company folder; the prices pushed
      // here include those of earlier lines of the same CD, and the sort and unique below remove
      // the repeats.
      if (linesDone.insert(l).second) {
        for (CompanyFolder& folder : h.folders) folder.steps.insert(folder.steps.end(), steps.begin(), steps.end());
        for (const auto& [pn, raw] : prices) h.prices.push_back({pn, raw, "0", "0"});
      }
      // Memos of the first catalogue of the line: two dealer memos (the next code is 00013), one
      // that has expired, one for the section, and a supersession memo of every catalogue.
      if (cd.hasLocalData) {
        // Never left empty, because l was taken from this CD's catalogues.
        std::string first;
        for (const Catalogue& c : cd.catalogues)
          if (LineOf(c.number) == l) {
            first = c.number;
            break;
          }
        LocalData& d = cd.local;
        const auto memo = [&](const std::string& cat, const std::string& group, const std::string& code,
                              const std::string& section, const std::string& dcode, const std::string& part, int qty,
                              const std::string& kind, const std::string& month, const std::string& text) {
          // The seventh key field is empty for memos on "ALL" parts and "1" for the others.
          d.memoKeys.push_back({cat, group, code, section, dcode, part, part == "ALL" ? "" : "1", qty, kind, month});
          d.memoTexts.push_back({"1", cat, group, code, text});
        };
        // The memo codes run 00001 to 00007, 00011 and 00012, which is why the manifest says the
        // next code is 00013.
        memo(first, "A", "00007", kMounting, "EM1001", Mp(l, 1, 'A'), 1, "0", "209912", "ORDER WITH THE INSULATOR");
        memo(first, "A", "00012", kMounting, "EM1003", Mp(l, 3, 'A'), 1, "0", "200001", "EXPIRED: OLD STOCK FIRST");
        memo(first, "D", "00011", kMounting, "ALL", "ALL", 0, "0", "209912", "MOUNTS: SEE THE DISTRIBUTOR PRICE LIST");
        // The loop variable d shadows the LocalData reference, but memo still writes to the
        // LocalData it captured; D-code indexes 1, 7, ..., 31 give six memos.
        for (int d = 1, code = 1; d < kHarnessDcodes; d += 6)  // harness memos, codes 00001 to 00006
          memo(first, "A", Fmt("%05d", code++), kHarness, HarnessDcode(d), Hp(l, d, 4), 1, "0", "209912",
               "CHECK THE CLIP COLOUR");
        // At most one every-catalogue memo per damper number: a later line or a rerun finds the
        // key and adds none.
        if (std::none_of(d.memoKeys.begin(), d.memoKeys.end(),
                         [&](const MemoKey& k) { return k.partNumber == Mp(l, 7, 'K'); }))
          memo("ALL", "D", Fmt("%05d", allCatalogueMemo++), "ALL", "ALL", Mp(l, 7, 'K'), 0, "1", "209912",
               "THE NEW DAMPER NEEDS A NEW BRACKET");
      }
    }
    // Prices the CD already has win; new numbers are appended and the list is sorted by part
    // number.
    for (const auto& [pn, raw] : prices)
      if (std::none_of(cd.prices.begin(), cd.prices.end(), [&](const Price& p) { return p.partNumber == pn; }))
        cd.prices.push_back({pn, raw, "0", "0"});
    std::sort(cd.prices.begin(), cd.prices.end(),
              [](const Price& a, const Price& b) { return a.partNumber < b.partNumber; });
  }
  // Called after all CDs so the new pictures get the size found at the start.
  SizePictures(model, size);
  std::sort(h.prices.begin(), h.prices.end(),
            [](const Price& a, const Price& b) { return a.partNumber < b.partNumber; });
  // unique only removes adjacent repeats, so it relies on the sort by part number just above.
  h.prices.erase(std::unique(h.prices.begin(), h.prices.end(),
                             [](const Price& a, const Price& b) { return a.partNumber == b.partNumber; }),
                 h.prices.end());
  // Steps appended from several lines are put back into part-number and step order.
  for (CompanyFolder& folder : h.folders)
    std::sort(folder.steps.begin(), folder.steps.end(), [](const SupersessionStep& x, const SupersessionStep& y) {
      return std::tie(x.partNumber, x.step) < std::tie(y.partNumber, y.step);
    });
}

// ---------------------------------------------------------------------------------------------
// Examples

namespace {

struct VehicleFacts {
  const Vehicle* v = nullptr;
  std::set<std::string> options;  // option codes of its option set
  std::string base;
  std::set<std::string> variations;  // model-variation codes of its model
};

// A vehicle takes the options of every option set of its model and MSC whose from-to period
// contains its line-off date, with the last match giving the base, and the variation codes of
// every entry for its model.
std::vector<VehicleFacts> FactsOfVehicles(const Catalogue& c) {
  std::vector<VehicleFacts> out;
  for (const Vehicle& v : c.vehicles) {
    VehicleFacts f;
    f.v = &v;
    for (const OptionSet& o : c.optionSets)
      if (o.model == v.model && o.msc == v.msc && o.from <= v.lineOff && v.lineOff < o.to) {
        f.base = o.base;
        f.options.insert(o.codes.begin(), o.codes.end());
      }
    for (const ModelVariations& m : c.modelVariations)
      if (m.model == v.model) f.variations.insert(m.codes.begin(), m.codes.end());
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace

void AddFigureExamples(const Catalogue& c, const std::string& cdId, Manifest& manifest) {
  const std::string l = LineOf(c.number);
  const CatalogueFacts cf = FactsOf(c);
  const std::vector<VehicleFacts> vehicles = FactsOfVehicles(c);
  // Returns the display VIN of the first matching vehicle whose exterior colour is not F99, or an
  // empty string when there is none.
  const auto find = [&](const std::function<bool(const VehicleFacts&)>& want) -> std::string {
    for (const VehicleFacts& f : vehicles)
      if (want(f) && f.v->exteriorColour != "F99") return DisplayVin(f.v->vin);
    return {};
  };
  const auto add = [&](const std::string& rule, const std::string& vin, const std::string& section,
                       const std::string& note) {
    manifest.figures.push_back({rule, c.number, cdId, vin, section, kFigure, note});
  };
  // A vehicle is before the facelift if its line-off date sorts below it as a string.
  const auto before = [&](const VehicleFacts& f) { return f.v->lineOff < cf.facelift; };
  // The manifest note names both mount numbers with their bases, so it reads the same when both
  // bases are equal.
  add("base code", find([&](const VehicleFacts& f) { return f.base == cf.bases[0]; }), kMounting,
      "EM-1001 lists " + Mp(l, 1, 'A') + " (base " + cf.bases[0] + "), not " + Mp(l, 1, 'B') + " (base " + cf.bases[1] +
          ")");
  add("option count 1", find([](const VehicleFacts& f) { return f.options.count("HCA020") > 0; }), kMounting,
      "automatic air conditioner: EM-1002 lists " + Mp(l, 2, 'A') + ", not " + Mp(l, 2, 'B'));
  add("option count 2 and dates",
      find([&](const VehicleFacts& f) { return f.options.count("SUNRF1") && f.options.count("NAVSY1"); }), kMounting,
      "sunroof and navigation (after " + cf.facelift + "): EM-1002 lists " + Mp(l, 2, 'D'));
  add("model-variation codes and dates",
      find([&](const VehicleFacts& f) { return f.variations.count("B41ZY0") && before(f); }), kMounting,
      "ZY engine before " + cf.facelift + ": EM-1003 lists " + Mp(l, 3, 'A') + ", not " + Mp(l, 3, 'B'));
  add("merged rows", find([](const VehicleFacts&) { return true; }), kMounting,
      "EM-1004: two rows of " + Mp(l, 4, 'A') + " (quantity 4, one per gearbox) are one line; quantity 2 is another");
  add("colour variants", find([&](const VehicleFacts& f) { return f.v->exteriorColour == "A3F" && before(f); }),
      kMounting,
      "EM-1005: the variant of this vehicle's exterior colour A3F (71, open dates), of its interior colour, and the "
      "\"###\" variant 99 that fits every vehicle");
  // Manifest entries with an empty VIN have no vehicle to show.
  add("colour variants without a vehicle", "", kMounting,
      "EM-1005: every variant with its colours and dates (use --catalogue " + c.number + " --cd " + cdId + ")");
  add("conversions and the \"#\" rule", find([](const VehicleFacts&) { return true; }), kMounting,
      "EM-1006 (market TJB, country JP): " + ("#" + Mp(l, 6, 'A').substr(1)) + " is never listed, " +
          ("#" + Mp(l, 6, 'B').substr(1)) + " is listed as " + Mp(l, 6, 'B') + ", " + Mp(l, 6, 'C') +
          " is listed with two converted numbers");
  add("supersession", find([](const VehicleFacts&) { return true; }), kMounting,
      "EM-1007 (Hiseibi Y): A chain, AN ratio 2, L ratio -2, I and J messages, a stop flag, a branch, a cycle; "
      "tarvo supersession " +
          Mp(l, 7, 'H'));
  add("notes, part kinds, callouts", "", kMounting,
      "EM-1008: a note of three lines, Generic, Rebuild and kit (no quantity); EM-1009 listed by its part-number "
      "callout only; ZLOCAL shows LOCAL; callouts of kinds 1, 2 and 3 overlap");
  add("bulletins and memos", find([](const VehicleFacts&) { return true; }), kMounting,
      "section bulletin and memo, a parts bulletin on " + Mp(l, 1, 'A') + ", a service bulletin on " + Mp(l, 2, 'C') +
          "; the next memo code of the catalogue is 00013");
  // The special-colour entry takes the first F99 vehicle, which find skips on purpose, or stays
  // empty.
  std::string special;
  for (const Vehicle& v : c.vehicles)
    if (v.exteriorColour == "F99") {
      special = DisplayVin(v.vin);
      break;
    }
  add("special-colour vehicle", special, kMounting, "exterior colour F99 is a special (fleet) colour of the catalogue");
  // 36 × 10 gives "360 part lines under 36 D-codes".
  add("largest figure", "", kHarness,
      std::to_string(kHarnessDcodes * kHarnessLinesPerDcode) + " part lines under " + std::to_string(kHarnessDcodes) +
          " D-codes (the benchmark's figure)");
}

}  // namespace tarvo::cdbuilder
