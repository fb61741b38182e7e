// Replies read one after another from the fuzz bytes, served to the reader
// in pieces of random size the way a pipe or a terminal hands them over.
// Each reply must stop exactly where the syntax says, leave the rest of the
// input unread and unchanged, and convert to the value the host works out.

#include <algorithm>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "estimator/duration.h"
#include "estimator/input_reader.h"
#include "estimator/reply_scanner.h"
#include "fpu/decimal_reader.h"
#include "fpu/fpu_status.h"
#include "fuzz/expected_reply.h"
#include "fuzz/fuzz_check.h"
#include "tests/support/dialogue.h"
#include "tests/support/fixed_point_oracle.h"
#include "tests/support/unread_rest.h"

namespace {

// Enough for every reply the input can hold; the last ones meet the end.
constexpr int replies_per_input = 4;

struct piece_source {
    std::string_view text;
    std::size_t served = 0;
    std::uint64_t random = 0;
    std::size_t calls_after_end = 0;
};

piece_source source;

// splitmix64: the piece sizes follow from the input alone, so a finding
// replays exactly.
std::uint64_t next_random(std::uint64_t& state) {
    state += 0x9e3779b97f4a7c15u;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

std::uint64_t hash_of(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const char c : text) {
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    return h;
}

// Mostly a few bytes, so that numbers, words and exponents split anywhere;
// now and then a large piece.
std::size_t read_piece(char* buffer, std::size_t capacity) {
    if (source.served == source.text.size()) {
        ++source.calls_after_end;
        return 0;
    }
    const std::uint64_t r = next_random(source.random);
    const std::size_t limit = (r & 7u) == 0 ? capacity : 16;
    const std::size_t wanted = 1 + static_cast<std::size_t>((r >> 3) % limit);
    const std::size_t count = std::min({wanted, capacity, source.text.size() - source.served});
    std::memcpy(buffer, source.text.data() + source.served, count);
    source.served += count;
    return count;
}

// How far the reader has got: what it was served, less what still waits in
// its block.
std::size_t position(const input_reader& input) {
    return source.served - static_cast<std::size_t>(input.end - input.next);
}

std::string shown(std::string_view text, std::size_t at) {
    return std::string(text.substr(at, 40));
}

void check_waiting_bytes(const input_reader& input, std::string_view text) {
    const std::size_t at = position(input);
    const auto waiting = static_cast<std::size_t>(input.end - input.next);
    FUZZ_CHECK(std::memcmp(input.next, text.data() + at, waiting) == 0,
               "the %zu bytes waiting at %zu are not the input's", waiting, at);
}

// The number's own conversion to extended, apart from the scanner and the
// narrowing, against the host's strtold.
void check_extended(const expected_reply& expected) {
    if (!expected.has_digits || !expected.host_known) {
        return;
    }
    static decimal_reader reader;
    decimal_start(reader, expected.negative);
    const std::string& integer = expected.integer;
    const std::string& fraction = expected.fraction;
    // The number rewritten in its plainest form, whole: the reply's own
    // text reaches the reader through the scanner above.
    const std::string text = integer + "." + fraction + "e" +
                             (expected.exponent_negative ? "-" : "") +
                             std::to_string(expected.exponent);
    const char* end = text.data() + text.size();
    FUZZ_CHECK(decimal_feed(reader, text.data(), end) == end, "the number was not all taken");
    fpu_clear_flags();
    const extended value = decimal_to_extended(reader);
    const bool overflowed = (fpu_flags() & flag_overflow) != 0;
    const extended& host = expected.host_value;
    FUZZ_CHECK(
        value == host,
        "extended %04x:%016" PRIx64 ", the host's %04x:%016" PRIx64 " for %s%.40s%s.%.40s%se%s%ld",
        unsigned{value.sign_exponent}, value.significand, unsigned{host.sign_exponent},
        host.significand, expected.negative ? "-" : "", integer.c_str(),
        integer.size() > 40 ? "..." : "", fraction.c_str(), fraction.size() > 40 ? "..." : "",
        expected.exponent_negative ? "-" : "", expected.exponent);
    FUZZ_CHECK(overflowed == extended_is_infinity(host), "overflow flag %d for an extended %04x",
               int{overflowed}, unsigned{host.sign_exponent});
}

void check_reply(input_reader& input, std::string_view text) {
    const std::size_t before = position(input);
    const expected_reply expected = expect_reply(text, before);
    fpu_clear_flags();
    const std::optional<single> got = scan_reply(input);
    const unsigned flags = fpu_flags();
    check_extended(expected);
    const std::size_t after = position(input);

    FUZZ_CHECK(after == expected.stop, "stopped at %zu, not %zu, reading from %zu: \"%s\"", after,
               expected.stop, before, shown(text, before).c_str());
    check_waiting_bytes(input, text);
    FUZZ_CHECK(got.has_value() == expected.converts, "converted %d, expected %d at %zu: \"%s\"",
               int{got.has_value()}, int{expected.converts}, before, shown(text, before).c_str());
    FUZZ_CHECK((flags & (flag_invalid | flag_zero_divide | flag_stack)) == 0,
               "flags %#x from a conversion at %zu", flags, before);
    if (!got) {
        return;
    }
    const std::uint32_t bits = got->bits;
    if (expected.known) {
        const bool overflowed = (flags & flag_overflow) != 0;
        FUZZ_CHECK(overflowed == expected.overflows, "overflow %d, expected %d at %zu: \"%s\"",
                   int{overflowed}, int{expected.overflows}, before, shown(text, before).c_str());
        FUZZ_CHECK(expected.overflows || bits == expected.bits,
                   "converted to %08" PRIx32 ", expected %08" PRIx32 " at %zu: \"%s\"", bits,
                   expected.bits, before, shown(text, before).c_str());
    }
    const std::string line(result_line_text(format_result_line({unit_seconds, *got})));
    const std::string wanted = dialogue::result(fixed_point_oracle::text(*got), unit_seconds);
    FUZZ_CHECK(line == wanted, "line \"%s\" for %08" PRIx32 ", expected \"%s\"", line.c_str(), bits,
               wanted.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reader's block is too large for every stack a sanitizer gives.
    static const auto input = std::make_unique<input_reader>();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    source = piece_source{text, 0, hash_of(text), 0};
    // No traps: an overflow only sets its flag, and reading goes on.
    fpu_set_traps(0, nullptr);
    input_open(*input, read_piece);

    for (int i = 0; i < replies_per_input; ++i) {
        check_reply(*input, text);
    }
    const std::size_t at = position(*input);
    FUZZ_CHECK(drain(*input) == text.substr(at), "what was left unread from %zu differs", at);
    FUZZ_CHECK(source.calls_after_end <= 1, "the source was asked %zu times after its end",
               source.calls_after_end);
    return 0;
}
