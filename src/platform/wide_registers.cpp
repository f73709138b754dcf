// The processor's AVX, asked once.
#include "platform/wide_registers.h"

namespace korvel {

bool ProcessorHasAvx()
{
#if defined(__GNUC__) && defined(__x86_64__)
    static const bool avx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return avx;
#else
    return false;
#endif
}

}  // namespace korvel
