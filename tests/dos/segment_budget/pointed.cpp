#include "parts.h"

// Deeper than anything else the good program calls, so that it alone sets
// the peak.
int reached_by_pointer(int n) {
    volatile char block[1024] = {};
    block[n & 1023] = 1;
    return block[0];
}
