/*
 * TCatalogueSearches runs the section, part-name, D-code and part-number searches over the
 * catalogue and CD of its TSearchContext and writes the hits into TSearchLists. Each search first
 * calls Begin, which empties the target list and, outside bookmark mode, clears the chosen hits
 * and records the search kind in the job. It then reads section pages or part lines, prefetches
 * their sections into a TSectionHits and adds one entry per group. Each search returns the size of
 * the target list afterwards.
 */
#include "viewer/startup/searches.h"

#include "db/names.h"
#include "platform/text.h"
#include "viewer/startup/sectionhits.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace tarvo {

namespace fld = db::fld;
namespace idx = db::idx;
namespace tbl = db::tbl;

using db::Range;
using db::Record;
using db::Select;

namespace {

// Only ASCII letters count.
bool HasLetters(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Runs of spaces separate words and leading or trailing spaces give none: "  oil  seal" gives
// "oil" and "seal".
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// Calls fn(begin, end) for each run of lines with the same section and D-code (and part number).
// The sections of the lines, each once.
std::vector<std::string> SectionsOf(const std::vector<TPartLine>& lines) {
  std::vector<std::string> sections;
  // Only adjacent repeats are dropped, so a section reappearing after another is listed again.
  for (const TPartLine& l : lines)
    if (sections.empty() || sections.back() != l.Section) sections.push_back(l.Section);
  return sections;
}

template <typename Fn>
void ForEachGroup(const std::vector<TPartLine>& lines, bool byPart, Fn fn) {
  // Groups are runs of adjacent lines: sections S1, S1, S2 with one D-code give groups [0,2) and
  // [2,3).
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end].Section == lines[i].Section && lines[end].DCode == lines[i].DCode &&
           (!byPart || lines[end].PartNumber == lines[i].PartNumber))
      ++end;
    fn(i, end);
    i = end;
  }
}

// The number of characters of UTF-8 text.
std::int64_t Characters(std::string_view s) {
  // Counts every byte that is not a UTF-8 continuation byte: "é" is two bytes and one character.
  return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// The part lines (BTCENTX) of a read, as the searches use them.
std::vector<TPartLine> ReadPartLines(const db::Database& catalog, const Select& select) {
  std::vector<TPartLine> lines;
  std::optional<TColumns> keys;
  std::optional<TApplicabilityColumns> app;
  catalog.table(tbl::BTCENTX).forEach(select, [&](const Record& r) {
    // Field positions are found from the first record and reused for the rest of the read.
    if (!keys) {
      keys.emplace(r,
                   std::initializer_list<std::string_view>{fld::XC26PSNO, fld::XC20DCOD, fld::XC26APRT, fld::XC26HPNK});
      app.emplace(r);
    }
    lines.push_back({keys->Text(r, 0), keys->Text(r, 1), keys->Text(r, 2), keys->Text(r, 3), app->Read(r)});
    return true;
  });
  return lines;
}

}  // namespace

TCatalogueSearches::TCatalogueSearches(const TSearchContext& context, TSearchLists& lists)
    : context_(context), lists_(lists) {}

void TCatalogueSearches::Begin(TSearchKind kind) {
  // The target list is always cleared; chosen hits and the job's search kind are kept in bookmark
  // mode.
  lists_.Target().clear();
  if (!lists_.BookmarkMode) {
    lists_.Chosen.clear();
    context_.Job.SearchKind = kind;
  }
}

std::string TCatalogueSearches::PartNameOf(const std::string& dcode) {
  const auto r = context_.RootDB.table(tbl::BTCEPNM).findKey(idx::PK, {context_.Job.Language, dcode});
  // Empty when the CD has no name for the D-code in the job's language.
  return r ? r->text(fld::XC26PRNM) : std::string();
}

void TCatalogueSearches::AddPartGroup(TSectionHits& hits, const std::vector<TPartLine>& lines, std::size_t begin,
                                      std::size_t end, const std::string& partNumber, const std::string& partName) {
  // Section, D-code and kind are taken from the group's last line.
  const TPartLine& last = lines[end - 1];
  TPartInSection part;
  part.Section = last.Section;
  part.DCode = last.DCode;
  part.PartNumber = partNumber;
  part.PartName = partName;
  part.PartKind = last.PartKind;
  const TSectionHits::Page page = hits.SectionPage(part.Section);
  part.SectionFile = page.File;
  // Without an identified vehicle every group applies; with one, the section page must apply and
  // at least one line of the group must apply.
  part.Applies = !context_.Identified();
  if (!part.Applies && page.Applies)
    for (std::size_t i = begin; i < end && !part.Applies; ++i) part.Applies = context_.Applies(lines[i].Applicability);
  hits.AddSectionHits(part);
}

