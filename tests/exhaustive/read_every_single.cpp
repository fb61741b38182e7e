// The reply scanner and its narrowing rules at every place where reading a
// decimal into a single can go wrong: every positive finite single written
// exactly, the midpoint above each, and the midpoint nudged by a digit far
// below the 64th bit, by one in its last digit and by half a 64-bit unit.
// Each is a whole reply, read from memory by the program's own reading
// path, against the host: the C library's strtold (correctly rounded to 64
// bits), then the narrowing by magnitude on the x87 coprocessor. The
// value's bits, the flags that stop a run and where the reading stopped
// must all agree.

#include <cstdio>
#include <cstdlib>

#include "tests/support/x87_reference.h"

#if defined(ZEMBRISK_HAVE_X87_REFERENCE) && defined(__GLIBC__)

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "estimator/input_reader.h"
#include "estimator/reply_scanner.h"
#include "faults/fp_fault.h"
#include "fpu/fpu_status.h"
#include "single_decimals.h"
#include "sweep.h"
#include "tests/support/decimal_text.h"

namespace {

// The values are the positive finite patterns, 0 to 0x7f7fffff, and the
// infinity's, 0x7f800000, read as 2^128: the first value that the rules
// turn into an infinity, and those above it.
constexpr std::uint64_t values_read = 0x7f800001;

// The negative side costs the same as the positive one and takes the same
// paths but for the sign: a sample of it is read too, every kind of
// decimal of every 61st pattern (a prime, so that the sample meets every
// last bit of the significand).
constexpr std::uint64_t negative_stride = 61;
// So often the texts are checked against a second decimal writer.
constexpr std::uint64_t second_writer_stride = 4099;

constexpr std::size_t negative_tally = decimal_kind_count;
constexpr std::size_t writer_tally = decimal_kind_count + 1;
constexpr std::size_t tally_count = decimal_kind_count + 2;

const char* const tally_names[tally_count] = {
    "exact singles",
    "midpoints",
    "midpoints and a far digit",
    "midpoints one less in the last digit",
    "midpoints plus half a 64-bit unit",
    "midpoints less half a 64-bit unit",
    "midpoints plus half a 64-bit unit and a far digit",
    "the negative side (every 61st single, every kind)",
    "texts against a second writer (every 4099th single)",
};

std::uint64_t multiples_below(std::uint64_t stride, std::uint64_t end) {
    return (end + stride - 1) / stride;
}

std::uint64_t multiples_in(std::uint64_t stride, std::uint64_t first, std::uint64_t count) {
    return multiples_below(stride, first + count) - multiples_below(stride, first);
}

std::uint64_t checks_expected(std::size_t tally, std::uint64_t first, std::uint64_t count) {
    if (tally == negative_tally) {
        return multiples_in(negative_stride, first, count) * decimal_kind_count;
    }
    if (tally == writer_tally) {
        return multiples_in(second_writer_stride, first, count);
    }
    return count;
}

// The reply the reader is served: the whole of it in the first read.
const char* served_text = nullptr;
std::size_t served_length = 0;

std::size_t serve_reply(char* buffer, std::size_t capacity) {
    const std::size_t count = std::min(capacity, served_length);
    std::memcpy(buffer, served_text, count);
    served_text += count;
    served_length -= count;
    return count;
}

input_reader reader;

struct reading {
    bool converted;
    std::uint32_t bits;
    unsigned stopping;
    // The reading left the line end after the number, and only it, unread.
    bool stopped_at_line_end;
};

bool operator==(const reading& a, const reading& b) {
    return a.converted == b.converted && a.bits == b.bits && a.stopping == b.stopping &&
           a.stopped_at_line_end == b.stopped_at_line_end;
}

// `text` ends in a line end.
reading program_reads(const char* text, std::size_t length) {
    served_text = text;
    served_length = length;
    input_open(reader, serve_reply);
    fpu_clear_flags();
    const std::optional<single> value = scan_reply(reader);
    const unsigned stopping = fpu_flags() & stopping_flags;
    bool at_line_end = input_peek(reader) == '\n';
    if (at_line_end) {
        input_skip(reader);
        at_line_end = input_peek(reader) == -1;
    }
    return {value.has_value(), value ? value->bits : 0u, stopping, at_line_end};
}

reading host_reads(const char* text) {
    const x87_conversion converted = x87_strtold(text);
    x87_clear_flags();
    const single narrowed = x87_narrow_reply(converted.value);
    const unsigned flags = converted.flags | x87_flags();
    return {true, narrowed.bits, flags & stopping_flags, true};
}

// Appends to `line` (of `room` bytes, `used` taken) what one side read.
std::size_t describe_reading(char* line, std::size_t room, std::size_t used, const char* who,
                             const reading& r) {
    const int n =
        r.converted
            ? std::snprintf(line + used, room - used, " %s gives 0x%08x, stopping flags 0x%x%s;",
                            who, r.bits, r.stopping,
                            r.stopped_at_line_end ? "" : ", not stopping at the line end")
            : std::snprintf(line + used, room - used, " %s converts nothing;", who);
    return std::min(room - 1, used + static_cast<std::size_t>(std::max(n, 0)));
}

// One write, so that the workers' lines do not interleave.
void describe(std::size_t kind, std::uint32_t pattern, const char* text, const reading& ours,
              const reading& host) {
    const std::size_t length = std::strlen(text) - 1; // without the line end
    constexpr std::size_t shown = 60;
    char line[400];
    const int n =
        std::snprintf(line, sizeof line, "%s of 0x%08x, %.*s%s:", tally_names[kind], pattern,
                      static_cast<int>(std::min(length, shown)), text, length > shown ? "..." : "");
    std::size_t used = std::min(sizeof line - 1, static_cast<std::size_t>(std::max(n, 0)));
    used = describe_reading(line, sizeof line, used, "the program", ours);
    (void)describe_reading(line, sizeof line, used, "the x87", host);
    (void)std::fprintf(stderr, "%s\n", line);
}

// Reads `text` (with its line end) both ways; true when they agree.
bool agree(std::size_t kind, std::uint32_t pattern, const char* text, std::size_t length) {
    const reading ours = program_reads(text, length);
    const reading host = host_reads(text);
    if (ours == host) {
        return true;
    }
    if (sweep_should_describe_mismatch()) {
        describe(kind, pattern, text, ours, host);
    }
    return false;
}

// A positional decimal in the second writer's form: the digits without
// leading zeros, then "e-k" for k fraction digits.
std::string as_written_apart(const char* text) {
    std::string digits;
    std::size_t fraction = 0;
    bool after_point = false;
    for (const char* p = text; *p != '\0' && *p != '\n'; ++p) {
        if (*p == '.') {
            after_point = true;
            continue;
        }
        if (!digits.empty() || *p != '0') {
            digits += *p;
        }
        fraction += after_point ? 1 : 0;
    }
    if (digits.empty()) {
        digits.push_back('0');
    }
    if (fraction != 0) {
        digits.append("e-").append(std::to_string(fraction));
    }
    return digits;
}

struct bits_128 {
    std::uint64_t high;
    std::uint64_t low;
};

bits_128 shifted_left(std::uint64_t x, int shift) {
    if (shift >= 64) {
        return {x << (shift - 64), 0};
    }
    return {shift == 0 ? 0 : x >> (64 - shift), x << shift};
}

bits_128 plus_one(bits_128 x, bool down) {
    if (down) {
        return {x.high - (x.low == 0 ? 1u : 0u), x.low - 1};
    }
    return {x.high + (x.low == ~std::uint64_t{0} ? 1u : 0u), x.low + 1};
}

// The decimals of one pattern, as the sweep writes them, against the exact
// expansions that the decimal tests compute in another way; and the far
// digits must lie below the 64th bit, where the host's correctly rounded
// strtold does not see them. True when all is well.
bool written_right(const single_decimals& d, const char* const texts[]) {
    const std::uint32_t biased = d.pattern >> 23;
    const std::uint64_t significand = (d.pattern & 0x7fffffu) | (biased != 0 ? 0x800000u : 0u);
    const int scale = (biased != 0 ? static_cast<int>(biased) : 1) - 150;
    const std::uint64_t twice_plus_one = 2 * significand + 1;
    const int unit_scale = d.midpoint_exponent - 64;
    const bits_128 in_units = shifted_left(twice_plus_one, scale - 1 - unit_scale);
    const bits_128 above = plus_one(in_units, false);
    const bits_128 below = plus_one(in_units, true);
    const bool digits_right =
        as_written_apart(texts[kind_single]) == exact_decimal(0, significand, scale) &&
        as_written_apart(texts[kind_midpoint]) == exact_decimal(0, twice_plus_one, scale - 1) &&
        as_written_apart(texts[kind_above_midpoint]) ==
            exact_decimal(above.high, above.low, unit_scale) &&
        as_written_apart(texts[kind_below_midpoint]) ==
            exact_decimal(below.high, below.low, unit_scale);

    const long double midpoint = x87_strtold(texts[kind_midpoint]).value;
    const long double above_midpoint = x87_strtold(texts[kind_above_midpoint]).value;
    const x87_conversion far = x87_strtold(texts[kind_midpoint_far_digit]);
    const x87_conversion above_far = x87_strtold(texts[kind_above_midpoint_far_digit]);
    // Half a unit above the midpoint is a tie, which goes to the midpoint's
    // even significand; a far digit more goes up a unit.
    const bool far_right = far.value == midpoint && (far.flags & FE_INEXACT) != 0 &&
                           above_midpoint == midpoint && above_far.value > midpoint &&
                           std::nextafter(midpoint, INFINITY) == above_far.value;
    return digits_right && far_right;
}

void check_patterns(std::uint64_t first, std::uint64_t end, sweep_tally* tallies) {
    fpu_set_traps(0, nullptr);
    x87_use_extended_precision();
    // Room for a sign before each text.
    static char buffers[decimal_kind_count][decimal_text_room];
    single_decimals d{};
    decimals_start(d, static_cast<std::uint32_t>(first));
    for (std::uint64_t value = first; value < end; ++value) {
        if (value != first) {
            decimals_next(d);
        }
        const auto pattern = static_cast<std::uint32_t>(value);
        const bool negative_too = value % negative_stride == 0;
        const char* texts[decimal_kind_count];
        for (std::size_t kind = 0; kind < decimal_kind_count; ++kind) {
            char* text = buffers[kind] + 1;
            char* end_of_text = decimals_write(d, static_cast<decimal_kind>(kind), text);
            *end_of_text++ = '\n';
            *end_of_text = '\0';
            const auto length = static_cast<std::size_t>(end_of_text - text);
            texts[kind] = text;
            ++tallies[kind].checked;
            if (!agree(kind, pattern, text, length)) {
                ++tallies[kind].differ;
            }
            if (negative_too) {
                buffers[kind][0] = '-';
                ++tallies[negative_tally].checked;
                if (!agree(negative_tally, pattern, buffers[kind], length + 1)) {
                    ++tallies[negative_tally].differ;
                }
            }
        }
        if (value % second_writer_stride == 0) {
            ++tallies[writer_tally].checked;
            if (!written_right(d, texts)) {
                ++tallies[writer_tally].differ;
                if (sweep_should_describe_mismatch()) {
                    (void)std::fprintf(stderr, "the decimals of 0x%08x are written wrong\n",
                                       pattern);
                }
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return run_sweep(
        {"read_reply", tally_count, tally_names, check_patterns, values_read, checks_expected},
        argc, argv);
}

#else

// Skipped: only an x86 host has the coprocessor to compare with, and only
// glibc's strtold is known to round correctly.
int main() {
    (void)std::puts("read_reply: no x87 coprocessor and glibc strtold on this host, skipped");
    return 77;
}

#endif
