#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "fpu/arithmetic.h"
#include "fpu/fpu_status.h"
#include "operand_generator.h"
#include "tests/support/fpu_fixture.h"
#include "tests/support/x87_reference.h"

#ifdef ZEMBRISK_HAVE_X87_REFERENCE

namespace {

constexpr int sample_count = 1'000'000;

class hardware_differential_test : public fpu_test {};

// The kinds of NaN operand pairs, so that the test can show it met each:
// one NaN against a number, both signaling, both quiet, one of each, and
// two of the same significand with different signs.
enum nan_pair : unsigned {
    nan_and_number = 1u << 0,
    both_signaling = 1u << 1,
    both_quiet = 1u << 2,
    quiet_and_signaling = 1u << 3,
    same_significand_other_sign = 1u << 4,
    every_nan_pair = (1u << 5) - 1,
};

bool is_quiet(extended x) {
    return (x.significand & extended_quiet_bit) != 0;
}

unsigned nan_pair_of(extended a, extended b) {
    if (extended_is_nan(a) != extended_is_nan(b)) {
        return nan_and_number;
    }
    if (!extended_is_nan(a)) {
        return 0;
    }
    unsigned pair = is_quiet(a) == is_quiet(b)
                        ? (is_quiet(a) ? unsigned{both_quiet} : unsigned{both_signaling})
                        : unsigned{quiet_and_signaling};
    if (a.significand == b.significand && extended_negative(a) != extended_negative(b)) {
        pair |= same_significand_other_sign;
    }
    return pair;
}

// Every eighth pair is one operand against itself, its sign flipped or its
// quiet bit: the pairs where the choice between two NaNs is closest.
extended partner(operand_generator& gen, extended a, int i) {
    switch (i % 32) {
    case 0:
        return a;
    case 8:
        return make_extended(!extended_negative(a), extended_biased_exponent(a), a.significand);
    case 16:
        return extended_is_nan(a) ? make_extended(extended_negative(a), extended_max_biased,
                                                  a.significand ^ extended_quiet_bit)
                                  : a;
    case 24:
        return gen.nan((gen.bits() & 1u) != 0);
    default:
        return gen.finite_or_special();
    }
}

// The flags of the unit and of the host that a comparison holds to: all of
// them on a processor, all but the denormal flag under qemu, which never
// raises it (denormal_operands_raise_the_denormal_flag shows the cases).
unsigned compared_flags(unsigned flags) {
    static const bool under_qemu = x87_under_qemu();
    return under_qemu ? flags & ~unsigned{flag_denormal} : flags;
}

TEST_F(hardware_differential_test, division_matches_the_coprocessor_bits_and_flags) {
    operand_generator gen;
    unsigned seen = 0;
    unsigned pairs_seen = 0;
    for (int i = 0; i < sample_count; ++i) {
        const extended a = gen.finite_or_special();
        const extended b = partner(gen, a, i);
        fpu_clear_flags();
        const extended ours = extended_divide(a, b);
        x87_clear_flags();
        const extended host = from_host(x87_divide(to_host(a), to_host(b)));
        const unsigned host_flags = x87_flags();
        ASSERT_EQ(ours, host) << std::hex << "a=" << a.sign_exponent << ':' << a.significand
                              << " b=" << b.sign_exponent << ':' << b.significand
                              << " ours=" << ours.sign_exponent << ':' << ours.significand
                              << " host=" << host.sign_exponent << ':' << host.significand;
        ASSERT_EQ(compared_flags(fpu_flags()), compared_flags(host_flags))
            << std::hex << "a=" << a.sign_exponent << ':' << a.significand
            << " b=" << b.sign_exponent << ':' << b.significand;
        seen |= host_flags;
        pairs_seen |= nan_pair_of(a, b);
    }
    // The sample must have reached every condition division can raise, and
    // every kind of NaN pair.
    EXPECT_EQ(seen, compared_flags(flag_invalid | flag_denormal | flag_zero_divide | flag_overflow |
                                   flag_underflow | flag_inexact));
    EXPECT_EQ(pairs_seen, unsigned{every_nan_pair});
}

// Operands near the single range, where narrowing overflows, underflows,
// rounds into denormals or is exact.
extended near_single_range(operand_generator& gen) {
    const bool negative = (gen.bits() & 1u) != 0;
    if (gen.bits() % 8 == 0) {
        return gen.finite_or_special();
    }
    const int exponent = -160 + static_cast<int>(gen.bits() % 300);
    std::uint64_t sig = gen.significand();
    if (gen.bits() % 4 == 0) { // exactly at or next to a single-precision tie
        sig = (sig & ~((std::uint64_t{1} << 40) - 1)) | (std::uint64_t{1} << 39);
        sig += (gen.bits() % 3) - 1;
        sig |= extended_integer_bit;
    }
    return make_extended(negative, static_cast<std::uint16_t>(exponent + extended_bias), sig);
}

// Just below the smallest normal single, rounding up to it or not: the
// cases that tell tininess after rounding from tininess before it.
constexpr extended narrowing_edges[] = {
    make_extended(false, extended_bias - 127, 0xffffff8000000000u),
    make_extended(true, extended_bias - 127, 0xffffff8000000001u),
    make_extended(false, extended_bias - 127, 0xffffff7fffffffffu),
    make_extended(false, extended_bias - 127, 0xffffffffffffffffu),
    make_extended(false, extended_bias + 127, 0xffffff8000000000u),
    make_extended(false, extended_bias + 127, 0xffffff7fffffffffu),
    make_extended(false, extended_bias - 150, 0x8000000000000000u),
    make_extended(false, extended_bias - 150, 0x8000000000000001u),
};

void check_narrowing(single (*ours_narrow)(extended), single (*host_narrow)(long double)) {
    operand_generator gen;
    constexpr int edge_count = static_cast<int>(std::size(narrowing_edges));
    for (int i = 0; i < sample_count; ++i) {
        const extended a = i < edge_count ? narrowing_edges[i] : near_single_range(gen);
        fpu_clear_flags();
        const single ours = ours_narrow(a);
        x87_clear_flags();
        const single host = host_narrow(to_host(a));
        const unsigned host_flags = x87_flags();
        ASSERT_EQ(ours.bits, host.bits)
            << std::hex << "a=" << a.sign_exponent << ':' << a.significand;
        ASSERT_EQ(fpu_flags(), host_flags)
            << std::hex << "a=" << a.sign_exponent << ':' << a.significand;
    }
}

TEST_F(hardware_differential_test, narrowing_to_nearest_matches_the_coprocessor) {
    check_narrowing(narrow_to_single, x87_narrow);
}

TEST_F(hardware_differential_test, narrowing_by_truncation_matches_the_coprocessor) {
    check_narrowing(truncate_to_single, x87_truncate);
}

TEST_F(hardware_differential_test, widening_matches_the_coprocessor) {
    operand_generator gen;
    for (int i = 0; i < sample_count; ++i) {
        auto bits = static_cast<std::uint32_t>(gen.bits());
        if (i % 4 == 0) { // denormals, zeros, infinities and NaNs
            bits &= (i % 8 == 0) ? 0x807fffffu : 0xffffffffu;
            bits |= (i % 16 == 0) ? 0x7f800000u : 0u;
        }
        fpu_clear_flags();
        const extended ours = widen_single(single{bits});
        x87_clear_flags();
        const extended host = from_host(x87_widen(single{bits}));
        ASSERT_EQ(ours, host) << std::hex << bits;
        ASSERT_EQ(compared_flags(fpu_flags()), compared_flags(x87_flags())) << std::hex << bits;
    }
}

// Denormal operands, where the processor and the unit raise the denormal
// flag and qemu's x87 does not: the first of the sampled cases that showed
// it under qemu-i386, and the smallest and largest denormals of each kind.
TEST_F(hardware_differential_test, denormal_operands_raise_the_denormal_flag) {
    if (x87_under_qemu()) {
        GTEST_SKIP() << "qemu's x87 raises no denormal flag for a denormal operand";
    }
    struct division {
        extended dividend;
        extended divisor;
    };
    constexpr division divisions[] = {
        {make_extended(true, 0x7fdb, 0x8000000022b3c5aau), make_extended(false, 0, 0x7fffffu)},
        {make_extended(false, 0, 1), make_extended(false, extended_bias, extended_integer_bit)},
        {make_extended(true, extended_bias, extended_integer_bit),
         make_extended(false, 0, ~std::uint64_t{0} >> 1)},
    };
    for (const division& d : divisions) {
        fpu_clear_flags();
        const extended ours = extended_divide(d.dividend, d.divisor);
        x87_clear_flags();
        const extended host = from_host(x87_divide(to_host(d.dividend), to_host(d.divisor)));
        EXPECT_EQ(ours, host) << std::hex << d.dividend.significand << " / "
                              << d.divisor.significand;
        EXPECT_EQ(fpu_flags(), x87_flags())
            << std::hex << d.dividend.significand << " / " << d.divisor.significand;
        EXPECT_NE(x87_flags() & flag_denormal, 0u);
    }
    for (const std::uint32_t bits : {0x00192131u, 0x00000001u, 0x807fffffu}) {
        fpu_clear_flags();
        const extended ours = widen_single(single{bits});
        x87_clear_flags();
        const extended host = from_host(x87_widen(single{bits}));
        EXPECT_EQ(ours, host) << std::hex << bits;
        EXPECT_EQ(fpu_flags(), x87_flags()) << std::hex << bits;
        EXPECT_EQ(x87_flags(), unsigned{flag_denormal}) << std::hex << bits;
    }
}

TEST_F(hardware_differential_test, comparison_orders_like_the_host) {
    operand_generator gen;
    for (int i = 0; i < sample_count; ++i) {
        const extended a = gen.finite_or_special();
        const extended b = (i % 8 == 0) ? make_extended(!extended_negative(a),
                                                        extended_biased_exponent(a), a.significand)
                                        : gen.finite_or_special();
        const long double ha = to_host(a);
        const long double hb = to_host(b);
        ASSERT_EQ(extended_greater(a, b), ha > hb);
        ASSERT_EQ(extended_less(a, b), ha < hb);
    }
}

} // namespace

#else

TEST(hardware_differential, needs_an_x87_host) {
    GTEST_SKIP() << "no 64-bit-significand long double";
}

#endif
