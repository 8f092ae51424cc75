// Synthetic catalogue CDs for tests, benchmarks and the demo installation.
//
//   using namespace tarvo::cdbuilder;
//   Manifest m = BuildCds({.scale = Scale::Demo, .seed = 7}, outDir);   // outDir/A1, A2, H1
//
// or, for a fixture of a special shape: build the model, change it, then write it.
//
//   Model model = BuildModel({});
//   Catalogue& c = model.cds[0].catalogues[0];
//   c.vehicles.push_back(...);          // e.g. a VIN that is also in another catalogue
//   RebuildIndexes(model);              // BTCEVCC, HDDATA registers, sample VINs from the content
//   Manifest m = WriteModel(model, outDir);
//
// The same options always give the same bytes in every file.
#pragma once

#include "mkcd/model.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::cdbuilder {

struct Options {
  Scale scale = Scale::Demo;
  std::uint64_t seed = 1;
  bool bothSides = false;                     // --sides LR: left- and right-hand CDs (LA1, RA1, ...)
  bool images = true;                         // draw the illustration files (tests of tables only may skip them)
  PictureSize pictures = PictureSize::Small;  // Full: illustrations of the real size (demo, benchmarks)
  std::string market = "TJB";                 // SIMUKE of the target market: decides the local table layouts
  // The first CD carries a program update: TRVEPC/binupdate, a stand-in updater (a shell script that
  // writes its arguments to "binupdate.ran" beside itself and ends with exit code 0).
  bool programUpdate = false;
  // Version N of the CD set (0: the first). Every catalogue CD is N versions newer ("03" + N) and N
  // months later; in each of them catalogue number (N - 1) of the CD (counted round) changed: its
  // contents differ and its BTCEMKD time stamp is the new month's. The other folders are the same
  // bytes as in version 0, so an import of version N over version 0 copies only that catalogue.
  int revision = 0;
};

// ---------------------------------------------------------------------------------------------
// What was written, for tests and the demo to know valid inputs.

struct ManifestCd {
  std::string id;      // "A1", "LA1", "H1"
  std::string folder;  // absolute path
  std::string side, kind, number, version, month;
  bool hasLocalData = false;
  std::vector<std::string> catalogues;
  std::vector<std::string> changedCatalogues;  // folders changed in this version (Options::revision)
};

struct ManifestCatalogue {
  std::string number, folder, cd, side, modelYear, market;
  std::vector<std::string> carNames;
  std::int64_t vehicles = 0, partLines = 0;
};

struct ManifestVin {
  std::string key;        // 17-character key as stored in BTCENVI
  std::string modelPart;  // what the user types in the identifier field
  std::string serial;     // ... and in the serial field
  std::string display;    // model part "-" serial
  std::string cd;
  std::vector<std::string> catalogues;  // every catalogue whose BTCENVI holds the key
  int records = 0;                      // BTCENVI records with this key, over all catalogues
  std::string note;                     // why it is interesting
};

struct ManifestCategory {
  std::string category;  // 9 characters
  std::vector<std::string> catalogues;
  bool shared = false;  // "######" in BTCEKCT
};

struct ManifestPlate {
  std::string plate, vin, customerNumber, lastName;
};

// An input for one of the viewer's searches on these CDs (what `tarvo search`, `tarvo dcodes`,
// `tarvo pictorial-index` and `tarvo bookmarks` take), with what it shows.
struct ManifestSearch {
  std::string kind;       // "section", "partName", "dcode", "dcodes", "partNumber", "allCatalogues",
                          // "pictorialIndex", "bookmarks"
  std::string text;       // the section, words, D-code (dcodes: several, blank-separated) or part
                          // number (empty for the last two)
  std::string figure;     // section search: a figure number, or empty
  std::string catalogue;  // the catalogue searched (empty: every catalogue)
  std::string cd;
  std::string note;
};

// An example of the illustration data (`tarvo figure`): a catalogue, a vehicle (empty: the
// catalogue without a vehicle) and a figure that show one rule.
struct ManifestFigure {
  std::string rule, catalogue, cd, vin, section, figure, note;
};

struct Manifest {
  std::string root;
  std::uint64_t seed = 0;
  std::string scale;
  std::vector<ManifestCd> cds;
  std::vector<ManifestCatalogue> catalogues;
  std::vector<ManifestVin> vins;
  std::vector<ManifestCategory> categories;
  std::vector<ManifestPlate> plates;
  std::vector<std::string> loopingChain;       // part numbers of the supersession loop
  std::vector<std::string> supersessionChain;  // a plain chain A -> B -> C
  std::vector<std::string> companies;          // parts-company codes on H1
  std::vector<std::string> pictures;           // illustration files written (relative to root)
  std::vector<ManifestSearch> searches;        // an example of each search, in the first catalogue
  std::vector<ManifestFigure> figures;         // an example of each rule of the illustration data

  std::string ToJson() const;
};

using Progress = std::function<void(const std::string&)>;

// The default model for the options. With Scale::Bench the catalogue contents are generated
// while writing (Model::lazyContent).
Model BuildModel(const Options& options);

// Fills the content of one catalogue of a lazy model (the writer calls this).
void FillCatalogueContent(const Model& model, Catalogue& catalogue);

// Recomputes everything that is derived from the catalogue contents: BTCEVCC of every CD, the
// HDDATA registers BTCECAT, BTCEKCT and BTCEVCT, and each catalogue's sample VIN. Call it after
// changing vehicles, categories or catalogues, unless the fixture wants them inconsistent.
void RebuildIndexes(Model& model);

// Writes one folder per CD under outDir (created; existing CD folders are replaced) and
// outDir/manifest.json. Throws std::runtime_error (or db::DbError) on failure.
Manifest WriteModel(Model& model, const std::filesystem::path& outDir, const Progress& progress = {},
                    bool images = true);

// BuildModel + WriteModel.
Manifest BuildCds(const Options& options, const std::filesystem::path& outDir, const Progress& progress = {});

// ---------------------------------------------------------------------------------------------
// Small helpers shared with tests.

// The 17-character key of a model part and serial: a model part of more than 6 characters is
// left-justified in 9, a shorter one gets 3 blanks in front; the serial is right-justified in 8.
std::string VinKey(const std::string& modelPart, const std::string& serial);
// Characters 4 to 10 of a key, trimmed.
std::string VdsOfKey(const std::string& key);
// The last 6 characters of a key.
std::string SerialOfKey(const std::string& key);
// Model part "-" serial.
std::string DisplayVin(const std::string& key);

// Path of an illustration file below a CD folder: image/<first three characters>/<file>.TIF
std::filesystem::path PicturePath(const std::filesystem::path& cdFolder, const std::string& file);

}  // namespace tarvo::cdbuilder
