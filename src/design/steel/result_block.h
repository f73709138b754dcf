// The result block of a steel member at one check position in the design
// listing: the section and its length, the section properties, the
// allowable stresses, the fb derivation, the derivation of the governing
// check and its ratio with the verdict OK or NG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model_units.h"
#include "design/steel/derivation_texts.h"

namespace korvel::steel {

// Everything the block shows (section values in cm units, stresses in t/cm²,
// lengths in m).
struct SteelResultRec {
    std::int16_t ISS = 0, CHUU = 0, NN = 0, KWELD = 0;
    int Position = 1;
    std::int32_t NA = 0, NB = 0;  // mm
    double XC = 0, XD = 0;        // mm
    double A = 0, As = 0, Zx = 0, ix = 0, iy = 0;
    double APrime = 0, AsPrime = 0, ZxPrime = 0, Zf = 0, ZjFactor = 0, Zy = 0, Asy = 0;
    double ft = 0, fc = 0, WeldFactor = 1;
    double lambdaX = 0, lambdaY = 0;
    double fb = 0, Lb = 0, C = 0, iT = 0;
    int GoverningKind = 0;
    int GoverningCase = 1;
    double GoverningRatio = 0;
    std::string GoverningText;
    std::string GoverningFbText;
    const CaseTextStore* CaseTexts = nullptr;
    double ZL = 0;
    bool AllCasePrint = false;  // the conditions' AllCasePrint is -1
    core::ModelUnits Model;  // the output unit of the stresses
};

// The lines of the block (UTF-8, without line ends; texts with line breaks
// stay whole in one entry).
std::vector<std::string> SteelResultLines(const SteelResultRec& r);
// Appends the block to the listing.
void PrintSteelResult(const std::string& listingPath, const SteelResultRec& r);

}  // namespace korvel::steel
