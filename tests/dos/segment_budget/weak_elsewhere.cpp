#include "tests/dos/segment_budget/parts.h"

// The caller's own copy, which the link drops: a small frame.
int kept_elsewhere(int n) {
    volatile char block[16] = {};
    block[n & 15] = 1;
    return block[0];
}

int main() {
    return kept_elsewhere(1);
}
