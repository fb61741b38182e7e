/*
 * Arithmetic on unsigned whole numbers held in a fixed array of 32-bit limbs, least significant
 * first. The count of used limbs leaves out leading zeros, so zero has none; operations that can
 * leave a zero on top end by trimming it. The comparison, the zero test and the bit length depend
 * on that form.
 */
#include "fpu/internal/big_integer.h"

#include <bit>
#include <cstdint>

namespace {

// The largest power of five that fits in a limb.
constexpr std::uint32_t five_to_13 = 1220703125u;

void trim(big_integer& x) {
    while (x.used > 0 && x.limbs[x.used - 1] == 0) {
        --x.used;
    }
}

// Positions outside the number read as zero, so the shifts and bit reads need no edge cases.
std::uint32_t limb_or_zero(const big_integer& x, std::int64_t index) {
    if (index < 0 || index >= std::int64_t{x.used}) {
        return 0;
    }
    return x.limbs[static_cast<std::size_t>(index)];
}

} // namespace

void big_set(big_integer& x, std::uint64_t value) {
    x.limbs[0] = static_cast<std::uint32_t>(value);
    x.limbs[1] = static_cast<std::uint32_t>(value >> 32);
    x.used = 2;
    trim(x);
}

bool big_is_zero(const big_integer& x) {
    return x.used == 0;
}

// The largest product plus carry still fits in 64 bits. With x zero the loop is skipped and the
// addend becomes the first limb.
void big_multiply_add(big_integer& x, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t i = 0; i < x.used; ++i) {
        const std::uint64_t product = std::uint64_t{x.limbs[i]} * factor + carry;
        x.limbs[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0 && x.used < big_integer_limbs) {
        x.limbs[x.used++] = static_cast<std::uint32_t>(carry);
    }
    trim(x);
}

// Thirteen powers go in per pass: for 30, two passes use up 26 and the remaining four make one
// factor of 625.
void big_multiply_power_of_five(big_integer& x, std::uint32_t exponent) {
    for (; exponent >= 13; exponent -= 13) {
        big_multiply_add(x, five_to_13, 0);
    }
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) {
        rest *= 5;
    }
    if (rest != 1) {
        big_multiply_add(x, rest, 0);
    }
}

void big_shift_left(big_integer& x, std::uint32_t count) {
    if (x.used == 0 || count == 0) {
        return;
    }
    const std::uint32_t limb_shift = count / 32;
    const std::uint32_t bit_shift = count % 32;
    // One limb extra for bits pushed out of the old top; trim removes it if none were.
    std::uint64_t wanted = std::uint64_t{x.used} + limb_shift + 1;
    if (wanted > big_integer_limbs) {
        wanted = big_integer_limbs;
    }
    const auto new_used = static_cast<std::uint32_t>(wanted);
    // From the top down, so that every limb is read before it is overwritten.
    for (std::uint32_t i = new_used; i-- > 0;) {
        const std::int64_t source = std::int64_t{i} - limb_shift;
        const std::uint32_t upper = limb_or_zero(x, source);
        const std::uint32_t lower = limb_or_zero(x, source - 1);
        // Shifting a 32-bit limb by 32 is undefined, so whole-limb shifts take the upper limb as
        // it is.
        x.limbs[i] = bit_shift == 0 ? upper : (upper << bit_shift) | (lower >> (32 - bit_shift));
    }
    x.used = new_used;
    trim(x);
}

// Rounds down: the bits shifted out are lost, and big_any_bit_below can tell beforehand whether
// any was set. Working upward is safe in place, as each source limb lies at or above its target.
void big_shift_right(big_integer& x, std::uint32_t count) {
    const std::uint32_t limb_shift = count / 32;
    const std::uint32_t bit_shift = count % 32;
    if (limb_shift >= x.used) {
        x.used = 0;
        return;
    }
    const std::uint32_t new_used = x.used - limb_shift;
    std::uint32_t* limbs = x.limbs;
    if (bit_shift == 0) {
        for (std::uint32_t i = 0; i < new_used; ++i) {
            limbs[i] = limbs[i + limb_shift];
        }
    } else {
        for (std::uint32_t i = 0; i + 1 < new_used; ++i) {
            limbs[i] = (limbs[i + limb_shift] >> bit_shift) |
                       (limbs[i + limb_shift + 1] << (32 - bit_shift));
        }
        limbs[new_used - 1] = limbs[x.used - 1] >> bit_shift;
    }
    x.used = new_used;
    trim(x);
}

// A longer number is larger because its top limb is not zero.
int big_compare(const big_integer& a, const big_integer& b) {
    if (a.used != b.used) {
        return a.used < b.used ? -1 : 1;
    }
    for (std::uint32_t i = a.used; i-- > 0;) {
        if (a.limbs[i] != b.limbs[i]) {
            return a.limbs[i] < b.limbs[i] ? -1 : 1;
        }
    }
    return 0;
}

// Needs a >= b, since a final borrow has nowhere to go.
void big_subtract(big_integer& a, const big_integer& b) {
    std::uint64_t borrow = 0;
    std::uint32_t i = 0;
    for (; i < b.used; ++i) {
        const std::uint64_t difference = std::uint64_t{a.limbs[i]} - b.limbs[i] - borrow;
        a.limbs[i] = static_cast<std::uint32_t>(difference);
        // A negative difference wraps round and sets bit 63; otherwise it is below 2^32.
        borrow = difference >> 63;
    }
    for (; borrow != 0 && i < a.used; ++i) {
        borrow = a.limbs[i] == 0 ? 1u : 0u;
        --a.limbs[i];
    }
    trim(a);
}

// For 2^32 there are two limbs and the top one, 1, has 31 leading zeros: 64 - 31 = 33 bits.
std::uint32_t big_bit_length(const big_integer& x) {
    if (x.used == 0) {
        return 0;
    }
    const std::uint32_t top = x.limbs[x.used - 1];
    return 32 * x.used - static_cast<std::uint32_t>(std::countl_zero(top));
}

// Returns the 64 bits from position `low` up. With low = -5 the limb is -1 and the bit 27, which
// gives the number's lowest bits moved up by 5.
std::uint64_t big_bits_at(const big_integer& x, std::int64_t low) {
    // Floor division, so that negative positions land on the right limb.
    const std::int64_t limb = low >= 0 ? low / 32 : -((-low + 31) / 32);
    const auto bit = static_cast<std::uint32_t>(low - limb * 32);
    const std::uint64_t word =
        std::uint64_t{limb_or_zero(x, limb)} | (std::uint64_t{limb_or_zero(x, limb + 1)} << 32);
    if (bit == 0) {
        return word;
    }
    // Off a limb boundary, 64 bits reach into a third limb.
    return (word >> bit) | (std::uint64_t{limb_or_zero(x, limb + 2)} << (64 - bit));
}

// For position 70, limbs 0 and 1 are tested whole, then the low 6 bits of limb 2.
bool big_any_bit_below(const big_integer& x, std::int64_t position) {
    if (position <= 0) {
        return false;
    }
    const std::int64_t whole = position / 32;
    const std::int64_t scan = whole < std::int64_t{x.used} ? whole : std::int64_t{x.used};
    for (std::int64_t i = 0; i < scan; ++i) {
        if (x.limbs[static_cast<std::size_t>(i)] != 0) {
            return true;
        }
    }
    const auto bit = static_cast<std::uint32_t>(position % 32);
    return bit != 0 && (limb_or_zero(x, whole) & ((std::uint32_t{1} << bit) - 1)) != 0;
}
