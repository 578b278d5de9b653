// Which classifier runs on x86-64: AVX-512 (with its byte instructions) or
// AVX2 when the processor reports it, else SSE2, which every x86-64 processor
// has. The word classifier is built and tested here too but never chosen,
// being the slowest.
#include <initializer_list>

#include "ScanKernel.h"

namespace varnel {

namespace {

bool ProcessorRuns(SimdLevel level) {
    __builtin_cpu_init();
    switch (level) {
        case SimdLevel::kAvx512:
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                   __builtin_cpu_supports("avx512vbmi2") && ProcessorRuns(SimdLevel::kAvx2);
        case SimdLevel::kAvx2:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                   __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
        default:
            return true;
    }
}

}  // namespace

SimdLevel BestSimdLevel() {
    for (SimdLevel level : {SimdLevel::kAvx512, SimdLevel::kAvx2})
        if (ProcessorRuns(level)) return level;
    return SimdLevel::kSse2;
}

bool SimdLevelRuns(SimdLevel level) { return ProcessorRuns(level); }

const ScanKernel& KernelFor(SimdLevel level) {
    switch (level) {
        case SimdLevel::kAvx512:
            return avx512::kKernel;
        case SimdLevel::kAvx2:
            return avx2::kKernel;
        case SimdLevel::kSse2:
            return sse2::kKernel;
        default:
            return word::kKernel;
    }
}

}  // namespace varnel
