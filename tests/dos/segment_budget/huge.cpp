#include "parts.h"

// More stack than the segment can spare.
int huge_frame(int n) {
    volatile char block[60000] = {};
    block[n & 1023] = 1;
    return block[0];
}
