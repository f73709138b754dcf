// Index lookups: the 1-based position of a node, element, rigid-zone type or
// section number in the array that holds it (the view records searched for
// nodes and elements, the model's tables for rigid zones and sections).
#pragma once

namespace korvel::core {

struct ViewRecords;
struct AnalysisModelRec;

// Position of the first entry of the records' Nodes / Elements (1 to the
// array's upper bound, past the count too) whose number equals `number`; 0
// when none does.
int FindNodeIndex(const ViewRecords& records, int number);
int FindElementIndex(const ViewRecords& records, int number);

// Position of the first entry of the model's RigidZones (1 to RigidZoneCount)
// or Sections (1 to SectionCount) with the number; 0 when none.
int FindRigidZoneIndex(const AnalysisModelRec& model, int number);
int FindSectionIndex(const AnalysisModelRec& model, int number);

// The lookups keep a number index per kind of array, rebuilt when the array
// searched (its storage) or its length changes and checked on every hit; a
// number the index does not hold is sought by one pass over the array. Code that renumbers entries in
// place calls this so that a duplicate number still gives its first position.
void InvalidateLookupIndexes();

}  // namespace korvel::core
