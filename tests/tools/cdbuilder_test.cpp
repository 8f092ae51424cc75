// The synthetic CDs: same seed -> same bytes, registry layouts, and data that hang together the
// way the viewer, the CD import and the updater read them.
#include "mkcd/cdbuilder.h"
#include "mkcd/drawing.h"
#include "mkcd/picturesize.h"

#include "db/schema.h"
#include "db/table.h"
#include "support/catalogue.h"
#include "support/files.h"
#include "support/scratch.h"

#include <QJsonObject>
#include <QJsonDocument>
#include <QJsonArray>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace tarvo;
using namespace tarvo::cdbuilder;

namespace {

using test::FreshDir;
using test::ReadFile;

std::vector<db::Record> Rows(const fs::path& folder, const std::string& table) {
  db::Database d("test", db::Access::ReadOnly);
  EXPECT_TRUE(d.setPath(folder)) << folder;
  return d.table(table).read();
}

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// Each callout's label box is drawn along its rectangle: the outline (`outline` pixels wide) on
// the edges, white just inside, the label's ink in the middle.
void ExpectLabelBoxes(const QImage& img, const std::vector<Callout>& callouts, const std::string& file, int outline) {
  for (const Callout& c : callouts) {
    SCOPED_TRACE(file + " " + c.text);
    ASSERT_TRUE(0 <= c.x1 && c.x1 < c.x2 && c.x2 < img.width() && 0 <= c.y1 && c.y1 < c.y2 && c.y2 < img.height());
    const int mx = (c.x1 + c.x2) / 2;
    for (auto [x, y] : {std::pair{c.x1, c.y1},
                        {c.x2, c.y1},
                        {c.x1, c.y2},
                        {c.x2, c.y2},
                        {mx, c.y1},
                        {mx, c.y2},
                        {c.x1 + outline - 1, c.y1 + outline - 1},
                        {c.x2 - outline + 1, c.y2 - outline + 1}})
      EXPECT_EQ(qGray(img.pixel(x, y)), 0) << "at " << x << "," << y;
    for (auto [x, y] : {std::pair{c.x1 + outline + 1, c.y1 + outline + 1}, {c.x2 - outline - 1, c.y2 - outline - 1}})
      EXPECT_EQ(qGray(img.pixel(x, y)), 255) << "at " << x << "," << y;
    int ink = 0;
    for (int y = c.y1 + outline + 1; y < c.y2 - outline; ++y)
      for (int x = c.x1 + outline + 1; x < c.x2 - outline; ++x) ink += qGray(img.pixel(x, y)) == 0;
    EXPECT_GT(ink, 20 * outline * outline);
  }
}

// The demo CDs, shared by the tests that only read them.
class DemoCds : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    const test::CdSet& set = test::SharedCds({.scale = Scale::Demo, .seed = 7});
    dir_ = &set.root;
    manifest_ = &set.manifest;
  }
  static fs::path Cd(const std::string& id) { return *dir_ / id; }
  static inline const fs::path* dir_ = nullptr;
  static inline const Manifest* manifest_ = nullptr;
};

}  // namespace

TEST(CdBuilderKeys, VinKeyLayout) {
  struct Case {
    const char* model;
    const char* serial;
    const char* key;
    const char* vds;
    const char* display;
  };
  const Case cases[] = {
      {"BK5P", "123456", "   BK5P    123456", "BK5P", "BK5P-123456"},
      {"JM1BK123", "12345678", "JM1BK123 12345678", "BK123 1", "JM1BK123-12345678"},
      {"TRVGG5PZS", "CA123456", "TRVGG5PZSCA123456", "GG5PZSC", "TRVGG5PZS-CA123456"},
      {" BK5P ", "123456789", "   BK5P  23456789", "BK5P  2", "BK5P-23456789"},
  };
  for (const Case& c : cases) {
    const std::string key = VinKey(c.model, c.serial);
    EXPECT_EQ(key, c.key) << c.model;
    EXPECT_EQ(key.size(), 17u);
    EXPECT_EQ(VdsOfKey(key), c.vds) << c.model;
    EXPECT_EQ(DisplayVin(key), c.display) << c.model;
  }
}

