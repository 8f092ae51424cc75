/*
 * Builds each synthetic CD set at most once per build of the test binary and shares it between
 * test processes. SharedCds keeps sets in a process-wide map keyed by KeyOf. On a first request,
 * WriteOnce locks the binary's cache folder, removes stamp folders of other builds, and builds a
 * missing set in a .partial folder before renaming it into place read-only. ReadManifest then
 * parses the set's manifest.json into a Manifest, and errors fail the running test instead of
 * throwing.
 */
#include "support/catalogue.h"

#include "platform/system.h"
#include "support/scratch.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <unistd.h>

namespace fs = std::filesystem;

namespace tarvo::test {
namespace {

using cdbuilder::Options;
using cdbuilder::Scale;

// ---- reading a manifest ---------------------------------------------------------------------

std::string S(const QJsonValue& v) { return v.toString().toStdString(); }

std::vector<std::string> Strings(const QJsonValue& v) {
  std::vector<std::string> out;
  for (const QJsonValue& s : v.toArray()) out.push_back(S(s));
  return out;
}

// Absolute folders stay as written; relative ones are joined to root and normalised, so root
// /tmp/s and cd2/../cd1 give /tmp/s/cd1.
std::string Folder(const fs::path& root, const QJsonValue& v) {
  const fs::path f = S(v);
  return (f.is_absolute() ? f : (root / f).lexically_normal()).string();
}

// ---- the cache ------------------------------------------------------------------------------

// A short stable hash (FNV-1a) of a text, in hex.
std::string Hash(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::string KeyOf(const Options& o) {
  // Any scale other than Tiny and Bench is named demo. Example: Demo, seed 1, one side, no images,
  // pictures not Full, market TJB, no update and revision 0 give demo-seed1-R-TJB; options with
  // equal keys share one set.
  const char* scale = o.scale == Scale::Tiny ? "tiny" : o.scale == Scale::Bench ? "bench" : "demo";
  return std::string(scale) + "-seed" + std::to_string(o.seed) + (o.bothSides ? "-LR" : "-R") +
         (o.images ? "-images" : "") + (o.pictures == cdbuilder::PictureSize::Full ? "-full" : "") + "-" + o.market +
         (o.programUpdate ? "-update" : "") + (o.revision > 0 ? "-rev" + std::to_string(o.revision) : "");
}

// The cache folder of this test binary and the stamp of its current build.
struct CachePlace {
  fs::path folder;
  std::string stamp;
};

CachePlace PlaceOfThisBinary() {
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  const auto version = platform::FileVersionOf(exe);
  CachePlace p;
  // The user id keeps users apart in a shared temporary folder, and the path hash separates
  // binaries of the same file name in different build trees.
  p.folder = fs::temp_directory_path() / ("tarvo-test-cds-" + std::to_string(::getuid())) /
             (exe.filename().string() + "-" + Hash(exe.string()));
  // Size and modification time change when the binary is rebuilt, which gives a new stamp; without
  // version data every build shares the stamp unknown.
  p.stamp = version ? std::to_string(version->size) + "-" + std::to_string(version->modifiedNs) : "unknown";
  return p;
}

// Files and folders of a set read-only, as on a CD.
void MakeReadOnly(const fs::path& root) {
  const auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  std::vector<fs::path> folders{root};
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_directory())
      folders.push_back(e.path());
    else
      fs::permissions(e.path(), writable, fs::perm_options::remove);
  }
  // Folders lose write permission only after every file has, walking the visit list backwards so
  // deeper folders go before their parents.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) fs::permissions(*it, writable, fs::perm_options::remove);
}

// Writes the set unless this build of the binary wrote it before; sets of earlier builds go.
fs::path WriteOnce(const Options& options) {
  const CachePlace place = PlaceOfThisBinary();
  fs::create_directories(place.folder);
  QLockFile lock(QString::fromStdString((place.folder / "lock").string()));
  lock.setStaleLockTime(0);  // stale only when its process has gone
  if (!lock.lock()) throw std::runtime_error("cannot lock " + place.folder.string());
  // Runs under the lock, so no other process of this binary builds while folders of other stamps
  // go; the lock file is not a directory and stays.
  for (const auto& e : fs::directory_iterator(place.folder))
    if (e.is_directory() && e.path().filename() != place.stamp) RemoveTree(e.path());
  const fs::path root = place.folder / place.stamp / KeyOf(options);
  // manifest.json marks a finished set, because a set only reaches root through the rename below
  // after a complete build.
  if (!fs::exists(root / "manifest.json")) {
    const fs::path partial = place.folder / place.stamp / (KeyOf(options) + ".partial");
    // Clears a leftover partial folder, and later any root without a manifest, so both the build
    // and the rename start from nothing.
    RemoveTree(partial);
    cdbuilder::BuildCds(options, partial);
    RemoveTree(root);
    fs::rename(partial, root);
    // Read-only comes last; RemoveTree restores write permission, so a later build can still
    // remove the set.
    MakeReadOnly(root);
  }
  return root;
}

}  // namespace

