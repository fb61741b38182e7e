/*
 * Exits with the low byte that DOS hands back through asks_dos.
 */
#include "tests/dos/segment_budget/parts.h"

int main() {
    return asks_dos(1);
}