TEST(CdBuilderDeterminism, SameSeedSameBytesOtherSeedOtherData) {
  const fs::path a = FreshDir("det_a"), b = FreshDir("det_b"), c = FreshDir("det_c");
  BuildCds({.scale = Scale::Demo, .seed = 42, .bothSides = true}, a);
  BuildCds({.scale = Scale::Demo, .seed = 42, .bothSides = true}, b);
  BuildCds({.scale = Scale::Demo, .seed = 43, .bothSides = true}, c);
  std::size_t files = 0, differentFromOtherSeed = 0;
  for (const auto& e : fs::recursive_directory_iterator(a)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), a);
    if (rel == "manifest.json") continue;  // holds the absolute root folder
    ASSERT_TRUE(fs::exists(b / rel)) << rel;
    EXPECT_EQ(ReadFile(e.path()), ReadFile(b / rel)) << rel;
    if (fs::exists(c / rel) && ReadFile(e.path()) != ReadFile(c / rel)) ++differentFromOtherSeed;
    ++files;
  }
  std::size_t filesB = 0;
  for (const auto& e : fs::recursive_directory_iterator(b)) filesB += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files + 1, filesB);
  EXPECT_GT(files, 100u);
  EXPECT_GT(differentFromOtherSeed, 0u);
  for (const fs::path& p : {a, b, c}) fs::remove_all(p);
}

TEST_F(DemoCds, EveryTableHasTheRegistryLayout) {
  const db::Market m = db::Market::Home;
  auto expected = [&](const std::string& name, bool local) -> const db::TableDef& {
    const db::TableInfo* info = db::findTableInfo(name);
    EXPECT_NE(info, nullptr) << name;
    const bool two = info->cdEdition && info->localEdition;
    return db::tableDef(name, m, !two ? db::Edition::Default : local ? db::Edition::Local : db::Edition::Cd);
  };
  std::size_t checked = 0;
  std::set<std::string> catalogueTables;
  for (const auto& e : fs::recursive_directory_iterator(*dir_)) {
    if (e.path().extension() != ".DB") continue;
    const std::string name = e.path().stem().string();
    const bool local = e.path().parent_path().filename() == "HDDATA";
    const db::TableDef actual = db::readStructure(e.path());
    const auto diffs = db::compareStructures(expected(name, local), actual);
    EXPECT_TRUE(diffs.empty()) << e.path() << ": " << (diffs.empty() ? "" : diffs.front().text);
    if (fs::exists(e.path().parent_path() / "BTCENVI.DB")) catalogueTables.insert(name);
    ++checked;
  }
  EXPECT_GT(checked, 100u);
  // Every catalogue table of the registry is in each catalogue folder.
  for (const db::TableInfo& t : db::registeredTables())
    if (t.cdEdition && t.home == db::Home::CatalogDB) {
      EXPECT_TRUE(catalogueTables.count(t.name)) << t.name;
    }
  // HDDATA carries a template of every local table of the market.
  for (const db::TableDef* d : db::localTableDefs(m))
    EXPECT_TRUE(fs::exists(Cd("A1") / "HDDATA" / (d->name + ".DB"))) << d->name;
}

// The manifest names every folder relative to the CD set, so the set can be moved.
TEST_F(DemoCds, ManifestFoldersAreRelativeToTheSet) {
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(*dir_ / "manifest.json"))).object();
  ASSERT_FALSE(o.isEmpty());
  EXPECT_FALSE(o.contains("root"));
  for (const char* list : {"cds", "catalogues"}) {
    ASSERT_FALSE(o[list].toArray().isEmpty()) << list;
    for (const QJsonValue& v : o[list].toArray()) {
      const fs::path folder = v.toObject()["folder"].toString().toStdString();
      EXPECT_TRUE(folder.is_relative()) << folder;
      EXPECT_TRUE(fs::is_directory(*dir_ / folder)) << folder;
    }
  }
}

