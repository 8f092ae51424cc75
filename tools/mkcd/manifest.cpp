/*
 * Turns a Manifest into indented JSON with Qt's JSON classes. Each vector of records becomes an
 * array of objects under its own key, and string lists become arrays of strings through Strings.
 * CD and catalogue folders are written relative to the manifest's root by Relative. One QJsonArray
 * is reused and emptied between tables.
 */
#include "mkcd/cdbuilder.h"
#include "platform/qtext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

namespace tarvo::cdbuilder {
namespace {

QJsonArray Strings(const std::vector<std::string>& v) {
  QJsonArray a;
  for (const std::string& s : v) a.append(Q(s));
  return a;
}

// A folder of the CD set as the manifest names it: relative to the set's root, so that a CD set
// can be moved or copied as a whole (the manifest lies in the root).
QString Relative(const std::string& root, const std::string& folder) {
  // With no root, the folder is written as it stands.
  if (root.empty()) return Q(folder);
  // lexically_relative works on the path text only and does not touch the disk. For example, root
  // "/out" and folder "/out/A1" give "A1".
  const std::filesystem::path rel = std::filesystem::path(folder).lexically_relative(root);
  // An empty result means no relative path exists, for example one path absolute and the other
  // relative. A leading ".." means the folder lies outside the root, such as "/tmp/x" against
  // "/out". In both cases the full folder is kept.
  if (rel.empty() || *rel.begin() == "..") return Q(folder);
  // generic_string always uses "/" separators, so the manifest text is the same on every platform.
  return Q(rel.generic_string());
}

}  // namespace

std::string Manifest::ToJson() const {
  QJsonObject o;
  // The seed is written as decimal text. JSON numbers are usually read as doubles, which hold
  // integers exactly only up to 2^53, and a 64-bit seed can be larger.
  o["seed"] = QString::number(seed);
  o["scale"] = Q(scale);
  QJsonArray a;
  for (const ManifestCd& c : cds)
    a.append(QJsonObject{{"id", Q(c.id)},
                         {"folder", Relative(root, c.folder)},
                         {"side", Q(c.side)},
                         {"kind", Q(c.kind)},
                         {"number", Q(c.number)},
                         {"version", Q(c.version)},
                         {"month", Q(c.month)},
                         {"hddata", c.hasLocalData},
                         {"catalogues", Strings(c.catalogues)},
                         {"changed", Strings(c.changedCatalogues)}});
  o["cds"] = a;
  // Emptied before the next table, because the same array is reused for each key.
  a = {};
  for (const ManifestCatalogue& c : catalogues)
    a.append(QJsonObject{{"number", Q(c.number)},
                         {"folder", Relative(root, c.folder)},
                         {"cd", Q(c.cd)},
                         {"side", Q(c.side)},
                         {"modelYear", Q(c.modelYear)},
                         {"market", Q(c.market)},
                         {"carNames", Strings(c.carNames)},
                         {"vehicles", static_cast<qint64>(c.vehicles)},
                         {"partLines", static_cast<qint64>(c.partLines)}});
  o["catalogues"] = a;
  a = {};
  for (const ManifestVin& v : vins)
    a.append(QJsonObject{{"key", Q(v.key)},
                         {"modelPart", Q(v.modelPart)},
                         {"serial", Q(v.serial)},
                         {"display", Q(v.display)},
                         {"cd", Q(v.cd)},
                         {"catalogues", Strings(v.catalogues)},
                         {"records", v.records},
                         {"note", Q(v.note)}});
  o["vins"] = a;
  a = {};
  for (const ManifestCategory& c : categories)
    a.append(QJsonObject{{"category", Q(c.category)}, {"catalogues", Strings(c.catalogues)}, {"shared", c.shared}});
  o["categories"] = a;
  a = {};
  for (const ManifestPlate& p : plates)
    a.append(QJsonObject{{"plate", Q(p.plate)},
                         {"vin", Q(p.vin)},
                         {"customerNumber", Q(p.customerNumber)},
                         {"lastName", Q(p.lastName)}});
  o["plates"] = a;
  o["loopingChain"] = Strings(loopingChain);
  o["supersessionChain"] = Strings(supersessionChain);
  o["companies"] = Strings(companies);
  o["pictures"] = Strings(pictures);
  a = {};
  for (const ManifestSearch& m : searches)
    a.append(QJsonObject{{"kind", Q(m.kind)},
                         {"text", Q(m.text)},
                         {"figure", Q(m.figure)},
                         {"catalogue", Q(m.catalogue)},
                         {"cd", Q(m.cd)},
                         {"note", Q(m.note)}});
  o["searches"] = a;
  a = {};
  for (const ManifestFigure& f : figures)
    a.append(QJsonObject{{"rule", Q(f.rule)},
                         {"catalogue", Q(f.catalogue)},
                         {"cd", Q(f.cd)},
                         {"vin", Q(f.vin)},
                         {"section", Q(f.section)},
                         {"figure", Q(f.figure)},
                         {"note", Q(f.note)}});
  o["figures"] = a;
  // Indented output keeps the manifest readable by people. The same Manifest gives the same text
  // each time.
  return QJsonDocument(o).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace tarvo::cdbuilder
