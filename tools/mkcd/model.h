// In-memory model of a set of catalogue CDs, built by the generator and written by the writer.
//
// Every struct mirrors the rows of one table; text values are kept trimmed (the table store pads
// and cuts to the field width). The model may be edited between BuildModel() and WriteModel(), which
// is how tests shape special fixtures (a VIN in two catalogues, a missing VDS, a wrong version...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::cdbuilder {

inline constexpr const char* kOpenFrom = "00000000";
inline constexpr const char* kOpenTo = "99999999";

// Applicability of a section page, figure or part line: validity period [from, to), base code
// (XC26SYCD) and the code table (option codes first, then model-variation codes).
struct Applicability {
  std::string from = kOpenFrom;
  std::string to = kOpenTo;
  std::string base;                     // XC26SYCD
  std::vector<std::string> options;     // counted by XC26SLSU
  std::vector<std::string> variations;  // counted by XC26SKSU
};

// ---------------------------------------------------------------------------------------------
// Catalogue tables

struct Vehicle {    // BTCENVI
  std::string vin;  // 17-character key
  std::string destination, model, msc, exteriorColour, interiorColour, lineOff;
};

struct ModelVariations {  // BTCEMDV
  std::string model;
  std::vector<std::string> codes;
};

struct OptionSet {  // BTCENOS
  std::string model, msc, from, to, base;
  std::vector<std::string> codes;
};

struct CategoryLink {  // BTCEKAR
  std::string category, model, msc;
};

struct PartLine {  // BTCENTX
  std::string section, dcode, partNumber, quantityKind;
  int quantity = 1;
  int sequence = 0;
  Applicability applicability;
  std::string colourFlag;  // CPRID: "1" = colour part (variants in BTCECLR)
  std::string noteCode;    // XC26KJCD
  std::string partKind;    // XC26HPNK
};

struct SectionPage {  // BTCESES
  std::string section;
  int sequence = 1;
  std::string file;
  Applicability applicability;
};

struct SectionName {  // BTCESNM
  std::string language, page, section, name;
};

struct Figure {  // BTCEILB
  std::string language, section, number;
  int sequence = 1;
  std::string file;
  Applicability applicability;
  std::string name;
};

struct ColourVariant {  // BTCECLR
  std::string section, dcode, partNumber, suffix, from, to, base, colour;
  std::string interior;  // XC26EIEI: "1" interior, "0" exterior
  std::string colourDcode;
};

struct NoteLine {  // BTCEKIJ
  std::string language, code;
  int sequence = 1;
  std::string text;
};

struct PicGroup {  // BTCEMPI
  std::string page, variation1, variation2;
};

struct PicName {  // BTCEPIN
  std::string language, page, name;
};

struct PicPicture {  // BTCEPII
  std::string page, number, file;
};

struct VariationName {  // BTCEAI2
  std::string language, code, name;
};

struct CarName {
  std::string language, name;
};

struct Catalogue {
  std::string number;  // XC26GPCG, may contain a blank (folder name uses "_")
  std::vector<CarName> carNames;
  std::string modelYear, period, side;
  std::string sampleVin;
  int carLine = 0;         // index into Model::carLines
  int ordinal = 0;         // position among all catalogues (drives lazy content generation)
  int revision = 0;        // > 0: changed in this version of the CD (a note line more)
  std::string folderTime;  // XC26UPTM of its BTCEMKD row; empty: the CD's folderTime

  // Content. With Model::lazyContent the writer fills it just before writing the catalogue
  // and frees it afterwards (bench scale).
  bool contentReady = false;
  std::vector<Vehicle> vehicles;
  std::vector<ModelVariations> modelVariations;
  std::vector<OptionSet> optionSets;
  std::vector<CategoryLink> categories;
  std::vector<PartLine> parts;
  std::vector<SectionPage> sectionPages;
  std::vector<SectionName> sectionNames;
  std::vector<Figure> figures;
  std::vector<ColourVariant> colours;
  std::vector<NoteLine> notes;
  std::vector<PicGroup> picGroups;
  std::vector<PicName> picNames;
  std::vector<PicPicture> picPictures;
  std::vector<VariationName> variationNames;

  std::string FolderName() const;  // blanks replaced by "_"
};

// ---------------------------------------------------------------------------------------------
// Root tables of a CD

struct VdsRange {  // BTCEVCC
  std::string vds, from, to, catalogue;
};

struct PartName {  // BTCEPNM
  std::string language, dcode, name;
};

struct Callout {     // BTCECHR
  std::string kind;  // "1" D-code, "2" part number, "3" section link
  std::string text;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // picture pixels, bottom-right inclusive
};

// Pixel size of the illustration files: Small 1200 × 850 (quick, for tests), Full 3000 × 2125
// (the size of real catalogue illustrations). See mkcd/picturesize.h.
enum class PictureSize { Small, Full };

// One illustration file: image/<first three characters>/<file>.TIF
struct Picture {
  std::string file;                // 7 characters
  std::string title;               // printed in the title block
  std::vector<Callout> callouts;   // in pixels of width × height
  std::uint64_t drawingSeed = 0;   // decides the line art
  int width = 1200, height = 850;  // pixels (SizePictures changes them with the callouts)
};

struct SeatTrim {  // BTCEAI1
  std::string language, model, msc, from, to, seat, doorTrim, grade;
};

struct CrossReference {  // BTCEPCR
  std::string destination, language, partNumber, related, display, kind, description;
};