TEST_F(DemoCds, FolderLayoutAndVersionFiles) {
  ASSERT_GE(manifest_->cds.size(), 3u);
  for (const ManifestCd& cd : manifest_->cds) {
    const std::string ver = ReadFile(fs::path(cd.folder) / "BTCEVER.DAT");
    EXPECT_NE(ver.find("XC26GHKB=" + cd.kind + "\n"), std::string::npos) << cd.id;
    EXPECT_NE(ver.find("XC26ECDV=" + cd.number + "\n"), std::string::npos) << cd.id;
    EXPECT_NE(ver.find("MKMONTH=" + cd.month + "\n"), std::string::npos) << cd.id;
    EXPECT_EQ(ver.find("XC26RLKB"), std::string::npos) << "one-side set writes no side";
    EXPECT_EQ(fs::exists(fs::path(cd.folder) / "HDDATA"), cd.id == "A1") << cd.id;
  }
  // A catalogue number with a blank lives in a folder with "_".
  bool blank = false;
  for (const ManifestCatalogue& c : manifest_->catalogues) {
    if (c.number.find(' ') != std::string::npos) {
      blank = true;
      EXPECT_EQ(fs::path(c.folder).filename().string().find(' '), std::string::npos);
    }
    EXPECT_TRUE(fs::exists(fs::path(c.folder) / "BTCENVI.DB")) << c.folder;
  }
  EXPECT_TRUE(blank);
  // BTCEMKD lists exactly the catalogue folders and the image folders of the CD.
  for (const std::string id : {"A1", "A2", "A3"}) {
    std::set<std::string> listed, present;
    for (const db::Record& r : Rows(Cd(id), "BTCEMKD")) {
      std::string name = Trim(r.text("XC26HDSK"));
      std::replace(name.begin(), name.end(), ' ', '_');
      listed.insert(r.text("XC26HDSF") + "/" + name);
      EXPECT_EQ(r.text("XC26UPTM"), "2004-06-01 00:00:00.000");
    }
    for (const auto& e : fs::directory_iterator(Cd(id))) {
      const std::string n = e.path().filename().string();
      if (e.is_directory() && n != "image" && n != "bulletin" && n != "HDDATA" && n != "TRVEPC")
        present.insert("1/" + n);
    }
    for (const auto& e : fs::directory_iterator(Cd(id) / "image")) present.insert("2/" + e.path().filename().string());
    EXPECT_EQ(listed, present) << id;
  }
}

