// The result block of one designed RC member in the listing DSNRC: the
// column or girder table, the shear lines with the hoops or stirrups, and the
// notes. Layout only: every number arrives computed in the record.
#pragma once

#include <string>
#include <vector>

#include "design/rc/rc_result.h"

namespace korvel::design::rc {

// Appends the member's block to the listing (CP932, CR LF) and closes it
// again. The record is read only, except ShearBarArea and ShearBarNominalSize,
// which the shear lines set from the hoop or stirrup size code (codes 1..3
// deformed bars, 4..6 high-strength shear bars, any other leaves both). The
// notes are the record's own: what the member cannot hold (its axial
// capacity, its main bars beyond two layers a face, a pw above 1.2 %) and a
// column's bar-count note. A listing that
// cannot be opened or written raises KorvelError 75; the file is closed on
// every path. The program hands it to the run (RunRcDesign) as its printer.
void PrintRcResult(const std::string& ListingPath, RcResultRec& record);

// The lines of the block (UTF-8, without line ends) with the same write-back
// as PrintRcResult.
std::vector<std::string> RcResultLines(RcResultRec& record);

}  // namespace korvel::design::rc