struct Price {  // BTCEPPC
  std::string partNumber;
  std::int64_t listPrice = 0;  // in 1/10000 of the currency unit
  std::string flag1, flag2;    // XC26ACSF, XC26ACHF
};

struct BulletinRef {  // BTCEBRT
  std::string destination, language, catalogue, section, partNumber, number, title, file;
  std::string group;  // XC26EUGR (local edition only)
};

struct BulletinDocument {  // bulletin/<file>
  std::string file, title;
  std::vector<std::string> lines;
};

struct SpecialColour {  // BTCESCR
  std::string catalogue, colour;
};

struct FolderEntry {       // BTCEMKD
  std::string folderKind;  // "1" catalogue folder, "2" folder under image
  std::string name;
  std::string time;  // empty: the CD's folderTime
};

// ---------------------------------------------------------------------------------------------
// Local registers and master tables carried in "HDDATA" of the first CD

struct CatalogueEntry {  // BTCECAT
  std::string catalogue, language, carName, modelYear, period, vin, side, cdKind, cdNumber;
};

struct CategoryEntry {  // BTCEKCT
  std::string category, catalogue, side, cdKind, cdNumber;
};

struct VdsEntry {  // BTCEVCT
  std::string vds, from, to, side, cdKind, cdNumber;
};

struct PicIndexGroup {  // BTCEPIG
  std::string language, firstChar, groupCode, name;
};

struct SupersessionKind {  // BTCEU04
  std::string language, kind, name, message;
};

struct PartsCompany {  // BTCEU00
  std::string code, name;
};

struct MemoKey {  // BTCEMEM
  std::string catalogue, group, code, section, dcode, partNumber, quantityKind;
  int quantity = 0;
  std::string kind, yearMonth;
};

struct MemoText {  // BTCEMEC
  std::string language, catalogue, group, code, text;
};

struct LicencePlate {  // BTCENLI
  std::string plate, destination, vin, group;
};

struct Customer {  // BTCECST
  std::string number, lastName, firstName, destination, vin, address, phone1, phone2, postCode, group;
};

struct Bookmark {  // BTCEBMK
  std::string catalogue, section, figure, note, time;
};

struct LocalData {
  std::vector<CatalogueEntry> catalogues;
  std::vector<CategoryEntry> categories;
  std::vector<VdsEntry> vds;
  std::vector<PicIndexGroup> picGroups;
  std::vector<SupersessionKind> supersessionKinds;
  std::vector<PartsCompany> companies;
  std::vector<MemoKey> memoKeys;
  std::vector<MemoText> memoTexts;
  std::vector<LicencePlate> plates;
  std::vector<Customer> customers;
  std::vector<BulletinRef> bulletins;  // local edition
  std::vector<Bookmark> bookmarks;
  std::vector<std::string> languageLines;     // BTCEALA.DAT
  std::vector<std::string> destinationLines;  // BTCEDST.DAT
};

// ---------------------------------------------------------------------------------------------

struct Cd {
  std::string side;  // "L"/"R"; written to BTCEVER.DAT only when the set has both sides
  std::string kind = "A";
  std::string number = "1";
  std::string version = "01";
  std::string month;       // MKMONTH, YYYYMM
  std::string folderTime;  // XC26UPTM of every BTCEMKD row, "yyyy-mm-ddThh:mm:ss"
  bool writeSide = false;  // write XC26RLKB into BTCEVER.DAT

  std::vector<Catalogue> catalogues;
  std::vector<VdsRange> vdsRanges;
  std::vector<PartName> partNames;
  std::vector<Picture> pictures;
  std::vector<SeatTrim> seatTrims;
  std::vector<CrossReference> crossReferences;
  std::vector<Price> prices;
  std::vector<BulletinRef> bulletins;
  std::vector<BulletinDocument> documents;
  std::vector<SpecialColour> specialColours;

  bool hasLocalData = false;  // first CD of a side: "HDDATA" and "TRVEPC"
  LocalData local;

  std::string Identifier(bool withSide) const;  // "A1", "LA1"
};

struct SupersessionStep {  // BTCEHIS
  std::string partNumber;
  int step = 1;
  std::string nextPartNumber;
  int quantity = 1;
  std::string kind;      // PRTCMBID
  std::string stopFlag;  // XC26ZKKB
  std::string dcode;
};

struct CompanyFolder {
  std::string code;  // folder name = parts company code
  std::vector<SupersessionStep> steps;
};

struct SupersessionCd {  // "H1"
  bool present = true;
  std::string version = "01";
  std::string month;
  std::vector<Price> prices;
  std::vector<PartsCompany> companies;
  std::vector<CompanyFolder> folders;
  std::vector<std::string> loopingChain;  // part numbers that supersede each other in a circle
  std::vector<std::string> plainChain;    // A -> B -> C
};

enum class Scale {
  Tiny,   // one CD with one small catalogue (plus H1): the starting point of custom fixtures
  Demo,   // a few catalogues on two CDs: tests and the demo installation
  Bench,  // >= 100 catalogues, >= 1 M vehicles, >= 5 M part lines on several CDs
};

struct Model {
  std::uint64_t seed = 1;
  Scale scale = Scale::Demo;
  bool bench = false;
  bool lazyContent = false;  // content of catalogues generated while writing
  bool bothSides = false;
  std::string market = "TJB";  // SIMUKE of the market the CDs are made for (table layouts)
  bool programUpdate = false;  // the first CD of each side carries TRVEPC/binupdate
  std::vector<Cd> cds;
  SupersessionCd supersession;
};

}  // namespace tarvo::cdbuilder
