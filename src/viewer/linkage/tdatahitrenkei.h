// The linkage data of start-up mode "4": the dealer program's requests resolved into the parts of
// the catalogue that fit the current vehicle (applicability, colour, part-number conversion and
// automatic supersession), the clerk's choices among a part's successors, the parts taken from the
// illustration screen, and the answer.
//
//   TDataHitRenkei data(top);                      // a vehicle is current, a catalogue open
//   if (!data.ReadRequests(&error)) ...            // TEMP/QK47RA02.TXT: "The linkage file could not be read."
//   data.Results()[i].Checked = true;              // the clerk's ticks
//   auto choices = data.ListChoices(row);          // the supersession window's list
//   data.TransferChoices(row, choices);            // the ticked ones replace the row
//   data.WriteAnswer(&error);                      // TEMP/QK47RA03.TXT, whole or not at all
#pragma once

#include "viewer/linkage/linkagefiles.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TDataTop;

// One item of the supersession window in the linkage layout: a successor of a row's part number.
struct TLinkageChoice {
  std::string OldCaption;  // the row's part number in display form on the first choice, else empty
  std::string SeqNo;       // "%.2d"
  std::string NewCaption;  // the newest part number in display form
  std::string Cause;       // the name of the supersession type for "C", "CG" and "G", else empty
  std::string Newest;      // the newest part number itself (taken over as it is, never from the caption)
  int Ratio = 1;           // the step quantity
  bool Checked = false;
};

class TDataHitRenkei {
public:
  explicit TDataHitRenkei(TDataTop& top);

  // Reads the request file in TEMP (linkage code page) and resolves it. False, with "The linkage
  // file could not be read." and the reason, when it cannot be read or a request number is not a
  // number; the rows are then empty.
  bool ReadRequests(std::string* error);
  // The same from another request file (the command line).
  bool ReadRequestsFrom(const std::filesystem::path& file, std::string* error);
  // Resolves the requests against the current vehicle and the open catalogue. Throws db::DbError.
  void Resolve(const std::vector<TLinkageRequest>& requests);

  const std::vector<TLinkageRequest>& Requests() const { return requests_; }
  const std::vector<TRenkei>& Candidates() const { return candidates_; }
  const std::vector<TRenkei>& Results() const { return results_; }
  // The clerk ticks result rows here.
  void SetChecked(std::size_t row, bool checked);
  // The ticks the linkage screen starts with: the row of each request that found exactly one part.
  void TickSingleRows();

  // The successors of a result row's part number: each history row of the number followed along
  // its chain. Empty for a no-part row.
  std::vector<TLinkageChoice> ListChoices(std::size_t row);
  // The ticked choices replace the row: the first changes the row itself, each further one is a
  // new row after it. Nothing changes when none is ticked.
  void TransferChoices(std::size_t row, const std::vector<TLinkageChoice>& choices);

  // The request whose illustration the clerk looks at.
  void SetIllustrationRequest(std::int64_t reqNo) { illustrationRequest_ = reqNo; }
  std::int64_t IllustrationRequest() const { return illustrationRequest_; }
  // A part chosen on the illustration screen: the first row of the request looked at with this
  // section and D-code and the part number or the catalogue part number takes the part number and
  // the quantity, and is ticked. False when no row fits.
  bool TakeIllustrationSelection(const std::string& section, const std::string& dcode, int quantity,
                                 const std::string& cataloguePartNo, const std::string& partNo);

  // The answer bytes (prices from the price table). Throws TUnwritableCharacter, TLinkageFieldError.
  std::string BuildAnswer();
  // The answer file in TEMP, whole or not at all; false with the reason.
  bool WriteAnswer(std::string* error);
  // The same into another folder (the command line).
  bool WriteAnswerTo(const std::filesystem::path& folder, std::string* error);
  // OK when the VIN could not be resolved: "E001" for every request of the request file in TEMP (an
  // empty file would tell the dealer program nothing). False, with the reason, when the request
  // file cannot be read or the answer cannot be written.
  bool WriteAnswerWithoutVehicle(std::string* error);

private:
  struct Tables;
  bool ReadRequestLines(const std::filesystem::path& file, std::vector<TLinkageRequest>& out, std::string& message);
  void Collect(Tables& t, const TLinkageRequest& request);
  void ResolveCandidate(Tables& t, const TRenkei& candidate, std::size_t& produced);
  void AddPart(Tables& t, const TRenkei& candidate, const std::string& number, const std::string& suffix,
               const std::string& kind, int qty, std::size_t& produced);
  void AddResult(const TRenkei& candidate, const std::string& number, const std::string& kind, const std::string& type,
                 long long qty);
  bool SectionApplies(Tables& t, const std::string& section);
  bool RowApplies(const std::string& from, const std::string& to, const std::string& base, const std::string& table,
                  int variations, int options) const;
  bool SupersessionOn() const;
  std::optional<Money> PriceOf(const std::string& partsNo);
  std::string FirstHistoryType(const std::string& partsNo);

  TDataTop& top_;
  std::vector<TLinkageRequest> requests_;
  std::vector<TRenkei> candidates_;
  std::vector<TRenkei> results_;
  std::int64_t illustrationRequest_ = 0;
};

}  // namespace tarvo
