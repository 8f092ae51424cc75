// The bulletin register of the open catalogue: the search of the top screen, the illustration
// screen and the parts information window, the entries found, where their documents are, and
// the hand-over of PDF documents to the desktop's opener. One per viewer run; no widgets.
//
//   TDataBulletin b(top);
//   b.SearchBulletins("011010", "ALL");          // the illustration screen's "P/B"
//   switch (b.AfterSearch()) { ... }             // one PDF is opened here, else a window shows
//
// The register (BTCEBRT) is read on RootDB in the home market, on LocalDB elsewhere, for the
// country setting, the catalogue language and the catalogue (or "ALL"). Every condition is a
// bound value. The document folder is worked out at every search and every opening from the
// settings and the CD open at that moment, so a vehicle on another CD finds its own documents.
//
// Errors: a register read throws db::DbError naming the table; the caller shows it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TDataTop;

// One bulletin found: its number and the three texts of its register row.
struct TBulletinEntry {
  std::string Number;   // PCGBLTNO
  std::string Section;  // XC26PSNO
  std::string Title;    // XC26BTNM
  std::string File;     // XC26BTFL, relative to the bulletin folder
  // Whether the document is a PDF (extension ".PDF" without regard to case).
  bool IsPdf() const;
};

class TDataBulletin {
public:
  explicit TDataBulletin(const TDataTop& top);

  // The bulletins for the section and part number (either may be empty), in the order of the
  // register's index ("SECTION" with a section, the primary index without): the rows of the
  // catalogue or of "ALL"; with a section, those of the section or of "ALL" (only those of
  // "SVCBLT" for the service bulletins); with a part number no longer than the register's
  // field, those of that number. Replaces the entries; their number. No register: 0.
  int SearchBulletins(const std::string& section, const std::string& partNo);

  // What a search leads to. Exactly one PDF: handed to the opener here and removed from the
  // entries (Opened, or OpenFailed: the caller says "Startup error"); exactly one other
  // document: the page viewer; none or several: the hit list.
  enum class TNext { HitList, Viewer, Opened, OpenFailed };
  TNext AfterSearch();

  std::vector<TBulletinEntry>& Bulletins() { return bulletins_; }
  const std::vector<TBulletinEntry>& Bulletins() const { return bulletins_; }
  void SetBulletins(std::vector<TBulletinEntry> entries) { bulletins_ = std::move(entries); }
  void RemoveBulletin(std::size_t index);
  void ClearBulletins() { bulletins_.clear(); }

  // The folder of the documents now: BulletinDir when BulletinFlg is "Y" and it names a folder;
  // else "bulletin" in LocalPath outside the home market, in the current CD's folder in it.
  std::filesystem::path BulletinFolder() const;
  // The document of an entry in the bulletin folder (matched without regard to case when it
  // exists). nullopt when the register's name is not a single plain name.
  std::optional<std::filesystem::path> DocumentPath(const TBulletinEntry& entry) const;
  // Hands the document to the desktop's opener; false when the name is not a plain name, the
  // file is missing or the opener cannot start (the caller says "Startup error").
  bool OpenDocument(const TBulletinEntry& entry) const;
  // The opener (default: the desktop's, platform::OpenDocument). Tests record instead.
  void SetOpener(std::function<bool(const std::filesystem::path&)> opener) { opener_ = std::move(opener); }

  // The hit list's narrowing: a hit stays when the number is not empty and equals its number,
  // or the title is not empty and is part of its title (case counts). Both empty: every hit.
  static bool KeepsHit(const TBulletinEntry& entry, const std::string& number, const std::string& title);

  // The hit list's OK over the ticked hits, in list order: every PDF goes to the opener, the
  // others become the entries (for the page viewer). The number of PDFs that failed to open.
  int OpenTicked(const std::vector<TBulletinEntry>& ticked);

  // True while a search from the parts information window is shown.
  bool CalledFromPartsInfo = false;

private:
  const TDataTop& top_;
  std::vector<TBulletinEntry> bulletins_;
  std::function<bool(const std::filesystem::path&)> opener_;
};

}  // namespace tarvo
