/*
 * Hands out input from one block, which input_open marks as empty and input_available refills from
 * the source once its last byte is taken.
 */
#include "estimator/input_reader.h"

void input_open(input_reader& input, input_source source) {
    input.source = source;
    input.next = input.block;
    input.end = input.block;
    input.ended = false;
}

bool input_available(input_reader& input) {
    if (input.next != input.end) {
        return true;
    }
    if (input.ended) {
        return false;
    }
    const std::size_t got = input.source(input.block, sizeof input.block);
    input.next = input.block;
    input.end = input.block + got;
    // Remembered, so the source isn't asked again after a read of 0 bytes.
    input.ended = got == 0;
    return got != 0;
}
