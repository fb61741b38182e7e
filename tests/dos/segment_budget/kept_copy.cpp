#include "tests/dos/segment_budget/parts.h"

// The copy the link keeps, being the first: more stack than the segment
// can spare.
int kept_elsewhere(int n) {
    volatile char block[60000] = {};
    block[n & 1023] = 1;
    return block[0];
}
