// What a design run takes of the analysed model: its units, its counts and
// its analysis type, as one value handed to the design engines.
#pragma once

#include <cstdint>

#include "core/model.h"

namespace korvel::core {

struct DesignedModel {
    std::int16_t AnalysisType = 0;  // 1 plane frame, 2 with same-displacement groups, 3 plane grid
    int LoadCaseCount = 0;
    int ElementCount = 0;
    std::int16_t InputUnits = 0;   // 0 engineering, 1 SI
    std::int16_t OutputUnits = 0;  // 0 engineering, 1 SI
    double UnitFactor = 9.80665;   // kN per t
    std::int16_t SmallForceUnit = 0;
};

inline DesignedModel DesignedModelOf(const AnalysisModelRec& model) {
    return {model.AnalysisType, model.LoadCaseCount, model.ElementCount, model.InputUnits,
            model.OutputUnits,  model.UnitFactor,    model.SmallForceUnit};
}

}  // namespace korvel::core
