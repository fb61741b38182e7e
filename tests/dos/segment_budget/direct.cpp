/*
 * Holds a 64-byte frame; volatile keeps the array from being optimized away.
 */
#include "parts.h"

int called_directly(int n) {
    volatile char block[64] = {};
    block[n & 63] = 1;
    return block[0];
}