int TCatalogueSearches::SearchSections(const std::string& sectionText, const std::string& figureText) {
  const std::string text(platform::Trim(sectionText));
  const std::string figure(platform::Trim(figureText));
  Begin(text.empty() ? TSearchKind::AllSections : TSearchKind::Section);

  // The section pages in key order; a text with letters is matched without regard to case.
  const db::Table ses = context_.CatalogDB.table(tbl::BTCESES);
  std::vector<Record> pages;
  if (text.empty()) {
    pages = ses.read(Select::on(idx::PK));
  } else if (!HasLetters(text)) {
    // Six characters select one section key exactly; any other length is a key prefix.
    pages = ses.read(Select::on(idx::PK, text.size() == 6 ? Range::equal({text}) : Range::startsWith({}, text)));
  } else {
    const std::string upper = platform::UpperAscii(text);
    // Every page is read and compared in upper case; only ASCII letters are folded.
    for (Record& r : ses.read(Select::on(idx::PK))) {
      const std::string section = platform::UpperAscii(r.text(fld::XC26PSNO));
      if (text.size() == 6 ? section == upper : StartsWith(section, upper)) pages.push_back(std::move(r));
    }
  }

  TSectionHits hits(context_, lists_);
  std::vector<std::string> sections;
  for (const Record& r : pages)
    if (sections.empty() || sections.back() != r.text(fld::XC26PSNO)) sections.push_back(r.text(fld::XC26PSNO));
  // Sections are collected in page order so that their pages can be prefetched before grouping.
  hits.Prefetch(sections, false);
  for (std::size_t i = 0; i < pages.size();) {
    const std::string section = pages[i].text(fld::XC26PSNO);
    std::size_t end = i + 1;
    while (end < pages.size() && pages[end].text(fld::XC26PSNO) == section) ++end;
    const std::vector<Record> group(pages.begin() + static_cast<std::ptrdiff_t>(i),
                                    pages.begin() + static_cast<std::ptrdiff_t>(end));
    i = end;
    const TSectionHits::Page page = hits.SectionPageOf(group);
    TPartInSection part;
    part.Applies = page.Applies;
    part.SectionFile = page.File;
    part.Section = section;
    // One entry per section; the figure text is passed for TSectionHits to apply.
    hits.AddSectionHits(part, figure);
  }
  return static_cast<int>(lists_.Target().size());
}

int TCatalogueSearches::SearchPartName(const std::string& text) {
  Begin(TSearchKind::PartName);
  const std::vector<std::string> words = Words(text);
  if (words.empty()) return 0;

  // Every word must occur in the name, as typed: each is a bound value found with instr(), which
  // knows no wildcards ("%", "_", quotes and backslashes are plain characters) and compares
  // exactly, as the catalogue's LIKE did.
  Select byName = Select::on(idx::PK, Range::equal({context_.Job.Language}));
  for (const std::string& w : words) {
    // Words "oil" and "seal" give "instr(XC26PRNM, ?) > 0 AND instr(XC26PRNM, ?) > 0" with the two
    // words as parameters.
    byName.filter.where +=
        std::string(byName.filter.where.empty() ? "" : " AND ") + "instr(" + fld::XC26PRNM + ", ?) > 0";
    byName.filter.params.emplace_back(w);
  }
  const std::vector<Record> names = context_.RootDB.table(tbl::BTCEPNM).read(byName);

  if (names.empty()) return 0;

  // The part lines of each D-code found (in D-code order), by section.
  TSectionHits hits(context_, lists_);
  // Each name's D-code is read on its own, and its groups are added under that name.
  for (const Record& n : names) {
    const std::string name = n.text(fld::XC26PRNM);
    const std::vector<TPartLine> lines =
        ReadPartLines(context_.CatalogDB, Select::on(idx::XC20DCOD, Range::equal({n.text(fld::XC20DCOD)})));
    hits.Prefetch(SectionsOf(lines));
    ForEachGroup(lines, false,
                 [&](std::size_t begin, std::size_t end) { AddPartGroup(hits, lines, begin, end, {}, name); });
  }
  return static_cast<int>(lists_.Target().size());
}

