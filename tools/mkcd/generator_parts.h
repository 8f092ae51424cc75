// The content that shows every rule of the illustration data (which part lines of a figure apply
// and every fact of a part line), added to the default content of every catalogue:
//   section 015010 "ENGINE MOUNTING", figure 00010: rows that apply and do not by
//     base code, option count, model-variation codes and dates; merged rows; a colour part
//     with several variants and date ranges; conversions and "#" parts; supersession chains of
//     types "A", "AN", "L", "I", "J" with a stop flag, ratios, a branch and a cycle; notes of
//     several lines; part kinds "G", "R", "2"; a part listed by its part-number callout only; a
//     "ZLOCAL" part; callouts of kinds 1, 2 and 3 that overlap; bulletins and memos;
//   section 016010 "WIRING HARNESS & CLIPS", figure 00010: 360 part lines (the largest figure).
// The part numbers, pictures and callouts are named after the catalogue number's first two
// characters (one car line), so that every catalogue of a line shares them.
#pragma once

#include "mkcd/cdbuilder.h"

#include <string>

namespace tarvo::cdbuilder {

// Adds the two sections to a catalogue whose vehicles and option sets exist already.
void AddPartsShowcase(Catalogue& c);
// Adds what the CDs and the supersession CD carry for them: part names, pictures with callouts,
// conversions, bulletin relations and documents, memos, supersession steps and prices.
void AddPartsShowcaseRoot(Model& model);
// The manifest's examples: for each rule a catalogue, a vehicle (or none) and a figure.
void AddFigureExamples(const Catalogue& c, const std::string& cdId, Manifest& manifest);

}  // namespace tarvo::cdbuilder
