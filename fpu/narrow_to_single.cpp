/*
 * Narrows an extended to a single in nearest-even or toward-zero mode. Both entry points share
 * narrow_bits, which raises the source's flags, settles NaNs, infinities and zeros itself and
 * leaves the rest to round_pack_single.
 */
#include <cstdint>

#include "fpu/arithmetic.h"
#include "fpu/fpu_status.h"
#include "fpu/internal/coprocessor_choices.h"
#include "fpu/internal/unpack.h"
#include "fpu/single.h"

namespace {

std::uint32_t narrow_bits(extended x, rounding_mode mode) {
    const unsigned source_flags = single_store_flags(x);
    if (source_flags != 0) {
        fpu_raise(source_flags);
    }
    if (extended_is_nan(x)) {
        return nan_to_single(x);
    }
    const bool negative = extended_negative(x);
    if (extended_is_infinity(x)) {
        return (negative ? single_sign_bit : 0u) | single_infinity;
    }
    if (extended_is_zero(x)) {
        return negative ? single_sign_bit : 0u;
    }
    // The returns above guarantee that unpack_finite sees a finite, nonzero value.
    return round_pack_single(unpack_finite(x), mode);
}

} // namespace

single narrow_to_single(extended x) {
    return {narrow_bits(x, rounding_mode::nearest_even)};
}

single truncate_to_single(extended x) {
    return {narrow_bits(x, rounding_mode::toward_zero)};
}
