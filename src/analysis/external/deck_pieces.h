// The cutting of members into deck pieces: a node at every member's
// mid-point, rigid-zone pieces of the rigid material, and pinned rigid links
// between the nodes of same-displacement groups.
#pragma once

#include "analysis/external/deck_tables.h"
#include "core/model.h"

namespace korvel::analysis {

// The first rigid-zone card of the member's rigid-zone type: 1 with its
// ratios, or 0 leaving lambdaI and lambdaJ untouched.
int GetRigidZoneRatios(int position, const core::AnalysisModelRec& model, double& lambdaI, double& lambdaJ);

// The rigid-zone cuts of the member at a position: each end's rigid zone
// becomes a piece (or pieces) of the rigid material and section, cut at the
// zone's inner end; the deck's nodes and pieces grow with those made.
void InsertRigidZoneElements(int position, const core::AnalysisModelRec& model, double lambdaI, double lambdaJ,
                             DeckTables& deck);

// The three steps in order, once per deck, on the deck's nodes and elements
// as the deck writer built them: mid-points, rigid zones, and for a plane
// frame with same-displacement groups the links. For the links the fixed X
// restraints of group nodes are freed in the model, except at each group's
// first node fixed in X, which holds the group (its other restraint codes
// stay); the freed nodes are listed in the deck's DeckFreedGroupNodes.
void CutMemberPieces(core::AnalysisModelRec& model, DeckTables& deck);

}  // namespace korvel::analysis
