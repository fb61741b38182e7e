/*
 * Times turning decimal text into a single, by feeding the text to a reader and narrowing the
 * value it yields. Short replies run in rotation and one by one; the very long ones also report
 * throughput and growth of peak memory. Each benchmark allocates its reader before the loop and
 * reuses it in every iteration, so that allocation stays out of the timing.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "estimator/reply_narrowing.h"
#include "fpu/decimal_reader.h"
#include "fpu/fpu_status.h"
#include "tests/support/decimal_reading.h"

namespace {

// What the reply scanner does with a number that sits whole in its buffer.
single convert(decimal_reader& reader, std::string_view text) {
    feed_decimal(reader, text);
    return reply_to_single(decimal_value(reader).value_or(extended_zero(false)));
}

// The process's peak resident size so far, in kB.
double peak_resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // Skips the six characters of the label; stod passes over the blanks and stops at the
            // unit.
            return std::stod(line.substr(6));
        }
    }
    // Without that line, as where there is no /proc, both readings and the growth come out as 0.
    return 0;
}

void short_replies(benchmark::State& state) {
    const std::string_view replies[] = {"900", "12", "0.25", "1e6"};
    auto reader = std::make_unique<decimal_reader>();
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask fits the four replies: i = 4 gives index 0 again.
        benchmark::DoNotOptimize(convert(*reader, replies[i++ & 3u]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(short_replies);

void one_reply(benchmark::State& state, std::string_view reply) {
    auto reader = std::make_unique<decimal_reader>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(*reader, reply));
    }
}
BENCHMARK_CAPTURE(one_reply, integer, std::string_view("900"));
BENCHMARK_CAPTURE(one_reply, fraction, std::string_view("0.25"));
BENCHMARK_CAPTURE(one_reply, exponent, std::string_view("1e6"));
BENCHMARK_CAPTURE(one_reply, twenty_digits, std::string_view("3.1415926535897932385"));
BENCHMARK_CAPTURE(one_reply, far_exponent, std::string_view("6.02214076e-4000"));

// A reply of a hundred million digits from memory: nearly all of them are
// past the kept ones, so this is the scan's own speed.
void long_reply(benchmark::State& state, bool fraction) {
    constexpr std::size_t digit_count = 100'000'000;
    std::string text = fraction ? "0." : "";
    // Two spare characters hold "0.", so that appending never reallocates and lifts the peak.
    text.reserve(digit_count + 2);
    for (std::size_t i = 0; i < digit_count; ++i) {
        text += static_cast<char>('1' + i % 9);
    }
    auto reader = std::make_unique<decimal_reader>();
    fpu_set_traps(0, nullptr);
    // Read once text and reader exist: the peak never falls, so the growth is what the loop adds
    // above it.
    const double before = peak_resident_kb();
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(*reader, text));
    }
    const double after = peak_resident_kb();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    state.counters["peak_kB_before"] = before;
    state.counters["peak_kB_after"] = after;
    state.counters["peak_growth_kB"] = after - before;
}
BENCHMARK_CAPTURE(long_reply, fraction_digits, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(long_reply, integer_digits, false)->Unit(benchmark::kMillisecond);

} // namespace
