#include "fpu/decimal_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t all_zero_digits = 0x3030303030303030u;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_exponent_marker(char c) {
    return c == 'e' || c == 'E';
}

std::uint64_t load_word(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Moves the point, clamped to the limit; both arguments lie within it.
std::int64_t saturating_move(std::int64_t point, std::int64_t by) {
    if (by > 0) {
        return point > decimal_point_limit - by ? decimal_point_limit : point + by;
    }
    return point < -decimal_point_limit - by ? -decimal_point_limit : point + by;
}

// A count of bytes as a move of the point, clamped to the limit.
std::int64_t clamp_count(std::ptrdiff_t count) {
    const auto wide = static_cast<std::uint64_t>(count);
    return wide > std::uint64_t{decimal_point_limit} ? decimal_point_limit
                                                     : static_cast<std::int64_t>(wide);
}

// A run of digits beyond what needs keeping: at most one fact about them
// matters, whether any is not '0' (or one before them was).
struct skipped_run {
    const char* stop;
    bool nonzero;
};

// A long reply spends nearly all its time here, so the digits are checked a
// block at a time with no branch inside the block. A byte exclusive-ored
// with '0' is 0..9 exactly when it is a digit, so the highest such value of
// a block says at once whether the block is all digits and whether one of
// them is not '0'. A maximum over a block of fixed size is a loop the
// compiler turns into vector instructions where the target has them; the
// four quarters taken side by side give each step independent work.
unsigned char higher(unsigned char a, unsigned char b) {
    return a < b ? b : a;
}

unsigned char digit_value(char c) {
    return static_cast<unsigned char>(static_cast<unsigned char>(c) ^ '0');
}

template <std::ptrdiff_t block_size> unsigned char highest_digit_value(const char* block) {
    static_assert(block_size % 4 == 0);
    constexpr std::ptrdiff_t quarter = block_size / 4;
    unsigned char highest = 0;
    for (std::ptrdiff_t i = 0; i < quarter; ++i) {
        const unsigned char a = digit_value(block[i]);
        const unsigned char b = digit_value(block[i + quarter]);
        const unsigned char c = digit_value(block[i + 2 * quarter]);
        const unsigned char d = digit_value(block[i + 3 * quarter]);
        highest = higher(highest, higher(higher(a, b), higher(c, d)));
    }
    return highest;
}

// Whole blocks of digits from `begin`, up to the first block that holds a
// byte that is not a digit or that would reach past `end`.
template <std::ptrdiff_t block_size>
const char* skip_digit_blocks(const char* begin, const char* end, bool& nonzero) {
    const char* p = begin;
    while (end - p >= block_size) {
        const unsigned char highest = highest_digit_value<block_size>(p);
        if (highest > 9) {
            break;
        }
        nonzero = nonzero || highest != 0;
        p += block_size;
    }
    return p;
}

// Large blocks for the bulk of a run, small ones so that what is left for
// the bytes one by one stays short.
constexpr std::ptrdiff_t large_block = 1024;
constexpr std::ptrdiff_t small_block = 64;

skipped_run skip_digits(const char* begin, const char* end, bool nonzero_before) {
    bool nonzero = nonzero_before;
    const char* p = skip_digit_blocks<large_block>(begin, end, nonzero);
    p = skip_digit_blocks<small_block>(p, end, nonzero);
    while (p != end && is_digit(*p)) {
        nonzero = nonzero || *p != '0';
        ++p;
    }
    return {p, nonzero};
}

// A run of '0' bytes, eight at a time.
const char* skip_zeros(const char* begin, const char* end) {
    const char* p = begin;
    while (end - p >= 8 && load_word(p) == all_zero_digits) {
        p += 8;
    }
    while (p != end && *p == '0') {
        ++p;
    }
    return p;
}

// Stores digits while there is room; returns where it stopped: at the first
// non-digit, at `end`, or with the kept digits full.
const char* keep_digits(decimal_reader& reader, const char* begin, const char* end) {
    const char* p = begin;
    std::uint32_t count = reader.digit_count;
    while (p != end && count < decimal_kept_digits && is_digit(*p)) {
        reader.digits[count++] = static_cast<char>(*p - '0');
        ++p;
    }
    reader.digit_count = count;
    return p;
}

// Digits past the kept ones: only whether one of them is not zero is
// noted. Returns where the run ends.
const char* drop_digits(decimal_reader& reader, const char* begin, const char* end) {
    const skipped_run run = skip_digits(begin, end, reader.dropped_nonzero);
    reader.dropped_nonzero = run.nonzero;
    return run.stop;
}

const char* take_integer_digits(decimal_reader& reader, const char* begin, const char* end) {
    const char* p = begin;
    if (reader.digit_count == 0) {
        // Leading zeros of the integer part change neither digits nor point.
        p = skip_zeros(p, end);
    }
    const char* kept_from = p;
    p = keep_digits(reader, p, end);
    reader.point = saturating_move(reader.point, p - kept_from);
    if (reader.digit_count == decimal_kept_digits) {
        const char* stop = drop_digits(reader, p, end);
        reader.point = saturating_move(reader.point, clamp_count(stop - p));
        p = stop;
    }
    reader.any_digit = reader.any_digit || p != begin;
    return p;
}

const char* take_fraction_digits(decimal_reader& reader, const char* begin, const char* end) {
    const char* p = begin;
    if (reader.digit_count == 0) {
        // Zeros right after the point only scale the value.
        const char* zeros_end = skip_zeros(p, end);
        reader.point = saturating_move(reader.point, -clamp_count(zeros_end - p));
        p = zeros_end;
    }
    p = keep_digits(reader, p, end);
    if (reader.digit_count == decimal_kept_digits) {
        p = drop_digits(reader, p, end);
    }
    reader.any_digit = reader.any_digit || p != begin;
    return p;
}

const char* take_exponent_digits(decimal_reader& reader, const char* begin, const char* end) {
    const char* p = begin;
    std::int64_t value = reader.written_exponent;
    while (p != end && is_digit(*p)) {
        if (value == 0) {
            p = skip_zeros(p, end);
            if (p == end || !is_digit(*p)) {
                break;
            }
        }
        if (value >= decimal_exponent_limit) {
            p = skip_digits(p, end, true).stop;
            break;
        }
        value = value * 10 + (*p - '0');
        if (value > decimal_exponent_limit) {
            value = decimal_exponent_limit;
        }
        ++p;
    }
    reader.written_exponent = value;
    return p;
}

// After the digits of the number itself: a point may follow the integer
// digits, and an exponent marker either kind once a digit has been read.
const char* take_after_digits(decimal_reader& reader, const char* p) {
    if (reader.step == decimal_step::integer_digits && *p == '.') {
        reader.step = decimal_step::fraction_digits;
        return p + 1;
    }
    if (reader.any_digit && is_exponent_marker(*p)) {
        reader.step = decimal_step::exponent_start;
        return p + 1;
    }
    reader.step = decimal_step::stopped;
    return p;
}

} // namespace