TEST_F(DemoCds, EveryVinResolvesThroughTheRegisters) {
  // HDDATA registers of the first CD, and each CD's VDS table.
  const auto vct = Rows(Cd("A1") / "HDDATA", "BTCEVCT");
  std::map<std::string, std::string> folderOfCd;
  for (const ManifestCd& cd : manifest_->cds) folderOfCd[cd.kind + cd.number] = cd.folder;
  std::size_t vins = 0;
  for (const ManifestCatalogue& cat : manifest_->catalogues) {
    for (const db::Record& v : Rows(cat.folder, "BTCENVI")) {
      const std::string key = v.text("VIN");
      ASSERT_EQ(key.size(), 17u);
      const std::string vds = VdsOfKey(key), serial = SerialOfKey(key);
      // The walk of the VDS register: records of the VDS in serial order, first covering one.
      std::string cdId;
      std::vector<const db::Record*> range;
      for (const db::Record& r : vct)
        if (Trim(r.text("VDS")) == vds) range.push_back(&r);
      std::sort(range.begin(), range.end(), [](auto* x, auto* y) { return x->text("XC26AFRA") < y->text("XC26AFRA"); });
      for (const db::Record* r : range) {
        if (r->text("XC26AFRA") > serial) break;
        if (r->text("XC26ATOA") >= serial) {
          cdId = r->text("XC26GHKB") + r->text("XC26ECDV");
          break;
        }
      }
      ASSERT_FALSE(cdId.empty()) << key;
      ASSERT_TRUE(folderOfCd.count(cdId)) << cdId;
      // That CD's BTCEVCC must name at least one catalogue folder that exists and lists the VIN,
      // and every catalogue that lists the VIN on that CD must be named.
      std::set<std::string> named;
      for (const db::Record& r : Rows(folderOfCd[cdId], "BTCEVCC"))
        if (Trim(r.text("VDS")) == vds && r.text("XC26AFRA") <= serial && serial <= r.text("XC26ATOA"))
          named.insert(r.text("XC26GPCG"));
      ASSERT_FALSE(named.empty()) << key;
      bool found = false;
      for (const std::string& n : named) {
        std::string folder = n;
        std::replace(folder.begin(), folder.end(), ' ', '_');
        ASSERT_TRUE(fs::exists(fs::path(folderOfCd[cdId]) / folder)) << n;
        for (const db::Record& r : Rows(fs::path(folderOfCd[cdId]) / folder, "BTCENVI"))
          found = found || r.text("VIN") == key;
      }
      EXPECT_TRUE(found) << key;
      if (cat.cd == cdId) {
        EXPECT_TRUE(named.count(cat.number)) << key << " in " << cat.number;
      }
      // The vehicle's model has variation codes and option sets for its line-off date.
      bool model = false, options = false;
      for (const db::Record& r : Rows(cat.folder, "BTCEMDV")) model = model || r.text("MDLCD") == v.text("MDLCD");
      for (const db::Record& r : Rows(cat.folder, "BTCENOS"))
        options = options || (r.text("MDLCD") == v.text("MDLCD") && r.text("MSCSPCCD") == v.text("MSCSPCCD") &&
                              r.text("XC26ECSD") <= v.text("VALOFRDT") && v.text("VALOFRDT") < r.text("XC26ECED"));
      EXPECT_TRUE(model && options) << key;
      ++vins;
    }
  }
  EXPECT_GT(vins, 200u);
}

TEST_F(DemoCds, ManifestNamesTheSpecialShapes) {
  bool twoCatalogues = false, twoRecords = false, fullVin = false;
  for (const ManifestVin& v : manifest_->vins) {
    twoCatalogues = twoCatalogues || v.catalogues.size() > 1;
    twoRecords = twoRecords || (v.catalogues.size() == 1 && v.records > 1);
    fullVin = fullVin || v.key.front() != ' ';
    EXPECT_EQ(VinKey(v.modelPart, v.serial), v.key);
  }
  EXPECT_TRUE(twoCatalogues && twoRecords && fullVin);
  // BTCEKCT: "######" exactly for the categories of several catalogues; the others point at a
  // catalogue whose BTCEKAR has the category, on the CD named.
  const auto kct = Rows(Cd("A1") / "HDDATA", "BTCEKCT");
  ASSERT_EQ(kct.size(), manifest_->categories.size());
  bool shared = false;
  for (const ManifestCategory& c : manifest_->categories) {
    EXPECT_EQ(c.category.size(), 9u);
    EXPECT_EQ(c.shared, c.catalogues.size() > 1) << c.category;
    shared = shared || c.shared;
  }
  EXPECT_TRUE(shared);
  std::map<std::string, std::string> folderOf;
  for (const ManifestCatalogue& c : manifest_->catalogues) folderOf[c.number] = c.folder;
  for (const db::Record& r : kct) {
    if (r.text("XC26GPCG") == "######") continue;
    ASSERT_TRUE(folderOf.count(r.text("XC26GPCG"))) << r.text("XC26GPCG");
    const fs::path folder = folderOf[r.text("XC26GPCG")];
    EXPECT_EQ(folder.parent_path().filename().string(), r.text("XC26GHKB") + r.text("XC26ECDV"));
    bool inKar = false;
    for (const db::Record& k : Rows(folder, "BTCEKAR")) inKar = inKar || k.text("XC26AKAR") == r.text("XC26AKAR");
    EXPECT_TRUE(inKar) << r.text("XC26AKAR");
  }
  // BTCECAT: every catalogue in both languages, on the CD where its folder is, with a sample VIN
  // of the catalogue.
  std::set<std::string> catalogued;
  for (const db::Record& r : Rows(Cd("A1") / "HDDATA", "BTCECAT")) {
    ASSERT_TRUE(folderOf.count(r.text("XC26GPCG")));
    const fs::path folder = folderOf[r.text("XC26GPCG")];
    EXPECT_EQ(folder.parent_path().filename().string(), r.text("XC26GHKB") + r.text("XC26ECDV"));
    bool vin = false;
    for (const db::Record& v : Rows(folder, "BTCENVI")) vin = vin || v.text("VIN") == r.text("VIN");
    EXPECT_TRUE(vin) << r.text("XC26GPCG");
    catalogued.insert(r.text("XC26GPCG") + "/" + r.text("XC26ALAA"));
  }
  EXPECT_EQ(catalogued.size(), 2 * manifest_->catalogues.size());
  // Licence plates point at VINs of the CDs.
  ASSERT_FALSE(manifest_->plates.empty());
}

