// The display forms of D-codes and part numbers, shared by every screen that shows one, and the
// way back from a displayed number.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// Characters 1-2, "-", characters 3-6 ("EA1001" -> "EA-1001"). An empty D-code stays empty.
std::string DCodeDisplay(std::string_view dcode);

// A part number of at most 12 characters:
//   first character "9": characters 1-5, "-", the rest          ("9928010612" -> "99280-10612")
//   otherwise: characters 1-4, "-", 5-6, "-", characters 7-10 left-justified in 5, then the rest
//              ("BK0A101A01" -> "BK0A-10-1A01 ", "BK0A101A0171" -> "BK0A-10-1A01 71")
// Longer numbers (local part numbers) and the empty number are shown unchanged.
std::string PartNumberDisplay(std::string_view partNumber);

// A displayed D-code or part number turned back: every "-" removed, and the padding that the
// part-number form puts after characters 7-10 (a blank that is then the 11th character of a text
// of at most 13, and trailing blanks): "BK0A-10-1A01 71" -> "BK0A101A0171".
std::string FromDisplay(std::string_view shown);

// Quantity shown for quantity q and ratio r: q * r when r >= 0, else q / (-r) rounded up.
int ShownQuantity(int quantity, int ratio);

}  // namespace tarvo