cdbuilder::Manifest ReadManifest(const fs::path& root) {
  std::ifstream in(root / "manifest.json", std::ios::binary);
  if (!in) throw std::runtime_error("no manifest in " + root.string());
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    throw std::runtime_error("not a manifest: " + (root / "manifest.json").string());
  const QJsonObject o = doc.object();
  cdbuilder::Manifest m;
  m.root = root.string();
  // The seed is stored as a JSON string; a missing or non-numeric value gives 0.
  m.seed = o["seed"].toString().toULongLong();
  m.scale = S(o["scale"]);
  // Missing keys give empty arrays and strings, so a manifest that lacks a section reads with that
  // section empty.
  for (const QJsonValue& v : o["cds"].toArray()) {
    const QJsonObject c = v.toObject();
    m.cds.push_back({S(c["id"]), Folder(root, c["folder"]), S(c["side"]), S(c["kind"]), S(c["number"]), S(c["version"]),
                     S(c["month"]), c["hddata"].toBool(), Strings(c["catalogues"]), Strings(c["changed"])});
  }
  for (const QJsonValue& v : o["catalogues"].toArray()) {
    const QJsonObject c = v.toObject();
    m.catalogues.push_back({S(c["number"]), Folder(root, c["folder"]), S(c["cd"]), S(c["side"]), S(c["modelYear"]),
                            S(c["market"]), Strings(c["carNames"]), c["vehicles"].toInteger(),
                            c["partLines"].toInteger()});
  }
  for (const QJsonValue& v : o["vins"].toArray()) {
    const QJsonObject c = v.toObject();
    m.vins.push_back({S(c["key"]), S(c["modelPart"]), S(c["serial"]), S(c["display"]), S(c["cd"]),
                      Strings(c["catalogues"]), c["records"].toInt(), S(c["note"])});
  }
  for (const QJsonValue& v : o["categories"].toArray()) {
    const QJsonObject c = v.toObject();
    m.categories.push_back({S(c["category"]), Strings(c["catalogues"]), c["shared"].toBool()});
  }
  for (const QJsonValue& v : o["plates"].toArray()) {
    const QJsonObject c = v.toObject();
    m.plates.push_back({S(c["plate"]), S(c["vin"]), S(c["customerNumber"]), S(c["lastName"])});
  }
  m.loopingChain = Strings(o["loopingChain"]);
  m.supersessionChain = Strings(o["supersessionChain"]);
  m.companies = Strings(o["companies"]);
  m.pictures = Strings(o["pictures"]);
  for (const QJsonValue& v : o["searches"].toArray()) {
    const QJsonObject c = v.toObject();
    m.searches.push_back({S(c["kind"]), S(c["text"]), S(c["figure"]), S(c["catalogue"]), S(c["cd"]), S(c["note"])});
  }
  for (const QJsonValue& v : o["figures"].toArray()) {
    const QJsonObject c = v.toObject();
    m.figures.push_back(
        {S(c["rule"]), S(c["catalogue"]), S(c["cd"]), S(c["vin"]), S(c["section"]), S(c["figure"]), S(c["note"])});
  }
  return m;
}

const CdSet& SharedCds(const Options& options) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<CdSet>> sets;
  std::lock_guard<std::mutex> hold(mutex);
  // operator[] inserts an empty slot on first use; the mutex is held across the whole build, so
  // concurrent callers in this process wait for it.
  auto& set = sets[KeyOf(options)];
  if (!set) {
    set = std::make_unique<CdSet>();
    set->options = options;
    try {
      set->root = WriteOnce(options);
      set->manifest = ReadManifest(set->root);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "cannot write the shared CDs " << KeyOf(options) << ": " << e.what();
    }
  }
  return *set;
}

}  // namespace tarvo::test
