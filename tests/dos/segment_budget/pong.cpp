/*
 * Recurses with ping, n falling by one per call: pong(2) gives 3.
 */
#include "parts.h"

int ping(int n);

int pong(int n) {
    return n > 0 ? ping(n - 1) + 2 : 0;
}