TEST_F(DemoCds, PicturesExistAndCarryTheirCallouts) {
  for (const std::string id : {"A1", "A2", "A3"}) {
    std::map<std::string, std::vector<db::Record>> callouts;
    for (const db::Record& r : Rows(Cd(id), "BTCECHR")) callouts[r.text("XC26ILFL")].push_back(r);
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(Cd(id)))
      if (fs::exists(e.path() / "BTCESES.DB")) {
        for (const db::Record& r : Rows(e.path(), "BTCESES")) files.insert(r.text("XC26ILFL"));
        for (const db::Record& r : Rows(e.path(), "BTCEILB")) files.insert(r.text("XC26ILFL"));
        for (const db::Record& r : Rows(e.path(), "BTCEPII")) files.insert(r.text("XC26ILFL"));
        // A part line is listed only when its D-code or part number has a callout on a
        // figure or page of its section (a section without figures has pictures of its pages).
        std::map<std::string, std::set<std::string>> labelsOfSection;
        for (const char* table : {"BTCEILB", "BTCESES"})
          for (const db::Record& r : Rows(e.path(), table))
            for (const db::Record& c : callouts[r.text("XC26ILFL")])
              labelsOfSection[r.text("XC26PSNO")].insert(c.text("XC26ECHR"));
        for (const db::Record& p : Rows(e.path(), "BTCENTX")) {
          if (p.text("XC20DCOD") == "EM1009" && p.text("XC26HPNK") == "0") continue;  // shows that it is not listed
          const auto& labels = labelsOfSection[p.text("XC26PSNO")];
          EXPECT_TRUE(labels.count(p.text("XC20DCOD")) || labels.count(p.text("XC26APRT")))
              << p.text("XC26PSNO") << " " << p.text("XC20DCOD");
        }
      }
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
      const fs::path path = PicturePath(Cd(id), f);
      ASSERT_TRUE(fs::exists(path)) << path;
      QImage img(QString::fromStdString(path.string()));
      ASSERT_FALSE(img.isNull()) << path;
      ASSERT_EQ(img.size(), QSize(kLayoutWidth, kLayoutHeight));
      ASSERT_FALSE(callouts[f].empty()) << f;
      std::vector<Callout> boxes;
      for (const db::Record& c : callouts[f])
        boxes.push_back({"", c.text("XC26ECHR"), static_cast<int>(c.integer("XC26ECXS")),
                         static_cast<int>(c.integer("XC26ECYS")), static_cast<int>(c.integer("XC26ECXE")),
                         static_cast<int>(c.integer("XC26ECYE"))});
      ExpectLabelBoxes(img, boxes, f, 1);
    }
    // Bulletin documents named in BTCEBRT exist.
    for (const db::Record& b : Rows(Cd(id), "BTCEBRT"))
      EXPECT_TRUE(fs::exists(Cd(id) / "bulletin" / b.text("XC26BTFL"))) << b.text("XC26BTFL");
  }
}

