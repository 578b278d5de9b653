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

void ReadWindow(SimdLevel level, bool bUtf8, bool bEnglish, const unsigned char* p, size_t nWords,
                WindowWords& window) {
    switch (level) {
        case SimdLevel::kAvx512:
            return avx512::ReadWindow(bUtf8, bEnglish, p, nWords, window);
        case SimdLevel::kAvx2:
            return avx2::ReadWindow(bUtf8, bEnglish, p, nWords, window);
        case SimdLevel::kSse2:
            return sse2::ReadWindow(bUtf8, bEnglish, p, nWords, window);
        default:
            return word::ReadWindow(bUtf8, bEnglish, p, nWords, window);
    }
}

size_t ListBitPositions(SimdLevel level, const uint64_t* anBits, size_t nWords, uint16_t* pOut) {
    switch (level) {
        case SimdLevel::kAvx512:
            return avx512::ListBitPositions(anBits, nWords, pOut);
        case SimdLevel::kAvx2:
            return avx2::ListBitPositions(anBits, nWords, pOut);
        case SimdLevel::kSse2:
            return sse2::ListBitPositions(anBits, nWords, pOut);
        default:
            return word::ListBitPositions(anBits, nWords, pOut);
    }
}

}  // namespace varnel
