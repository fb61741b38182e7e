// Every single-precision bit pattern widened to extended and narrowed back,
// by rounding and by truncation: the same single, with no flag beyond those
// the widening owes (denormal for a denormal, invalid for a signaling NaN).

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "fpu/arithmetic.h"
#include "fpu/extended.h"
#include "fpu/fpu_status.h"
#include "sweep.h"
#include "tests/support/host_single.h"

namespace {

constexpr std::uint32_t quiet_bit = 0x00400000u;
// A single's 24 significant bits, moved up to bit 63, leave these clear.
constexpr std::uint64_t below_single_precision = (std::uint64_t{1} << 40) - 1;

struct expectation {
    std::uint32_t back;   // the single that comes back
    unsigned widen_flags; // what the widening raises
};

expectation expect(std::uint32_t bits) {
    const std::uint32_t biased = (bits >> 23) & 0xffu;
    const std::uint32_t fraction = bits & 0x007fffffu;
    if (biased == 0xffu && fraction != 0 && (fraction & quiet_bit) == 0) {
        // Widening quiets a signaling NaN and says so; the rest comes back.
        return {bits | quiet_bit, flag_invalid};
    }
    if (biased == 0 && fraction != 0) {
        return {bits, flag_denormal};
    }
    return {bits, 0};
}

// The widened value is the single itself, held canonically: a non-zero
// finite value as a normal extended with its integer bit set and nothing
// below single precision, so the double it names is exact.
bool widened_faithfully(single x, extended wide) {
    const float value = host_float(x);
    if (extended_negative(wide) != std::signbit(value)) {
        return false;
    }
    if (std::isnan(value)) {
        return extended_is_nan(wide) && (wide.significand & extended_quiet_bit) != 0;
    }
    if (std::isinf(value)) {
        return extended_is_infinity(wide);
    }
    if (value == 0.0f) {
        return extended_is_zero(wide);
    }
    const int biased = extended_biased_exponent(wide);
    if (biased == 0 || biased == extended_max_biased ||
        (wide.significand & extended_integer_bit) == 0 ||
        (wide.significand & below_single_precision) != 0) {
        return false;
    }
    const double magnitude =
        std::ldexp(static_cast<double>(wide.significand), biased - extended_bias - 63);
    return magnitude == std::fabs(static_cast<double>(value));
}

void check_patterns(std::uint64_t first, std::uint64_t end, sweep_tally* tallies) {
    fpu_set_traps(0, nullptr);
    for (std::uint64_t pattern = first; pattern < end; ++pattern) {
        const auto bits = static_cast<std::uint32_t>(pattern);
        const single value{bits};
        const expectation want = expect(bits);

        fpu_clear_flags();
        const extended wide = widen_single(value);
        const unsigned widen_flags = fpu_flags();
        fpu_clear_flags();
        const auto nearest = narrow_to_single(wide).bits;
        const unsigned nearest_flags = fpu_flags();
        fpu_clear_flags();
        const auto truncated = truncate_to_single(wide).bits;
        const unsigned truncated_flags = fpu_flags();

        ++tallies[0].checked;
        if (widen_flags == want.widen_flags && widened_faithfully(value, wide) &&
            nearest == want.back && nearest_flags == 0 && truncated == want.back &&
            truncated_flags == 0) {
            continue;
        }
        ++tallies[0].differ;
        if (sweep_should_describe_mismatch()) {
            (void)std::fprintf(stderr,
                               "0x%08x: widened to %04x:%016llx with flags 0x%x (expected 0x%x);"
                               " rounded back 0x%08x flags 0x%x, truncated back 0x%08x flags"
                               " 0x%x (expected 0x%08x, no flags)\n",
                               bits, wide.sign_exponent,
                               static_cast<unsigned long long>(wide.significand), widen_flags,
                               want.widen_flags, nearest, nearest_flags, truncated, truncated_flags,
                               want.back);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* const names[] = {"widen_and_narrow"};
    return run_sweep({"widen_and_narrow", 1, names, check_patterns}, argc, argv);
}
