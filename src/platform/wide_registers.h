// Whether the processor has AVX: 256-bit registers and three-operand
// instructions (no fused multiply-add), for which the hot loops of the solve,
// the refinement and the solver program's factorisation are built a second
// time and taken where it has them.
#pragma once

namespace korvel {

bool ProcessorHasAvx();

}  // namespace korvel
