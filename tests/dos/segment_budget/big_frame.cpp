/*
 * Calls huge_frame directly and exits with what it returns.
 */
#include "tests/dos/segment_budget/parts.h"

int main() {
    return huge_frame(1);
}
