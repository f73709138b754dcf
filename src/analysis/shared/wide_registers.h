// Whether the processor has AVX: 256-bit registers and three-operand
// instructions (no fused multiply-add), for which the hot loops of the solve
// and the refinement are built a second time and taken where it has them.
#pragma once

namespace korvel::analysis {

bool ProcessorHasAvx();

}  // namespace korvel::analysis
