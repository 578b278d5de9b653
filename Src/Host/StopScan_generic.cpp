// The search for stop characters on processors without the x86 vector
// instructions: one byte at a time at every level.
#include "StopScan.h"

namespace varnel_host {

FindStopsWordsFunction StopScanAt(varnel::SimdLevel) { return FindStopsWordsOneByOne; }

}  // namespace varnel_host
