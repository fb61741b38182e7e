#include "parts.h"

// The constructor is the deeper of the two, so that it sets the peak.
counted::counted(int n) : count(n) {
    volatile char block[512] = {};
    block[n & 511] = 1;
    count = count + block[0];
}

counted::~counted() {
    volatile char block[64] = {};
    block[count & 63] = 1;
    count = block[0];
}