int TCatalogueSearches::SearchDCode(const std::string& dcodeText, const std::string& sectionPrefix) {
  Begin(TSearchKind::DCode);
  const std::string dcode(platform::Trim(dcodeText));
  if (dcode.empty()) return 0;
  std::vector<TPartLine> lines = ReadPartLines(
      context_.CatalogDB,
      Select::on(idx::XC20DCOD, dcode.size() >= 6 ? Range::equal({dcode}) : Range::startsWith({}, dcode)));
  if (!sectionPrefix.empty())
    std::erase_if(lines, [&](const TPartLine& l) { return !StartsWith(l.Section, sectionPrefix); });

  TSectionHits hits(context_, lists_);
  hits.Prefetch(SectionsOf(lines));
  std::map<std::string, std::string> names;
  ForEachGroup(lines, false, [&](std::size_t begin, std::size_t end) {
    const std::string& code = lines[begin].DCode;
    auto name = names.find(code);
    // Each D-code's name is read once and then served from the map.
    if (name == names.end()) name = names.emplace(code, PartNameOf(code)).first;
    AddPartGroup(hits, lines, begin, end, {}, name->second);
  });
  return static_cast<int>(lists_.Target().size());
}

int TCatalogueSearches::SearchPartNumber(const std::string& numberText) {
  Begin(TSearchKind::PartNumber);
  const std::string number(platform::Trim(numberText));
  if (number.empty()) return 0;
  Select select = Select::on(idx::XC26APRT);
  if (number.front() == '-') {
    // The first four characters are free: the number from its 5th character starts with the rest
    // (a bound value compared as it is, without wildcards).
    const std::string rest = number.substr(1);
    // "-1234" gives rest "1234" and the test substr(XC26APRT, 5, 4) = "1234"; the length is
    // counted in characters because substr counts characters.
    select.filter = db::Filter{std::string("substr(") + fld::XC26APRT + ", 5, ?) = ?", {Characters(rest), rest}};
  } else {
    // Ten characters select one part number exactly; any other length is a prefix.
    select.range = number.size() == 10 ? Range::equal({number}) : Range::startsWith({}, number);
  }
  std::vector<TPartLine> lines = ReadPartLines(context_.CatalogDB, select);
  // Grouped by part number, D-code and section; the lines of a group keep the order read.
  std::stable_sort(lines.begin(), lines.end(), [](const TPartLine& a, const TPartLine& b) {
    return std::tie(a.PartNumber, a.DCode, a.Section) < std::tie(b.PartNumber, b.DCode, b.Section);
  });

  TSectionHits hits(context_, lists_);
  hits.Prefetch(SectionsOf(lines));
  std::map<std::string, std::string> names;
  ForEachGroup(lines, true, [&](std::size_t begin, std::size_t end) {
    const std::string& code = lines[begin].DCode;
    auto name = names.find(code);
    if (name == names.end()) name = names.emplace(code, PartNameOf(code)).first;
    AddPartGroup(hits, lines, begin, end, lines[begin].PartNumber, name->second);
  });
  return static_cast<int>(lists_.Target().size());
}

int CountApplicable(const std::vector<THitListRec>& hits) {
  // Counts the hits marked applicable.
  return static_cast<int>(std::count_if(hits.begin(), hits.end(), [](const THitListRec& h) { return h.Applicable; }));
}

int TCatalogueSearches::CountApplicable() const { return tarvo::CountApplicable(lists_.Hits); }

// Marks the first applicable hit as chosen and appends its index to Chosen without clearing
// earlier choices; returns -1 when no hit applies.
int TCatalogueSearches::SelectFirstApplicable() {
  for (std::size_t i = 0; i < lists_.Hits.size(); ++i) {
    if (!lists_.Hits[i].Applicable) continue;
    lists_.Hits[i].Selected = kHitChosen;
    lists_.Chosen.push_back(static_cast<int>(i));
    return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tarvo
