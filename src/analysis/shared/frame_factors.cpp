// Frame magnification factors by X range.
#include "analysis/shared/frame_factors.h"

#include <algorithm>

namespace korvel::analysis {

// Scans the ranges in table order, so that the earlier row wins where ranges overlap, and a member
// reaching across two ranges gets 1 unless a single row holds both its ends.
double FrameFactor(const core::AnalysisModelRec& model, std::initializer_list<double> xs)
{
    for (int row = 1; row <= model.FrameFactorCount; ++row) {
        const core::FrameFactorRec& f = model.FrameFactors[row];
        // X1 and X2 may come in either order: 10 and 5 give a range from 4.99 to 10.01.
        const double low = std::min(f.X1, f.X2) - FrameFactorTolerance;
        const double high = std::max(f.X1, f.X2) + FrameFactorTolerance;
        const bool holdsAll = std::all_of(xs.begin(), xs.end(), [&](double x) { return low <= x && x <= high; });
        if (holdsAll) return f.Alpha;
    }
    return 1.0;
}

}  // namespace korvel::analysis
