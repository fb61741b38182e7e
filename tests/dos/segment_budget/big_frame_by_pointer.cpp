/*
 * Calls huge_frame through a volatile pointer, so the compiler cannot assume the target.
 */
#include "tests/dos/segment_budget/parts.h"

int main() {
    int (*volatile call)(int) = huge_frame;
    return called_directly(1) + call(2);
}