void decimal_start(decimal_reader& reader, bool negative) {
    reader.step = decimal_step::integer_digits;
    reader.negative = negative;
    reader.any_digit = false;
    reader.dropped_nonzero = false;
    reader.exponent_negative = false;
    reader.digit_count = 0;
    reader.point = 0;
    reader.written_exponent = 0;
}

const char* decimal_feed(decimal_reader& reader, const char* begin, const char* end) {
    const char* p = begin;
    while (p != end) {
        switch (reader.step) {
        case decimal_step::integer_digits:
            p = take_integer_digits(reader, p, end);
            break;
        case decimal_step::fraction_digits:
            p = take_fraction_digits(reader, p, end);
            break;
        case decimal_step::exponent_start:
            if (*p == '+' || *p == '-') {
                reader.exponent_negative = *p == '-';
                ++p;
            }
            reader.step = decimal_step::exponent_digits;
            continue;
        case decimal_step::exponent_digits:
            p = take_exponent_digits(reader, p, end);
            if (p != end) {
                reader.step = decimal_step::stopped;
            }
            return p;
        case decimal_step::stopped:
            return p;
        }
        if (p != end) {
            p = take_after_digits(reader, p);
        }
    }
    return p;
}

std::optional<extended> decimal_value(const decimal_reader& reader) {
    if (!reader.any_digit) {
        return std::nullopt;
    }
    if (reader.digit_count != 0 && reader.written_exponent > extended_max_decimal_exponent) {
        return reader.exponent_negative ? extended_zero(reader.negative)
                                        : extended_infinity(reader.negative);
    }
    return decimal_to_extended(reader);
}
