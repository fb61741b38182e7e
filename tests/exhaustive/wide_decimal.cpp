/*
 * Does exact arithmetic on non-negative integers held as base-10^9 limbs and writes them as
 * decimal text. Values are built from a small integer or a power, then multiplied, added to or
 * subtracted from in place. Between operations each limb stays below 10^9 and the top limb in use
 * is not zero, which the size comparison in wide_subtract and the leading digits in wide_write
 * depend on. Because a limb is exactly nine decimal digits, writing needs no long division. A
 * result that does not fit, or would be negative, aborts the process.
 */
#include "wide_decimal.h"

#include <cstdlib>
#include <cstring>

namespace {

// Drops zero limbs from the top, down to size 0 for zero. One left in place would be printed as
// leading zeros.
void trim(wide_decimal& x) {
    while (x.size > 0 && x.limbs[x.size - 1] == 0) {
        --x.size;
    }
}

// A carry out of the top limb would need more room than the decimals
// written here ever take: stop rather than write a wrong one.
void grow(wide_decimal& x, std::uint32_t limb) {
    if (x.size == wide_decimal::capacity) {
        std::abort();
    }
    x.limbs[x.size++] = limb;
}

// Exactly nine digits, leading zeros included.
void write_nine(char* out, std::uint32_t limb) {
    for (int i = 8; i >= 0; --i) {
        out[i] = static_cast<char>('0' + limb % 10);
        limb /= 10;
    }
}

int digits_of(std::uint32_t limb) {
    int count = 1;
    while (limb >= 10) {
        limb /= 10;
        ++count;
    }
    return count;
}

} // namespace

wide_decimal wide_from(std::uint32_t value) {
    wide_decimal x{};
    x.size = 0;
    // A 32-bit value takes at most two limbs: 4,294,967,295 becomes 294,967,295 and 4. Zero takes
    // none.
    while (value != 0) {
        grow(x, value % wide_decimal_base);
        value /= wide_decimal_base;
    }
    return x;
}

wide_decimal wide_power(std::uint32_t base, int exponent) {
    wide_decimal x = wide_from(1);
    for (; exponent > 0; --exponent) {
        wide_multiply(x, base);
    }
    return x;
}

void wide_multiply(wide_decimal& x, std::uint32_t factor) {
    // With a limb below 10^9 and a 32-bit factor, the carry never exceeds the factor, so product
    // plus carry fits in 64 bits.
    std::uint64_t carry = 0;
    for (int i = 0; i < x.size; ++i) {
        const std::uint64_t product = std::uint64_t{x.limbs[i]} * factor + carry;
        x.limbs[i] = static_cast<std::uint32_t>(product % wide_decimal_base);
        carry = product / wide_decimal_base;
    }
    // A loop, because the last carry can itself reach 10^9 and then needs two limbs.
    while (carry != 0) {
        grow(x, static_cast<std::uint32_t>(carry % wide_decimal_base));
        carry /= wide_decimal_base;
    }
    // Matters for a factor of zero, which leaves every limb zero.
    trim(x);
}

void wide_shift_decimal(wide_decimal& x, int digits) {
    // Nine places at a time move the number up one whole limb; the rest go singly. A shift of 20
    // takes two steps of 10^9 and two of 10. A count of zero or less changes nothing.
    for (; digits >= 9; digits -= 9) {
        wide_multiply(x, wide_decimal_base);
    }
    for (; digits > 0; --digits) {
        wide_multiply(x, 10);
    }
}

void wide_add(wide_decimal& x, const wide_decimal& addend) {
    while (x.size < addend.size) {
        x.limbs[x.size++] = 0;
    }
    std::uint32_t carry = 0;
    int i = 0;
    for (; i < addend.size; ++i) {
        // At most 1,999,999,999, which fits in 32 bits.
        std::uint32_t sum = x.limbs[i] + addend.limbs[i] + carry;
        carry = sum >= wide_decimal_base ? 1u : 0u;
        x.limbs[i] = sum - carry * wide_decimal_base;
    }
    // Carries on past the addend's top limb only while limbs of 999,999,999 roll over to zero.
    for (; carry != 0 && i < x.size; ++i) {
        const std::uint32_t sum = x.limbs[i] + 1;
        carry = sum == wide_decimal_base ? 1u : 0u;
        x.limbs[i] = sum - carry * wide_decimal_base;
    }
    if (carry != 0) {
        grow(x, 1);
    }
}

void wide_subtract(wide_decimal& x, const wide_decimal& subtrahend) {
    // More limbs means a larger number, as top limbs are not zero. A larger subtrahend of equal
    // size shows up as a borrow left at the end.
    if (subtrahend.size > x.size) {
        std::abort();
    }
    std::uint32_t borrow = 0;
    int i = 0;
    for (; i < subtrahend.size; ++i) {
        const std::uint32_t taken = subtrahend.limbs[i] + borrow;
        borrow = x.limbs[i] < taken ? 1u : 0u;
        // The base is added before the subtraction so the unsigned value cannot go below zero: 3 -
        // 5 gives 999,999,998 and a borrow.
        x.limbs[i] = x.limbs[i] + borrow * wide_decimal_base - taken;
    }
    for (; borrow != 0 && i < x.size; ++i) {
        borrow = x.limbs[i] == 0 ? 1u : 0u;
        x.limbs[i] = x.limbs[i] + borrow * wide_decimal_base - 1;
    }
    if (borrow != 0) {
        std::abort();
    }
    // 10^9 - 1 leaves 999,999,999 under a zero top limb, which has to go.
    trim(x);
}

char* wide_write(char* out, const wide_decimal& x, int fraction_digits) {
    // Every digit first, then the point put in.
    char digits[9 * wide_decimal::capacity];
    int count = 0;
    if (x.size == 0) {
        digits[count++] = '0';
    } else {
        const std::uint32_t top = x.limbs[x.size - 1];
        const int top_digits = digits_of(top);
        char nine[9];
        write_nine(nine, top);
        // Only the top limb loses its leading zeros; lower limbs keep all nine digits. Limbs 12
        // and 5, top first, give "12000000005".
        std::memcpy(digits, nine + 9 - top_digits, static_cast<std::size_t>(top_digits));
        count = top_digits;
        for (int i = x.size - 2; i >= 0; --i) {
            write_nine(digits + count, x.limbs[i]);
            count += 9;
        }
    }
    if (fraction_digits <= 0) {
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        return out + count;
    }
    // No digit falls before the point, so a zero is written there and the gap is filled: digits
    // 125 with 5 fraction digits need 2 zeros, giving "0.00125".
    if (count <= fraction_digits) {
        *out++ = '0';
        *out++ = '.';
        const int zeros = fraction_digits - count;
        std::memset(out, '0', static_cast<std::size_t>(zeros));
        out += zeros;
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        return out + count;
    }
    const int integer_digits = count - fraction_digits;
    std::memcpy(out, digits, static_cast<std::size_t>(integer_digits));
    out += integer_digits;
    *out++ = '.';
    // Trailing zeros are kept: 1500 with 3 fraction digits is "1.500". No terminating zero is
    // added.
    std::memcpy(out, digits + integer_digits, static_cast<std::size_t>(fraction_digits));
    return out + fraction_digits;
}
