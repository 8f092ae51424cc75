// Synthetic catalogue CDs for the data tests, written once per build of the test binary.
//
//   const test::CdSet& cds = test::SharedCds({.scale = cdbuilder::Scale::Demo, .seed = 1, .images = false});
//   ... read below cds.root, find VINs and folders in cds.manifest ...
//
// ctest runs every test as a process of its own, so a set written per process would be written
// once per test. SharedCds writes each set once into a cache below the temporary folder, kept
// per test binary and renewed when the binary is rebuilt; every later test, in any process,
// reads it from there. The files of a shared set are read-only, as on a real CD: a test that
// changes CD files writes its own set with cdbuilder::WriteModel into a test::FreshDir.
//
// Scale: the cases of most data tests need the demo set (several catalogues, a VIN in two
// catalogues, shared categories, a second CD); a fixture of a special shape starts from
// cdbuilder::Scale::Tiny.
#pragma once

#include "mkcd/cdbuilder.h"

#include <filesystem>

namespace tarvo::test {

struct CdSet {
  std::filesystem::path root;    // the folder of the set: one folder per CD and manifest.json
  cdbuilder::Options options;    // what it was written with
  cdbuilder::Manifest manifest;  // folders in it are absolute, below root
};

// The shared set of the options (see above). Fails the running test when it cannot be written.
const CdSet& SharedCds(const cdbuilder::Options& options);

// The manifest of a set as its manifest.json describes it, with the folders made absolute below
// root. Throws std::runtime_error when the file is missing or not a manifest.
cdbuilder::Manifest ReadManifest(const std::filesystem::path& root);

}  // namespace tarvo::test
