// Without the x86 streaming stores: the ordinary copy.
#include <cstring>

#include "CopyPastCaches.h"

namespace varnel {

void CopyPastCaches(char* pDest, const char* pSrc, size_t nBytes) { memcpy(pDest, pSrc, nBytes); }

size_t CopyUpToNul(char* pDest, const char* pSrc, size_t nBytes, bool) {
    const void* pNul = memchr(pSrc, 0, nBytes);
    if (pNul) nBytes = static_cast<size_t>(static_cast<const char*>(pNul) - pSrc) + 1;
    memcpy(pDest, pSrc, nBytes);
    return nBytes;
}

}  // namespace varnel
