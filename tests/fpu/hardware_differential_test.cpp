#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <iterator>

#include "fpu/arithmetic.h"
#include "fpu/fpu_status.h"
#include "operand_generator.h"
#include "tests/support/fpu_fixture.h"
#include "x87_reference.h"

#ifdef ZEMBRISK_HAVE_X87_REFERENCE

namespace {

constexpr int sample_count = 1'000'000;

// Where both operands are NaNs of equal significand the coprocessor's pick
// depends on register order, which C does not fix: only NaN-ness counts then.
bool same_result(extended ours, extended host) {
    if (extended_is_nan(ours) && extended_is_nan(host)) {
        return (ours.significand | extended_quiet_bit) == (host.significand | extended_quiet_bit);
    }
    return ours == host;
}

class hardware_differential_test : public fpu_test {};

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
    for (int i = 0; i < sample_count; ++i) {
        const extended a = gen.finite_or_special();
        const extended b = (i % 16 == 0) ? a : gen.finite_or_special();
        fpu_clear_flags();
        const extended ours = extended_divide(a, b);
        x87_clear_flags();
        const extended host = from_host(x87_divide(to_host(a), to_host(b)));
        const unsigned host_flags = x87_flags();
        if (extended_is_nan(a) && extended_is_nan(b) && (a.significand == b.significand)) {
            ASSERT_TRUE(extended_is_nan(ours));
            continue;
        }
        ASSERT_TRUE(same_result(ours, host))
            << std::hex << "a=" << a.sign_exponent << ':' << a.significand
            << " b=" << b.sign_exponent << ':' << b.significand << " ours=" << ours.sign_exponent
            << ':' << ours.significand << " host=" << host.sign_exponent << ':' << host.significand;
        ASSERT_EQ(compared_flags(fpu_flags()), compared_flags(host_flags))
            << std::hex << "a=" << a.sign_exponent << ':' << a.significand
            << " b=" << b.sign_exponent << ':' << b.significand;
        seen |= host_flags;
    }
    // The sample must have reached every condition division can raise.
    EXPECT_EQ(seen, compared_flags(flag_invalid | flag_denormal | flag_zero_divide | flag_overflow |
                                   flag_underflow | flag_inexact));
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

void check_narrowing(int rounding, single (*ours_narrow)(extended)) {
    operand_generator gen;
    const int saved = std::fegetround();
    constexpr int edge_count = static_cast<int>(std::size(narrowing_edges));
    for (int i = 0; i < sample_count; ++i) {
        const extended a = i < edge_count ? narrowing_edges[i] : near_single_range(gen);
        fpu_clear_flags();
        const single ours = ours_narrow(a);
        std::fesetround(rounding);
        x87_clear_flags();
        const single host = x87_narrow(to_host(a));
        const unsigned host_flags = x87_flags();
        std::fesetround(saved);
        ASSERT_EQ(ours.bits, host.bits)
            << std::hex << "a=" << a.sign_exponent << ':' << a.significand;
        ASSERT_EQ(fpu_flags(), host_flags)
            << std::hex << "a=" << a.sign_exponent << ':' << a.significand;
    }
}

TEST_F(hardware_differential_test, narrowing_to_nearest_matches_the_coprocessor) {
    check_narrowing(FE_TONEAREST, narrow_to_single);
}

TEST_F(hardware_differential_test, narrowing_by_truncation_matches_the_coprocessor) {
    check_narrowing(FE_TOWARDZERO, truncate_to_single);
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