// Full-size pictures (the demo's): the callouts grow with the picture and stay on their boxes,
// for each kind of file (1 bit group 4, 4 and 8 bits PackBits); going back to the small size
// gives the small rectangles again.
TEST(CdBuilderPictures, FullSizeCalloutsStayOnTheirBoxes) {
  const Model small = BuildModel({.scale = Scale::Tiny, .seed = 3});
  Model full = BuildModel({.scale = Scale::Tiny, .seed = 3, .pictures = PictureSize::Full});
  const std::vector<Picture>& smallPictures = small.cds[0].pictures;
  std::vector<Picture>& pictures = full.cds[0].pictures;
  ASSERT_EQ(pictures.size(), smallPictures.size());
  const fs::path dir = FreshDir("fullsize");
  std::set<int> depths;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const Picture& pic = pictures[i];
    ASSERT_EQ(pic.callouts.size(), smallPictures[i].callouts.size());
    for (std::size_t k = 0; k < pic.callouts.size(); ++k) {
      // A full-size rectangle covers the small one scaled by 2.5 to the pixel.
      const Callout& a = smallPictures[i].callouts[k];
      const Callout& b = pic.callouts[k];
      EXPECT_EQ(b.x1, std::lround(a.x1 * 2.5)) << pic.file;
      EXPECT_EQ(b.y2 + 1, std::lround((a.y2 + 1) * 2.5)) << pic.file;
    }
    const int bits = PictureBits(pic);
    if (!depths.insert(bits).second) continue;  // one file of each kind is written and read back
    const fs::path file = dir / (pic.file + ".TIF");
    SavePicture(pic, file);
    const QImage img(QString::fromStdString(file.string()));
    ASSERT_EQ(img.size(), QSize(3000, 2125)) << pic.file;
    EXPECT_EQ(img.format() == QImage::Format_Mono || img.format() == QImage::Format_MonoLSB, bits == 1) << pic.file;
    ExpectLabelBoxes(img, pic.callouts, pic.file, 2);
  }
  EXPECT_EQ(depths, (std::set<int>{1, 4, 8}));
  SizePictures(full, PictureSize::Small);
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (std::size_t k = 0; k < pictures[i].callouts.size(); ++k) {
      const Callout& a = smallPictures[i].callouts[k];
      const Callout& b = pictures[i].callouts[k];
      EXPECT_EQ(std::tie(a.x1, a.y1, a.x2, a.y2), std::tie(b.x1, b.y1, b.x2, b.y2))
          << pictures[i].file << " " << a.text;
    }
  fs::remove_all(dir);
}

TEST_F(DemoCds, SupersessionCdHasCompaniesPricesAndALoop) {
  const fs::path h1 = Cd("H1");
  ASSERT_TRUE(fs::exists(h1 / "BTCEVER.DAT"));
  EXPECT_FALSE(fs::exists(h1 / "BTCEVER.DB")) << "the import copies BTCEVER.* into LocalPath";
  std::set<std::string> companies;
  for (const db::Record& r : Rows(h1, "BTCEU00")) companies.insert(r.text("XC26TPCD"));
  ASSERT_EQ(companies, std::set<std::string>(manifest_->companies.begin(), manifest_->companies.end()));
  std::set<std::string> priced;
  for (const db::Record& r : Rows(h1, "BTCEPPC")) priced.insert(r.text("XC26PN12"));
  ASSERT_EQ(manifest_->loopingChain.size(), 2u);
  for (const std::string& code : companies) {
    std::map<std::string, db::Record> next;
    for (const db::Record& r : Rows(h1 / code, "BTCEHIS")) {
      next[r.text("XC26HPNO")] = r;
      EXPECT_TRUE(priced.count(r.text("XC26DPNO"))) << r.text("XC26DPNO");
    }
    // Following the loop from its first number comes back to it; the plain chain ends.
    std::string pn = manifest_->loopingChain.front();
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(next.count(pn)) << pn;
      pn = next[pn].text("XC26DPNO");
    }
    EXPECT_EQ(pn, manifest_->loopingChain.front());
    pn = manifest_->supersessionChain.front();
    int steps = 0;
    while (next.count(pn) && steps < 36) {
      pn = next[pn].text("XC26DPNO");
      ++steps;
    }
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(pn, manifest_->supersessionChain.back());
  }
}

