// The files the parts list hands to the dealer's other systems, built in memory: the lines in,
// the bytes out. Nothing here touches a file; TDataHandover (tdatahandover.h) decides the folders,
// writes the files and starts the receiving programs.
//
// Every builder writes through TRecordWriter in the code page it is given and throws
// TUnwritableCharacter for a character the code page cannot hold, and THandoverFieldError for a
// value that does not fit a record of fixed length.
#pragma once

#include "viewer/core/partsrec.h"
#include "viewer/core/vehiclecodes.h"

#include <QDateTime>

#include <string>
#include <vector>

namespace tarvo {

// A quantity or a comment wider than its field of a record of fixed length (the record would
// shift the fields of every record after it).
struct THandoverFieldError {
  std::string partsNo;  // the line's part number; empty for the comment
  std::string value;    // the value as text
  int width = 0;        // the field's width in bytes
};

// "JOBLST.MT1" for the current list: the vehicle record, then one part record per line.
std::string BuildCurrentJobList(const TJobRec& vehicle, const std::vector<TPartsRec>& lines,
                                const std::string& codePage);
// "JOBCTL.MST" for the current list, with the date and time given.
std::string BuildCurrentJobControl(const TJobRec& vehicle, const std::vector<TPartsRec>& lines, const QDateTime& now,
                                   const std::string& codePage);

// "QK47RA03.TXT" of start mode "2": one part record with blank request data per line.
std::string BuildHitAnswer(const std::vector<TPartsRec>& lines, const std::string& codePage);

// The UOE order requests and their codes.
enum class TUoeRequest { OrderInBlock, Quotation, Availability };
std::string UoeRequestCode(TUoeRequest request);
// "TARVLNK.FIL": one record without a line end.
std::string BuildUoeRequest(TUoeRequest request, const std::vector<TPartsRec>& lines, const std::string& codePage);

// The four requests of the kind "MBS" (codes "1" to "4").
enum class TMbsRequest { Inventory = 1, OrderWithoutPrice, OrderWithPrice, Quotation };
// The fixed caption written to the request file.
std::string MbsRequestCaption(TMbsRequest request);
// "JT52K710.DAT".
std::string BuildMbsRequest(TMbsRequest request, const std::vector<TPartsRec>& lines, const std::string& codePage);

// The addresses of the web ordering service.
struct TWebAddresses {
  std::string Root;      // the service's root address (the mark of the web)
  std::string Redirect;  // address 1: the page "TARVOUOE.html" sends the browser to
  std::string Post;      // address 2: where "TARVOUOE1.html" posts the list
};
// "TARVOUOE.html": sends the browser to the redirect address with the path of the second page.
std::string BuildWebRedirectPage(const TWebAddresses& addresses, const std::string& postPagePath,
                                 const std::string& codePage);
// "TARVOUOE1.html": posts the part numbers and quantities of the list.
std::string BuildWebPostPage(const TWebAddresses& addresses, const std::vector<TPartsRec>& lines,
                             const std::string& codePage);

// "VantraTP.CSV": catalogue number, section, D-code, part number, quantity, unit price per line.
// decimalPoint is the locale's; the list separator is ";" where it is ",", else ",".
std::string BuildMenuPricingCsv(const std::string& catalogNo, const std::vector<TPartsRec>& lines, char decimalPoint,
                                int moneyDecimals, const std::string& codePage);

// "BUPKG.FIL": the header record and one detail record per 25 lines, 501 bytes each, no line
// ends. `comment` at most 10 bytes, every quantity 0 to 99999 (else THandoverFieldError).
inline constexpr std::size_t kPackageRecordLength = 501;
inline constexpr std::size_t kPackageCommentBytes = 10;
// Whether the package comment fits its field (kPackageCommentBytes in the code page); false also
// when the code page cannot hold one of its characters.
bool PackageCommentFits(const std::string& comment, const std::string& codePage);
std::string BuildPackageFile(const TJobRec& vehicle, const std::string& comment, const std::vector<TPartsRec>& lines,
                             const QDate& today, const std::string& codePage);

}  // namespace tarvo
