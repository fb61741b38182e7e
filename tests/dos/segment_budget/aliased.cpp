/*
 * Returns the count, 1 here, read before the destructor changes it.
 */
#include "tests/dos/segment_budget/parts.h"

int main() {
    counted const c(1);
    return c.count;
}
