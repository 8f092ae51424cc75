// Writes a model as CD folders: tables through the table store, pictures, bulletins, text files.
#include "mkcd/cdbuilder.h"
#include "mkcd/drawing.h"
#include "mkcd/examples.h"
#include "mkcd/generator_parts.h"

#include "db/names.h"
#include "db/schema.h"
#include "db/table.h"
#include "platform/text.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

namespace tarvo::cdbuilder {
namespace {

namespace fs = std::filesystem;
using db::FieldValues;
using db::Value;
namespace fld = db::fld;
namespace tbl = db::tbl;

// Packs the codes into fixed six-character slots: longer codes are cut to six characters and
// shorter ones are padded with spaces. For example, {"AB", "CDEFGHIJ"} becomes "AB    CDEFGH",
// which is 12 characters. An empty list gives an empty string.
std::string CodeTable(const std::vector<std::string>& codes) {
  std::string s;
  for (const std::string& c : codes) {
    std::string padded = c.substr(0, 6);
    padded.resize(6, ' ');
    s += padded;
  }
  return s;
}

// Appends the applicability fields shared by part lines, section pages and figures. The two counts
// let a reader split the single code table, because options come first and variations follow. For
// example, 2 options and 1 variation give an 18-character table whose first 12 characters are the
// options.
void AddApplicability(FieldValues& v, const Applicability& a) {
  v.emplace_back(fld::XC26ECSD, a.from);
  v.emplace_back(fld::XC26ECED, a.to);
  v.emplace_back(fld::XC26SLSU, static_cast<int>(a.options.size()));
  v.emplace_back(fld::XC26SKSU, static_cast<int>(a.variations.size()));
  v.emplace_back(fld::XC26SYCD, a.base);
  // The code table is built from a copy, so the applicability itself is left unchanged.
  std::vector<std::string> all = a.options;
  all.insert(all.end(), a.variations.begin(), a.variations.end());
  v.emplace_back(fld::XC26TKT1, CodeTable(all));
}

// Each line ends with "\n" alone because the stream is opened in binary mode. The stream state is
// checked only after every line is written, so a failed open or write throws at the end and may
// leave a partial file behind.
void WriteText(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream f(file, std::ios::binary);
  for (const std::string& l : lines) f << l << "\n";
  if (!f) throw std::runtime_error("cannot write " + file.string());
}

// One table file: created from the registry layout, filled in one transaction.
class TableFile {
public:
  // The table is created in the folder before the transaction that names it is opened, and the
  // table handle is taken from that transaction. def_ keeps a reference, so the registry layout
  // must outlive this object.
  TableFile(db::Database& folder, const db::TableDef& def) : def_(def) {
    folder.createTable(def);
    tx_ = std::make_unique<db::Transaction>(folder, std::vector<std::string>{def.name});
    table_ = std::make_unique<db::Table>(tx_->table(def.name));
  }
  // Copies only the pairs whose field the layout defines and appends them as one row. A row whose
  // fields are all filtered out is still appended and still counted.
  void Add(const FieldValues& values) {
    // Fields the layout of this market or edition does not carry are left out.
    FieldValues v;
    v.reserve(values.size());
    for (const auto& fv : values)
      if (def_.field(fv.first)) v.push_back(fv);
    table_->append(v);
    ++rows_;
  }
  // Commits every row added since construction. WriteTables calls this once per table, after its
  // row source has finished.
  void Commit() { tx_->commit(); }
  std::int64_t rows() const { return rows_; }

private:
  const db::TableDef& def_;
  // tx_ is declared before table_, so table_, which was taken from the transaction, is destroyed
  // first.
  std::unique_ptr<db::Transaction> tx_;
  std::unique_ptr<db::Table> table_;
  // Counts Add calls, not distinct rows.
  std::int64_t rows_ = 0;
};

using RowSource = std::function<void(const std::string& table, TableFile& out)>;

// Creates every table of the list in the folder and lets `rows` fill each.
void WriteTables(const fs::path& folder, const std::vector<const db::TableDef*>& defs, const RowSource& rows) {
  // The folder and its parents are created before the database is pointed at it. Tables are
  // created, filled and committed one at a time in list order. An exception from a row source or a
  // commit leaves the later tables unwritten and skips the close.
  fs::create_directories(folder);
  db::Database d("mkcd", db::Access::ReadWrite);
  if (!d.setPath(folder)) throw std::runtime_error("cannot open folder " + folder.string());
  for (const db::TableDef* def : defs) {
    // The rows callback gets the table name, so a single callback can serve every table of the
    // list.
    TableFile t(d, *def);
    rows(def->name, t);
    t.Commit();
  }
  d.close();
}

// Selects the registered tables that have a CD edition and live in the catalogue database. Tables
// with a local edition get their Cd layout for the market, and all others get the Default layout.
std::vector<const db::TableDef*> CatalogueTables(db::Market m) {
  std::vector<const db::TableDef*> out;
  for (const db::TableInfo& t : db::registeredTables())
    if (t.cdEdition && t.home == db::Home::CatalogDB)
      out.push_back(&db::tableDef(t.name, m, t.localEdition ? db::Edition::Cd : db::Edition::Default));
  return out;
}

// Root tables of a catalogue CD: every CD table of the CD folder except the supersession
// history, which only the supersession CD carries (in its parts-company folders).
std::vector<const db::TableDef*> RootTables(db::Market m) {
  std::vector<const db::TableDef*> out;
  for (const db::TableInfo& t : db::registeredTables()) {
    // This is the complement of CatalogueTables within the CD tables: anything outside the
    // catalogue database except BTCEHIS.
    if (!t.cdEdition || t.home == db::Home::CatalogDB || t.name == tbl::BTCEHIS) continue;
    out.push_back(&db::tableDef(t.name, m, t.localEdition ? db::Edition::Cd : db::Edition::Default));
  }
  return out;
}

// Fills one catalogue-folder table according to its name. A table name that matches no branch is
// still created and committed, but it stays empty.
void CatalogueRows(const Catalogue& c, const std::string& table, TableFile& out) {
  if (table == tbl::BTCENVI) {
    for (const Vehicle& v : c.vehicles)
      out.Add({{fld::VIN, v.vin},
               {fld::XC26EDST, v.destination},
               {fld::MDLCD, v.model},
               {fld::MSCSPCCD, v.msc},
               {fld::EXTCOLCD, v.exteriorColour},
               {fld::ITRCOLCD, v.interiorColour},
               {fld::VALOFRDT, v.lineOff}});
  } else if (table == tbl::BTCEMDV) {
    for (const ModelVariations& m : c.modelVariations)
      out.Add({{fld::MDLCD, m.model},
               {fld::XC26MVCT, static_cast<int>(m.codes.size())},
               {fld::XC26MVT1, CodeTable(m.codes)}});
  } else if (table == tbl::BTCENOS) {
    for (const OptionSet& o : c.optionSets)
      out.Add({{fld::MDLCD, o.model},
               {fld::MSCSPCCD, o.msc},
               {fld::XC26ECSD, o.from},
               {fld::XC26ECED, o.to},
               {fld::XC26SYCD, o.base},
               {fld::XC26EOMX, static_cast<int>(o.codes.size())},
               {fld::XC26OPT1, CodeTable(o.codes)}});
  } else if (table == tbl::BTCEKAR) {
    for (const CategoryLink& k : c.categories)
      out.Add({{fld::XC26AKAR, k.category}, {fld::MDLCD, k.model}, {fld::MSCSPCCD, k.msc}});
  } else if (table == tbl::BTCENTX) {
    // Part lines carry their own fields plus the shared applicability block, so they are built as
    // a FieldValues value rather than passed inline.
    for (const PartLine& p : c.parts) {
      FieldValues v = {{fld::XC26PSNO, p.section},      {fld::XC20DCOD, p.dcode},    {fld::XC26APRT, p.partNumber},
                       {fld::XC26QTYK, p.quantityKind}, {fld::XC26QTY2, p.quantity}, {fld::XC26ESQ3, p.sequence},
                       {fld::CPRID, p.colourFlag},      {fld::XC26KJCD, p.noteCode}, {fld::XC26HPNK, p.partKind}};
      AddApplicability(v, p.applicability);
      out.Add(v);
    }
  } else if (table == tbl::BTCESES) {
    for (const SectionPage& s : c.sectionPages) {
      FieldValues v = {{fld::XC26PSNO, s.section}, {fld::XC26ESQ3, s.sequence}, {fld::XC26ILFL, s.file}};
      AddApplicability(v, s.applicability);
      out.Add(v);
    }
  } else if (table == tbl::BTCESNM) {
    for (const SectionName& s : c.sectionNames)
      out.Add(
          {{fld::XC26ALAA, s.language}, {fld::PCGPCONO, s.page}, {fld::XC26PSNO, s.section}, {fld::XC26ESEN, s.name}});
  } else if (table == tbl::BTCEILB) {
    for (const Figure& f : c.figures) {
      FieldValues v = {{fld::XC26ALAA, f.language}, {fld::XC26PSNO, f.section}, {fld::PCGIDINO, f.number},
                       {fld::XC26ESQ3, f.sequence}, {fld::XC26ILFL, f.file},    {fld::XC26IDNM, f.name}};
      AddApplicability(v, f.applicability);
      out.Add(v);
    }
  } else if (table == tbl::BTCECLR) {
    for (const ColourVariant& k : c.colours)
      out.Add({{fld::XC26PSNO, k.section},
               {fld::XC20DCOD, k.dcode},
               {fld::XC26APRT, k.partNumber},
               {fld::XC26AIRO, k.suffix},
               {fld::XC26ECSD, k.from},
               {fld::XC26ECED, k.to},
               {fld::XC26SYCD, k.base},
               {fld::XC26EIEC, k.colour},
               {fld::XC26EIEI, k.interior},
               {fld::XC26CLHM, k.colourDcode}});
  } else if (table == tbl::BTCEKIJ) {
    for (const NoteLine& n : c.notes)
      out.Add(
          {{fld::XC26ALAA, n.language}, {fld::XC26KJCD, n.code}, {fld::XC26ESQ2, n.sequence}, {fld::XC26KJIF, n.text}});
    // After the note lines, a revised catalogue gets one extra note row. For revision 3 that row
    // has code "REV", sequence 3 and the text "REVISED IN VERSION 3". When the revision is 0 or
    // less, no row is added.
    if (c.revision > 0)
      out.Add({{fld::XC26ALAA, "1"},
               {fld::XC26KJCD, "REV"},
               {fld::XC26ESQ2, c.revision},
               {fld::XC26KJIF, "REVISED IN VERSION " + std::to_string(c.revision)}});
  } else if (table == tbl::BTCEMPI) {
    for (const PicGroup& g : c.picGroups)
      out.Add({{fld::PCGPCONO, g.page}, {fld::XC26MV01, g.variation1}, {fld::XC26MV02, g.variation2}});
  } else if (table == tbl::BTCEPIN) {
    for (const PicName& n : c.picNames)
      out.Add({{fld::XC26ALAA, n.language}, {fld::PCGPCONO, n.page}, {fld::XC26PINM, n.name}});
  } else if (table == tbl::BTCEPII) {
    for (const PicPicture& p : c.picPictures)
      out.Add({{fld::PCGPCONO, p.page}, {fld::XC26EIBN, p.number}, {fld::XC26ILFL, p.file}});
  } else if (table == tbl::BTCEAI2) {
    for (const VariationName& n : c.variationNames)
      out.Add({{fld::XC26ALAA, n.language}, {fld::XC26MVCD, n.code}, {fld::XC26MVKJ, n.name}});
  }
}

// Lists the folders of a CD for BTCEMKD. Each catalogue gets one kind-"1" entry carrying its own
// folder time. Each distinct three-character prefix of the picture file names gets one kind-"2"
// entry with an empty time, in sorted order because they come from a set. For example, pictures
// "A01X", "A01Y" and "B22Z" give "A01" and "B22".
std::vector<FolderEntry> FoldersOf(const Cd& cd) {
  std::vector<FolderEntry> f;
  for (const Catalogue& c : cd.catalogues) f.push_back({"1", c.number, c.folderTime});
  std::set<std::string> images;
  for (const Picture& p : cd.pictures) images.insert(p.file.substr(0, 3));
  for (const std::string& i : images) f.push_back({"2", i, {}});
  return f;
}

// The raw list price goes into three fields. The fourth field is 70% of it using integer division,
// so a raw price of 1005 gives 7035 / 10 = 703.
void PriceRows(const std::vector<Price>& prices, TableFile& out) {
  for (const Price& p : prices)
    out.Add({{fld::XC26PN12, p.partNumber},
             {fld::XC26HNKK, Money::fromRaw(p.listPrice)},
             {fld::XC26ACSF, p.flag1},
             {fld::XC26ACHF, p.flag2},
             {fld::XC26DLPR, Money::fromRaw(p.listPrice)},
             {fld::XC26DNPR, Money::fromRaw(p.listPrice * 7 / 10)}});
}

// Shared by the root tables and the local data, so both write bulletin references with the same
// field set.
void BulletinRows(const std::vector<BulletinRef>& list, TableFile& out) {
  for (const BulletinRef& b : list)
    out.Add({{fld::XC26EDST, b.destination},
             {fld::XC26ALAA, b.language},
             {fld::XC26GPCG, b.catalogue},
             {fld::XC26PSNO, b.section},
             {fld::XC26APRT, b.partNumber},
             {fld::PCGBLTNO, b.number},
             {fld::XC26BTNM, b.title},
             {fld::XC26BTFL, b.file},
             {fld::XC26EUGR, b.group}});
}

// Fills one root table of a regular CD by name. Table names that match no branch stay empty.
void RootRows(const Cd& cd, const std::string& table, TableFile& out) {
  if (table == tbl::BTCEVCC) {
    for (const VdsRange& r : cd.vdsRanges)
      out.Add({{fld::VDS, r.vds}, {fld::XC26AFRA, r.from}, {fld::XC26ATOA, r.to}, {fld::XC26GPCG, r.catalogue}});
  } else if (table == tbl::BTCEPNM) {
    for (const PartName& n : cd.partNames)
      out.Add({{fld::XC26ALAA, n.language}, {fld::XC20DCOD, n.dcode}, {fld::XC26PRNM, n.name}});
  } else if (table == tbl::BTCECHR) {
    // Writes one row per callout, keyed by the picture file. A picture without callouts adds no
    // row.
    for (const Picture& p : cd.pictures)
      for (const Callout& c : p.callouts)
        out.Add({{fld::XC26ILFL, p.file},
                 {fld::XC26ECHK, c.kind},
                 {fld::XC26ECHR, c.text},
                 {fld::XC26ECXS, c.x1},
                 {fld::XC26ECYS, c.y1},
                 {fld::XC26ECXE, c.x2},
                 {fld::XC26ECYE, c.y2}});
  } else if (table == tbl::BTCEAI1) {
    for (const SeatTrim& s : cd.seatTrims)
      out.Add({{fld::XC26ALAA, s.language},
               {fld::MDLCD, s.model},
               {fld::MSCSPCCD, s.msc},
               {fld::XC26ECSD, s.from},
               {fld::XC26ECED, s.to},
               {fld::XC26ESTD, s.seat},
               {fld::XC26EDTD, s.doorTrim},
               {fld::XC26GRDD, s.grade}});
  } else if (table == tbl::BTCESCR) {
    for (const SpecialColour& s : cd.specialColours) out.Add({{fld::XC26GPCG, s.catalogue}, {fld::XC26TKCL, s.colour}});
  } else if (table == tbl::BTCEPCR) {
    for (const CrossReference& r : cd.crossReferences)
      out.Add({{fld::XC26EDST, r.destination},
               {fld::XC26ALAA, r.language},
               {fld::XC26PN12, r.partNumber},
               {fld::XC26PN30, r.related},
               {fld::XC26DISP, r.display},
               {fld::XC26PNF1, r.kind},
               {fld::XC26DS50, r.description}});
  } else if (table == tbl::BTCEPPC) {
    PriceRows(cd.prices, out);
  } else if (table == tbl::BTCEBRT) {
    BulletinRows(cd.bulletins, out);
  } else if (table == tbl::BTCEMKD) {
    // An entry with an empty time takes the CD's folder time. This holds for every picture-prefix
    // entry, because FoldersOf gives those no time.
    for (const FolderEntry& f : FoldersOf(cd))
      out.Add({{fld::XC26RLKB, cd.side},
               {fld::XC26GHKB, cd.kind},
               {fld::XC26ECDV, cd.number},
               {fld::XC26HDSF, f.folderKind},
               {fld::XC26HDSK, f.name},
               {fld::XC26UPTM, f.time.empty() ? cd.folderTime : f.time}});
  }
}

// Fills the HDDATA tables from the CD's local data by table name. Bulletin references reuse
// BulletinRows, so they match the root BTCEBRT layout.
void LocalRows(const LocalData& d, const std::string& table, TableFile& out) {
  if (table == tbl::BTCECAT) {
    for (const CatalogueEntry& c : d.catalogues)
      out.Add({{fld::XC26GPCG, c.catalogue},
               {fld::XC26ALAA, c.language},
               {fld::XC26CRNM, c.carName},
               {fld::XC26CYYF, c.modelYear},
               {fld::XC26CYMF, c.period},
               {fld::VIN, c.vin},
               {fld::XC26RLKB, c.side},
               {fld::XC26GHKB, c.cdKind},
               {fld::XC26ECDV, c.cdNumber}});
  } else if (table == tbl::BTCEKCT) {
    for (const CategoryEntry& c : d.categories)
      out.Add({{fld::XC26AKAR, c.category},
               {fld::XC26GPCG, c.catalogue},
               {fld::XC26RLKB, c.side},
               {fld::XC26GHKB, c.cdKind},
               {fld::XC26ECDV, c.cdNumber}});
  } else if (table == tbl::BTCEVCT) {
    for (const VdsEntry& v : d.vds)
      out.Add({{fld::VDS, v.vds},
               {fld::XC26AFRA, v.from},
               {fld::XC26ATOA, v.to},
               {fld::XC26RLKB, v.side},
               {fld::XC26GHKB, v.cdKind},
               {fld::XC26ECDV, v.cdNumber}});
  } else if (table == tbl::BTCEPIG) {
    for (const PicIndexGroup& g : d.picGroups)
      out.Add({{fld::XC26ALAA, g.language},
               {fld::PCGPCON1, g.firstChar},
               {fld::XC26EPGR, g.groupCode},
               {fld::XC26PGNM, g.name}});
  } else if (table == tbl::BTCEU04) {
    for (const SupersessionKind& k : d.supersessionKinds)
      out.Add(
          {{fld::XC26ALAA, k.language}, {fld::PRTCMBID, k.kind}, {fld::XC26EUGN, k.name}, {fld::XC26EUGM, k.message}});
  } else if (table == tbl::BTCEU00) {
    // Writes the same two fields that the supersession CD writes for its own BTCEU00.
    for (const PartsCompany& c : d.companies) out.Add({{fld::XC26TPCD, c.code}, {fld::XCMBHNNM, c.name}});
  } else if (table == tbl::BTCEMEM) {
    for (const MemoKey& m : d.memoKeys)
      out.Add({{fld::XC26GPCG, m.catalogue},
               {fld::XC26EUGR, m.group},
               {fld::XC26MKCD, m.code},
               {fld::XC26PSNO, m.section},
               {fld::XC20DCOD, m.dcode},
               {fld::XC26PN12, m.partNumber},
               {fld::XC26QTYK, m.quantityKind},
               {fld::XC26QTY2, m.quantity},
               {fld::XC26EHIK, m.kind},
               {fld::XC26DEYM, m.yearMonth}});
  } else if (table == tbl::BTCEMEC) {
    for (const MemoText& m : d.memoTexts)
      out.Add({{fld::XC26ALAA, m.language},
               {fld::XC26GPCG, m.catalogue},
               {fld::XC26EUGR, m.group},
               {fld::XC26MKCD, m.code},
               {fld::XC26MKNM, m.text}});
  } else if (table == tbl::BTCENLI) {
    for (const LicencePlate& p : d.plates)
      out.Add({{fld::XC26LCNO, p.plate}, {fld::XC26EDST, p.destination}, {fld::VIN, p.vin}, {fld::XC26EUGR, p.group}});
  } else if (table == tbl::BTCECST) {
    for (const Customer& c : d.customers)
      out.Add({{fld::XC26CTNO, c.number},
               {fld::XC26LTNM, c.lastName},
               {fld::XC26FTNM, c.firstName},
               {fld::XC26EDST, c.destination},
               {fld::VIN, c.vin},
               {fld::XC26ADDR, c.address},
               {fld::XC26TEL1, c.phone1},
               {fld::XC26TEL2, c.phone2},
               {fld::XC26POST, c.postCode},
               {fld::XC26EUGR, c.group}});
  } else if (table == tbl::BTCEBRT) {
    BulletinRows(d.bulletins, out);
  } else if (table == tbl::BTCEBMK) {
    for (const Bookmark& b : d.bookmarks)
      out.Add({{fld::XC26GPCG, b.catalogue},
               {fld::XC26PSNO, b.section},
               {fld::PCGIDINO, b.figure},
               {fld::XC26KJ20, b.note},
               {fld::XC26UPTM, b.time}});
  }
}

// The format is chosen from the last four characters of the file name, uppercased. "doc.pdf"
// becomes a PDF. Every other name, including names of four characters or fewer (which yield an
// empty extension), gets a rendered text page saved as TIFF under the given name.
void WriteBulletins(const Cd& cd, const fs::path& folder) {
  fs::create_directories(folder);
  for (const BulletinDocument& doc : cd.documents) {
    const std::string ext = platform::UpperAscii(doc.file.size() > 4 ? doc.file.substr(doc.file.size() - 4) : "");
    if (ext == ".PDF")
      SavePdf(doc.title, doc.lines, folder / doc.file);
    else
      SaveTiff(DrawTextPage(doc.title, doc.lines), folder / doc.file);
  }
}

// Writes BTCEVER.DAT as key=value lines. The side line is written only when withSide is true, so
// the file has either four or five lines.
void WriteVersionFile(const fs::path& folder, const std::string& side, bool withSide, const std::string& kind,
                      const std::string& number, const std::string& version, const std::string& month) {
  std::vector<std::string> lines;
  if (withSide) lines.push_back("XC26RLKB=" + side);
  lines.push_back("XC26GHKB=" + kind);
  lines.push_back("XC26ECDV=" + number);
  lines.push_back("XC26CVER=" + version);
  lines.push_back("MKMONTH=" + month);
  WriteText(folder / "BTCEVER.DAT", lines);
}

// What the manifest learns while the catalogues are written.
struct VinInfo {
  // Holds the id of the first CD on which the VIN was seen.
  std::string cd;
  // Catalogue numbers in the order they were met. A catalogue is appended only when it differs
  // from the last entry.
  std::vector<std::string> catalogues;
  // Counts every vehicle row with this VIN across all catalogues.
  int records = 0;
  // Holds the first special remark recorded for this VIN.
  std::string note;
};

}  // namespace

// Writes each CD into its own folder under outDir: first its catalogue folders, then its root
// tables, version file, pictures, bulletins and optional HDDATA. After that it writes the optional
// supersession CD. While writing, it collects VIN and category facts for the manifest, and it
// finally saves manifest.json.
Manifest WriteModel(Model& model, const fs::path& outDir, const Progress& progress, bool images) {
  const db::Market market = db::marketFromSetting(model.market);
  auto say = [&](const std::string& s) {
    if (progress) progress(s);
  };
  fs::create_directories(outDir);
  Manifest man;
  man.root = fs::absolute(outDir).lexically_normal().string();
  man.seed = model.seed;
  // Any scale other than Bench or Tiny is reported as "demo".
  man.scale = model.scale == Scale::Bench ? "bench" : model.scale == Scale::Tiny ? "tiny" : "demo";

  // These three collections are filled during the catalogue loop and read only after every CD has
  // been written.
  std::map<std::string, VinInfo> vins;
  std::set<std::string> interesting;  // VINs worth listing
  // Keyed by "side|category", so the same category on two sides is kept apart.
  std::map<std::string, std::set<std::string>> categoryCatalogues;

  for (Cd& cd : model.cds) {
    const std::string id = cd.Identifier(model.bothSides);
    const fs::path root = outDir / id;
    // The whole CD folder is removed before writing, so nothing from an earlier run remains in it.
    fs::remove_all(root);
    fs::create_directories(root);
    ManifestCd mcd{id,        fs::absolute(root).lexically_normal().string(),
                   cd.side,   cd.kind,
                   cd.number, cd.version,
                   cd.month,  cd.hasLocalData,
                   {},        {}};

    // Catalogue folders.
    for (Catalogue& header : cd.catalogues) {
      // A catalogue whose content is not ready is filled into a copy, and the model's header stays
      // as it was. lazy is declared outside the if so that c stays valid for the whole loop body.
      Catalogue lazy;
      Catalogue* c = &header;
      if (!header.contentReady) {
        lazy = header;
        FillCatalogueContent(model, lazy);
        c = &lazy;
      }
      // The callback captures c by reference. This is safe to use here because WriteTables runs it
      // before the next iteration.
      WriteTables(root / c->FolderName(), CatalogueTables(market),
                  [&](const std::string& t, TableFile& out) { CatalogueRows(*c, t, out); });
      say(id + "/" + c->FolderName() + ": " + std::to_string(c->vehicles.size()) + " vehicles, " +
          std::to_string(c->parts.size()) + " part lines, " + std::to_string(c->sectionPages.size()) + " sections");
      // A catalogue number whose third character is '3' is tagged "EU", for example "AB3". Any
      // other number, including one of two characters or fewer, is tagged "JP".
      ManifestCatalogue mc{c->number,
                           fs::absolute(root / c->FolderName()).lexically_normal().string(),
                           id,
                           cd.side,
                           c->modelYear,
                           c->number.size() > 2 && c->number[2] == '3' ? "EU" : "JP",
                           {},
                           static_cast<std::int64_t>(c->vehicles.size()),
                           static_cast<std::int64_t>(c->parts.size())};
      // Only car names in language "1" go into the manifest.
      for (const CarName& n : c->carNames)
        if (n.language == "1") mc.carNames.push_back(n.name);
      man.catalogues.push_back(mc);
      // Examples come from the first catalogue that yields any. Once the list is non-empty, later
      // catalogues are skipped.
      if (man.searches.empty()) AddSearchExamples(*c, id, man);
      if (man.figures.empty()) AddFigureExamples(*c, id, man);
      mcd.catalogues.push_back(c->number);
      // Changed catalogues are recorded by folder name, not by number.
      if (c->revision > 0) mcd.changedCatalogues.push_back(c->FolderName());

      // The first two VIN runs of each catalogue are marked interesting. Each VIN is compared only
      // with the one just before it, so the sequence A, A, B marks A and B.
      std::string previous;
      int listed = 0;
      for (const Vehicle& v : c->vehicles) {
        VinInfo& info = vins[v.vin];
        if (info.cd.empty()) info.cd = id;
        // A repeated row in the same catalogue raises records but does not add the catalogue
        // again.
        if (info.catalogues.empty() || info.catalogues.back() != c->number) info.catalogues.push_back(c->number);
        ++info.records;
        // The code treats vehicles with this exterior colour as a special fleet colour. They are
        // always listed, and their note records this unless a note is already set.
        if (v.exteriorColour == "F99") {
          interesting.insert(v.vin);
          if (info.note.empty()) info.note = "special (fleet) exterior colour";
        }
        if (listed < 2 && v.vin != previous) {
          interesting.insert(v.vin);
          ++listed;
        }
        previous = v.vin;
      }
      for (const CategoryLink& k : c->categories) categoryCatalogues[cd.side + "|" + k.category].insert(c->number);
    }

    // Root tables, pictures, bulletins, local data.
    WriteTables(root, RootTables(market), [&](const std::string& t, TableFile& out) { RootRows(cd, t, out); });
    WriteVersionFile(root, cd.side, cd.writeSide, cd.kind, cd.number, cd.version, cd.month);
    // Pictures are written only when images is true. Their manifest paths start with the CD id and
    // use forward slashes.
    if (images) {
      for (const Picture& p : cd.pictures) {
        const fs::path file = PicturePath(root, p.file);
        fs::create_directories(file.parent_path());
        SavePicture(p, file);
        man.pictures.push_back((fs::path(id) / fs::relative(file, root)).generic_string());
      }
    }
    // Bulletin documents are written whether or not images are requested.
    WriteBulletins(cd, root / "bulletin");
    say(id + ": root tables, " + std::to_string(cd.pictures.size()) + " illustrations, " +
        std::to_string(cd.documents.size()) + " bulletin documents");

    // Only CDs with local data get HDDATA, TRVEPC and plate entries in the manifest.
    if (cd.hasLocalData) {
      const fs::path hd = root / "HDDATA";
      WriteTables(hd, db::localTableDefs(market),
                  [&](const std::string& t, TableFile& out) { LocalRows(cd.local, t, out); });
      WriteText(hd / "BTCEALA.DAT", cd.local.languageLines);
      WriteText(hd / "BTCEDST.DAT", cd.local.destinationLines);
      // The same bulletin documents are written a second time, under HDDATA.
      WriteBulletins(cd, hd / "bulletin");
      fs::create_directories(root / "TRVEPC");
      WriteText(root / "TRVEPC" / "SETUP.INI", {"[Option]", "VIN_FIELD="});
      if (model.programUpdate) {
        // The stand-in updater: the import copies it into the program folder and runs it there
        // with the CD folder and the program's argument.
        const fs::path updater = root / "TRVEPC" / "binupdate";
        // The script writes its first two arguments, joined by "|", to binupdate.ran beside
        // itself. The execute bits are then added to the file's existing permissions.
        WriteText(updater, {"#!/bin/sh", "echo \"$1|$2\" > \"$(dirname \"$0\")/binupdate.ran\"", "exit 0"});
        fs::permissions(updater, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add);
      }
      // Plates are paired with customers by index. A plate beyond the end of the customer list
      // gets an empty customer number and last name.
      for (std::size_t i = 0; i < cd.local.plates.size(); ++i) {
        const Customer* cu = i < cd.local.customers.size() ? &cd.local.customers[i] : nullptr;
        man.plates.push_back(
            {cd.local.plates[i].plate, cd.local.plates[i].vin, cu ? cu->number : "", cu ? cu->lastName : ""});
      }
      say(id + "/HDDATA: " + std::to_string(cd.local.catalogues.size()) + " catalogue entries, " +
          std::to_string(cd.local.categories.size()) + " categories, " + std::to_string(cd.local.vds.size()) +
          " VDS entries");
    }
    man.cds.push_back(mcd);
  }

  // Supersession CD.
  if (model.supersession.present) {
    const SupersessionCd& h = model.supersession;
    const fs::path root = outDir / "H1";
    fs::remove_all(root);
    fs::create_directories(root);
    WriteVersionFile(root, "R", model.bothSides, "H", "1", h.version, h.month);
    std::vector<const db::TableDef*> rootDefs = {&db::tableDef(tbl::BTCEPPC, market, db::Edition::Cd)};
    // BTCEU00 is added only if the registry has it for the home market, and it uses that layout
    // whatever the model's market is. The callback fills only the tables it recognises by name.
    if (const db::TableDef* u00 = db::findTableDef(tbl::BTCEU00, db::Market::Home)) rootDefs.push_back(u00);
    WriteTables(root, rootDefs, [&](const std::string& t, TableFile& out) {
      if (t == tbl::BTCEPPC) PriceRows(h.prices, out);
      if (t == tbl::BTCEU00)
        for (const PartsCompany& c : h.companies) out.Add({{fld::XC26TPCD, c.code}, {fld::XCMBHNNM, c.name}});
    });
    for (const CompanyFolder& f : h.folders) {
      // Each parts-company folder gets a single BTCEHIS table, so the callback ignores the table
      // name.
      WriteTables(root / f.code, {&db::tableDef(tbl::BTCEHIS, market, db::Edition::Cd)},
                  [&](const std::string&, TableFile& out) {
                    for (const SupersessionStep& s : f.steps)
                      out.Add({{fld::XC26HPNO, s.partNumber},
                               {fld::XC26ESQ2, s.step},
                               {fld::XC26DPNO, s.nextPartNumber},
                               {fld::XC26QTY2, s.quantity},
                               {fld::PRTCMBID, s.kind},
                               {fld::XC26ZKKB, s.stopFlag},
                               {fld::XC20DCOD, s.dcode}});
                  });
      man.companies.push_back(f.code);
    }
    man.loopingChain = h.loopingChain;
    man.supersessionChain = h.plainChain;
    // The supersession entry lists no catalogues and reports no local data.
    man.cds.push_back(
        {"H1", fs::absolute(root).lexically_normal().string(), "R", "H", "1", h.version, h.month, false, {}, {}});
    say("H1: " + std::to_string(h.prices.size()) + " prices, " + std::to_string(h.folders.size()) + " parts companies");
  }

  // Categories of the registers, with the catalogues whose BTCEKAR lists them.
  for (const Cd& cd : model.cds) {
    if (!cd.hasLocalData) continue;
    for (const CategoryEntry& k : cd.local.categories) {
      // The flag is set when the entry's catalogue is "######".
      ManifestCategory mc{k.category, {}, k.catalogue == "######"};
      for (const std::string& cat : categoryCatalogues[cd.side + "|" + k.category]) mc.catalogues.push_back(cat);
      man.categories.push_back(mc);
    }
  }

  // Sample VINs: the first ones of each catalogue, every VIN in several catalogues or with
  // several records, and the fleet-colour vehicles.
  for (const auto& [vin, info] : vins) {
    // VINs in several catalogues or with several records are added here, after all CDs have been
    // written.
    if (info.catalogues.size() > 1 || info.records > 1) interesting.insert(vin);
  }
  // Interesting VINs come from a set and are taken in sorted order. At most 400 are listed, so the
  // cap depends on VIN order, not on why a VIN was chosen.
  std::size_t listed = 0;
  for (const std::string& vin : interesting) {
    // Every interesting VIN was inserted into vins while vehicles were scanned, so this lookup
    // finds an existing entry.
    const VinInfo& info = vins[vin];
    ManifestVin mv;
    mv.key = vin;
    // The display form is split at its first '-'. Without a '-', find returns npos and npos + 1
    // wraps to 0, so both modelPart and serial become the whole display string.
    mv.modelPart = DisplayVin(vin).substr(0, DisplayVin(vin).find('-'));
    mv.serial = DisplayVin(vin).substr(DisplayVin(vin).find('-') + 1);
    mv.display = DisplayVin(vin);
    mv.cd = info.cd;
    mv.catalogues = info.catalogues;
    mv.records = info.records;
    // The priority is: several catalogues, then several records, then a recorded note, then a VIN
    // whose first three characters are spaces, then the default.
    mv.note = info.catalogues.size() > 1  ? "in several catalogues"
              : info.records > 1          ? "several records in one catalogue"
              : !info.note.empty()        ? info.note
              : vin.substr(0, 3) == "   " ? "home-market model code and serial"
                                          : "17-character VIN";
    man.vins.push_back(mv);
    if (++listed >= 400) break;
  }

  // Unlike WriteText, this write does not check the stream state.
  std::ofstream(outDir / "manifest.json", std::ios::binary) << man.ToJson();
  return man;
}

// Builds the whole model from the options first, then writes it. The images setting is passed on
// unchanged.
Manifest BuildCds(const Options& options, const fs::path& outDir, const Progress& progress) {
  Model model = BuildModel(options);
  return WriteModel(model, outDir, progress, options.images);
}

}  // namespace tarvo::cdbuilder
