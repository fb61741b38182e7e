#include "fpu/decimal_number.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Far beyond any value the extended range can reach (about 10^±4951), yet
// small enough that the point plus the written exponent cannot overflow.
constexpr std::int64_t point_limit = std::int64_t{1} << 62;
constexpr std::int64_t exponent_limit = 1'000'000'000'000'000; // 10^15

constexpr std::uint64_t all_zero_digits = 0x3030303030303030u;
constexpr std::uint64_t high_bits = 0x8080808080808080u;
constexpr std::uint64_t add_to_overflow_nine = 0x4646464646464646u;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::uint64_t load_word(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether all eight bytes of a word are '0'..'9', whatever the byte order:
// a byte below '0' sets its high bit when '0' is taken away, one above '9'
// when 0x46 is added, and anything that carries or borrows across bytes
// does so only after its own byte has already failed.
bool all_digits(std::uint64_t word) {
    return (((word - all_zero_digits) | (word + add_to_overflow_nine)) & high_bits) == 0;
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// Moves the point, clamped to the limit; both arguments lie within it.
std::int64_t saturating_move(std::int64_t point, std::int64_t by) {
    if (by > 0) {
        return point > point_limit - by ? point_limit : point + by;
    }
    return point < -point_limit - by ? -point_limit : point + by;
}

// A run of digits beyond what needs keeping: they only count, and at most
// one fact about them matters, whether any is not '0'.
struct skipped_run {
    const char* stop;
    std::uint64_t count;
    bool nonzero;
};

// Eight bytes at a time, four words per step so that the checks of
// neighbouring words overlap; the byte loop takes over at the first word
// that is not all digits.
skipped_run skip_digits(const char* begin, const char* end) {
    const char* p = begin;
    std::uint64_t differs = 0;
    while (end - p >= 32) {
        const std::uint64_t w0 = load_word(p);
        const std::uint64_t w1 = load_word(p + 8);
        const std::uint64_t w2 = load_word(p + 16);
        const std::uint64_t w3 = load_word(p + 24);
        const std::uint64_t bad =
            ((w0 - all_zero_digits) | (w0 + add_to_overflow_nine) | (w1 - all_zero_digits) |
             (w1 + add_to_overflow_nine) | (w2 - all_zero_digits) | (w2 + add_to_overflow_nine) |
             (w3 - all_zero_digits) | (w3 + add_to_overflow_nine)) &
            high_bits;
        if (bad != 0) {
            break;
        }
        differs |= (w0 ^ all_zero_digits) | (w1 ^ all_zero_digits) | (w2 ^ all_zero_digits) |
                   (w3 ^ all_zero_digits);
        p += 32;
    }
    while (end - p >= 8) {
        const std::uint64_t w = load_word(p);
        if (!all_digits(w)) {
            break;
        }
        differs |= w ^ all_zero_digits;
        p += 8;
    }
    while (p != end && is_digit(*p)) {
        differs |= static_cast<std::uint64_t>(*p != '0');
        ++p;
    }
    return {p, static_cast<std::uint64_t>(p - begin), differs != 0};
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

std::int64_t clamp_count(std::uint64_t count) {
    return count > static_cast<std::uint64_t>(point_limit) ? point_limit
                                                           : static_cast<std::int64_t>(count);
}

void count_seen(decimal_number& number, const char* begin, const char* end) {
    number.digits_seen =
        saturating_add(number.digits_seen, static_cast<std::uint64_t>(end - begin));
}

// Stores digits while there is room; returns where it stopped: at the first
// non-digit, at `end`, or with the buffer full.
const char* keep_digits(decimal_number& number, const char* begin, const char* end) {
    const char* p = begin;
    std::uint32_t count = number.digit_count;
    while (p != end && count < decimal_kept_digits && is_digit(*p)) {
        number.digits[count++] = static_cast<char>(*p - '0');
        ++p;
    }
    number.digit_count = count;
    return p;
}

} // namespace

void decimal_start(decimal_number& number, bool negative) {
    number.negative = negative;
    number.digit_count = 0;
    number.point = 0;
    number.dropped_nonzero = false;
    number.digits_seen = 0;
    number.written_exponent = 0;
    number.exponent_negative = false;
    number.exponent_digits_seen = 0;
}

const char* decimal_take_integer_digits(decimal_number& number, const char* begin,
                                        const char* end) {
    const char* p = begin;
    if (number.digit_count == 0) {
        // Leading zeros of the integer part change neither digits nor point.
        p = skip_zeros(p, end);
    }
    const char* kept_from = p;
    p = keep_digits(number, p, end);
    number.point = saturating_move(number.point, p - kept_from);
    if (number.digit_count == decimal_kept_digits) {
        const skipped_run run = skip_digits(p, end);
        number.point = saturating_move(number.point, clamp_count(run.count));
        number.dropped_nonzero = number.dropped_nonzero || run.nonzero;
        p = run.stop;
    }
    count_seen(number, begin, p);
    return p;
}

const char* decimal_take_fraction_digits(decimal_number& number, const char* begin,
                                         const char* end) {
    const char* p = begin;
    if (number.digit_count == 0) {
        // Zeros right after the point only scale the value.
        const char* zeros_end = skip_zeros(p, end);
        number.point =
            saturating_move(number.point, -clamp_count(static_cast<std::uint64_t>(zeros_end - p)));
        p = zeros_end;
    }
    p = keep_digits(number, p, end);
    if (number.digit_count == decimal_kept_digits) {
        const skipped_run run = skip_digits(p, end);
        number.dropped_nonzero = number.dropped_nonzero || run.nonzero;
        p = run.stop;
    }
    count_seen(number, begin, p);
    return p;
}

void decimal_set_exponent_negative(decimal_number& number, bool negative) {
    number.exponent_negative = negative;
}

const char* decimal_take_exponent_digits(decimal_number& number, const char* begin,
                                         const char* end) {
    const char* p = begin;
    std::int64_t value = number.written_exponent;
    while (p != end && is_digit(*p)) {
        if (value == 0) {
            p = skip_zeros(p, end);
            if (p == end || !is_digit(*p)) {
                break;
            }
        }
        if (value >= exponent_limit) {
            p = skip_digits(p, end).stop;
            break;
        }
        value = value * 10 + (*p - '0');
        if (value > exponent_limit) {
            value = exponent_limit;
        }
        ++p;
    }
    number.written_exponent = value;
    number.exponent_digits_seen =
        saturating_add(number.exponent_digits_seen, static_cast<std::uint64_t>(p - begin));
    return p;
}