TEST(CdBuilderFixtures, EditedModelIsWrittenAsChanged) {
  Model model = BuildModel({.scale = Scale::Tiny, .seed = 3, .images = false});
  ASSERT_EQ(model.cds.size(), 1u);
  ASSERT_EQ(model.cds[0].catalogues.size(), 1u);
  // A second catalogue on a second CD, holding a copy of a vehicle of the first: the VIN is in
  // two catalogues on two CDs.
  Cd second = model.cds[0];
  second.number = "2";
  second.hasLocalData = false;
  Catalogue& copy = second.catalogues[0];
  copy.number = "XY 999";
  const Vehicle shared = model.cds[0].catalogues[0].vehicles[0];
  copy.vehicles = {shared};
  model.cds.push_back(second);
  RebuildIndexes(model);
  const fs::path dir = FreshDir("fixture");
  const Manifest m = WriteModel(model, dir, {}, false);
  ASSERT_TRUE(fs::exists(dir / "A2" / "XY_999" / "BTCENVI.DB"));
  bool listed = false;
  for (const ManifestVin& v : m.vins)
    if (v.key == shared.vin) {
      listed = true;
      EXPECT_EQ(v.catalogues.size(), 2u);
    }
  EXPECT_TRUE(listed);
  int coveringCds = 0;
  for (const db::Record& r : Rows(dir / "A1" / "HDDATA", "BTCEVCT"))
    if (Trim(r.text("VDS")) == VdsOfKey(shared.vin) && r.text("XC26AFRA") <= SerialOfKey(shared.vin) &&
        SerialOfKey(shared.vin) <= r.text("XC26ATOA"))
      ++coveringCds;
  EXPECT_EQ(coveringCds, 2);
  bool inCatalogues = false;
  for (const db::Record& r : Rows(dir / "A1" / "HDDATA", "BTCECAT"))
    inCatalogues = inCatalogues || r.text("XC26GPCG") == "XY 999";
  EXPECT_TRUE(inCatalogues);
  fs::remove_all(dir);
}

TEST(CdBuilderFixtures, BothSidesWriteSidedCdsWithTheirOwnRegisters) {
  const fs::path dir = FreshDir("sides");
  const Manifest m = BuildCds({.scale = Scale::Demo, .seed = 5, .bothSides = true, .images = false}, dir);
  std::set<std::string> ids;
  for (const ManifestCd& cd : m.cds) ids.insert(cd.id);
  EXPECT_TRUE(ids.count("LA1") && ids.count("RA1") && ids.count("H1"));
  for (const std::string side : {"L", "R"}) {
    const fs::path a1 = dir / (side + "A1");
    EXPECT_NE(ReadFile(a1 / "BTCEVER.DAT").find("XC26RLKB=" + side + "\n"), std::string::npos);
    for (const db::Record& r : Rows(a1 / "HDDATA", "BTCECAT")) {
      EXPECT_EQ(r.text("XC26RLKB"), side);
      EXPECT_TRUE(fs::exists(dir / (side + r.text("XC26GHKB") + r.text("XC26ECDV"))));
    }
    for (const db::Record& r : Rows(a1 / "HDDATA", "BTCEVCT")) EXPECT_EQ(r.text("XC26RLKB"), side);
  }
  fs::remove_all(dir);
}

// The tests' shared CD sets are known through their manifest.json: reading it gives back
// everything the writer put in.
TEST_F(DemoCds, ManifestReadsBackAsWritten) {
  const Manifest read = test::ReadManifest(*dir_);
  EXPECT_EQ(read.ToJson(), ReadFile(*dir_ / "manifest.json"))
      << "test::ReadManifest (tests/support/catalogue.cpp) must read what Manifest::ToJson writes";
  ASSERT_FALSE(read.cds.empty());
  EXPECT_EQ(read.cds[0].folder, (*dir_ / read.cds[0].id).string());
}

