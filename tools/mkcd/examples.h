// The search examples of the manifest: inputs for each of the viewer's searches that find
// something in a catalogue of the default content, each with what it shows.
#pragma once

#include "mkcd/cdbuilder.h"

#include <string>

namespace tarvo::cdbuilder {

// Adds the examples for catalogue `c` (with its content) on the CD `cdId`.
void AddSearchExamples(const Catalogue& c, const std::string& cdId, Manifest& manifest);

}  // namespace tarvo::cdbuilder
