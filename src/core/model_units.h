// What the listings, the drawings and the designs state of the model whose
// results they show, beside their numbers: its title, analysis type, counts
// and units, as one value taken from the model as read.
#pragma once

#include <cstdint>
#include <string>

#include "core/model.h"

namespace korvel::core {

struct ModelUnits {
    std::string Title;
    std::int16_t AnalysisType = 0;  // 1 plane frame, 2 with same-displacement groups, 3 plane grid
    int LoadCaseCount = 0;
    int ElementCount = 0;
    std::int16_t InputUnits = 0;   // 0 engineering, 1 SI
    std::int16_t OutputUnits = 0;  // 0 engineering, 1 SI
    double UnitFactor = 9.80665;   // kN per t
    std::int16_t SmallForceUnit = 0;

    bool operator==(const ModelUnits&) const = default;
};

inline ModelUnits ModelUnitsOf(const AnalysisModelRec& model)
{
    return {model.Title,       model.AnalysisType, model.LoadCaseCount, model.ElementCount,
            model.InputUnits,  model.OutputUnits,  model.UnitFactor,    model.SmallForceUnit};
}

}  // namespace korvel::core
