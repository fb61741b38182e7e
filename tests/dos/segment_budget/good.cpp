/*
 * Makes one call by name and one through a pointer.
 */
#include "tests/dos/segment_budget/parts.h"

int main() {
    // Volatile makes the compiler load the pointer, so the call stays indirect.
    int (*volatile call)(int) = reached_by_pointer;
    return called_directly(1) + call(2);
}