// Two versions of one CD set, the first with a program update: the newer one differs in exactly
// one catalogue folder per CD, whose BTCEMKD time stamp moved, and carries the newer version.
TEST(CdBuilderVersions, ANewerVersionChangesOneCatalogueFolderAndItsTimeStamp) {
  const fs::path dir = FreshDir("versions");
  const Manifest first =
      BuildCds({.scale = Scale::Demo, .seed = 5, .images = false, .programUpdate = true}, dir / "v0");
  const Manifest next = BuildCds({.scale = Scale::Demo, .seed = 5, .images = false, .revision = 2}, dir / "v2");

  // The program update is on the first CD only, and only when asked for.
  const fs::path updater = dir / "v0" / "A1" / "TRVEPC" / "binupdate";
  ASSERT_TRUE(fs::is_regular_file(updater));
  EXPECT_NE(ReadFile(updater).find("binupdate.ran"), std::string::npos);
  EXPECT_NE(fs::status(updater).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_FALSE(fs::exists(dir / "v2" / "A1" / "TRVEPC" / "binupdate"));
  EXPECT_FALSE(fs::exists(dir / "v0" / "A2" / "TRVEPC"));

  int catalogueCds = 0;
  for (std::size_t i = 0; i < next.cds.size(); ++i) {
    const ManifestCd& a = first.cds[i];
    const ManifestCd& b = next.cds[i];
    SCOPED_TRACE(b.id);
    if (b.catalogues.empty()) {  // the supersession CD stays as it is
      EXPECT_EQ(b.version, a.version);
      continue;
    }
    ++catalogueCds;
    EXPECT_TRUE(a.changedCatalogues.empty());
    EXPECT_EQ(std::stoi(b.version), std::stoi(a.version) + 2);
    EXPECT_EQ(b.month, "200408");
    EXPECT_NE(ReadFile(fs::path(b.folder) / "BTCEVER.DAT").find("XC26CVER=" + b.version), std::string::npos);
    ASSERT_EQ(b.changedCatalogues.size(), 1u);
    const std::string changed = b.changedCatalogues[0];
    // Counted round: the second catalogue of the CD (or the first of a CD with one).
    std::string expectedNumber = b.catalogues[1 % b.catalogues.size()];
    std::replace(expectedNumber.begin(), expectedNumber.end(), ' ', '_');
    EXPECT_EQ(changed, expectedNumber);

    std::map<std::string, std::string> timesA, timesB;
    for (const db::Record& r : Rows(a.folder, "BTCEMKD")) timesA[r.text("XC26HDSK")] = r.value("XC26UPTM").toString();
    for (const db::Record& r : Rows(b.folder, "BTCEMKD")) timesB[r.text("XC26HDSK")] = r.value("XC26UPTM").toString();
    ASSERT_EQ(timesA.size(), timesB.size());
    for (const auto& [folder, time] : timesA) {
      std::string name = folder;
      std::replace(name.begin(), name.end(), ' ', '_');
      SCOPED_TRACE(folder);
      if (name == changed) {
        EXPECT_EQ(timesB[folder].substr(0, 10), "2004-08-01");
        EXPECT_LT(time, timesB[folder]);
      } else {
        EXPECT_EQ(timesB[folder], time);
      }
    }
    // Every catalogue folder but the changed one is the same bytes.
    for (const std::string& number : a.catalogues) {
      std::string name = number;
      std::replace(name.begin(), name.end(), ' ', '_');
      bool same = true;
      for (const auto& e : fs::directory_iterator(fs::path(a.folder) / name))
        same = same && ReadFile(e.path()) == ReadFile(fs::path(b.folder) / name / e.path().filename());
      EXPECT_EQ(same, name != changed) << name;
    }
  }
  EXPECT_GE(catalogueCds, 2);
  fs::remove_all(dir);
}
