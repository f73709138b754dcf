// The frame magnification factor of a node, an element or a spring: the one
// lookup that every solver path and the external-solver deck use.
#pragma once

#include <initializer_list>

#include "core/model.h"

namespace korvel::analysis {

// How far outside [min(X1, X2), max(X1, X2)] a point may lie and still belong
// to a frame-factor range, m.
constexpr double FrameFactorTolerance = 0.01;

// The Alpha of the first FrameFactors row (1..FrameFactorCount, table order)
// whose range holds every one of the X coordinates; 1 when no row does.
double FrameFactor(const core::AnalysisModelRec& model, std::initializer_list<double> xs);

}  // namespace korvel::analysis
