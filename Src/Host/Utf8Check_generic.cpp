// Processors without the x86 vector instructions check UTF-8 byte by byte.
#include "Utf8Check.h"

namespace varnel_host {

size_t Utf8CheckedPrefix(const char*, size_t) { return 0; }

}  // namespace varnel_host
