/*
 * Prepares the window layer's model: a model is copied into CurrentModel, its arrays are enlarged
 * to their capacities, and the number lookups are reset last.
 */
#include "core/model.h"

#include "core/lookups.h"

namespace korvel::core {

namespace {
template <typename Rec>
void EnlargeArray(std::vector<Rec>& array, int upper)
{
    // One more than upper, for the unused entry 0; never shrinks.
    if (static_cast<int>(array.size()) < upper + 1) array.resize(upper + 1);
}
}  // namespace

void EnlargeToCapacity(AnalysisModelRec& model)
{
    EnlargeArray(model.Nodes, NodeCapacity);
    EnlargeArray(model.Elements, ElementCapacity);
    EnlargeArray(model.Sections, ItemCapacity);
    EnlargeArray(model.NodalLoads, ItemCapacity);
    EnlargeArray(model.MemberLoads, ItemCapacity);
    EnlargeArray(model.CmqLoads, ItemCapacity);
    EnlargeArray(model.TempLoads, ItemCapacity);
    EnlargeArray(model.RigidZones, ItemCapacity);
    EnlargeArray(model.Springs, ItemCapacity);
    EnlargeArray(model.ForcedDisps, ItemCapacity);
    EnlargeArray(model.SameDispGroups, ItemCapacity);
    EnlargeArray(model.FrameFactors, ItemCapacity);
}

void MakeCurrentModel(const AnalysisModelRec& model)
{
    CurrentModel = model;
    EnlargeToCapacity(CurrentModel);
    // The copy can reuse the old storage at the same length, which the indexes would take for an
    // unchanged array.
    InvalidateLookupIndexes();
}

}  // namespace korvel::core
