/*
 * Splits a range of values into chunks and has forked worker processes check them, then turns the
 * summed counts into an exit status. The parent parses the range, maps the shared counters, works
 * out how many checks a complete sweep must count, and only then forks, so that each worker
 * inherits both the range and the mapping. Workers claim chunk numbers from one atomic counter
 * until none are left and add their tallies chunk by chunk. Meanwhile the parent polls for ended
 * workers and prints progress. Success needs clean worker exits, the expected counts and no
 * differences.
 */
#include "sweep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

// The software unit keeps its sticky flags, trap mask and trap handler in
// one record for the whole process, as the single-threaded targets it is
// built for need. Threads would share that record and garble each other's
// flags, so every worker is a process of its own with its own copy; the
// workers share only the counters below, in memory mapped for all of them.

namespace {

// One more than a 32-bit integer can hold, hence 64-bit positions throughout: the end of the last
// chunk is 2^32 itself.
constexpr std::uint64_t all_patterns = std::uint64_t{1} << 32;
// Small enough that the workers finish together, large enough that taking
// a chunk costs nothing next to checking it.
constexpr std::uint64_t chunk_size = std::uint64_t{1} << 16;
constexpr std::uint64_t mismatches_described = 20;
constexpr auto progress_every = std::chrono::seconds(10);
constexpr auto poll_every = std::chrono::milliseconds(200);

using counter = std::atomic<std::uint64_t>;
// An atomic that falls back on a lock may keep that lock in memory private to each process, where
// it would exclude nobody.
static_assert(counter::is_always_lock_free, "the counters are shared between processes");

// The verdict rests on `checked` and `differ`; `patterns_done` only feeds the progress line.
struct shared_counters {
    counter next_chunk;
    counter patterns_done;
    counter described;
    counter checked[sweep_max_tallies];
    counter differ[sweep_max_tallies];
};

// Null until run_sweep has mapped the counters. It is set before the forks, so the same address is
// valid in each worker.
shared_counters* shared = nullptr;

struct pattern_range {
    std::uint64_t first;
    std::uint64_t count;
    // Only every so many chunk of the range is checked: a sample spread
    // evenly over it.
    std::uint64_t every;
};

// Rounds up, so a partial chunk at the end counts: 65,537 values make 2 chunks.
std::uint64_t chunks_in(const pattern_range& range) {
    return (range.count + chunk_size - 1) / chunk_size;
}

// Rounds up as well, since the first chunk is always taken: of 10 chunks with `every` 4, the
// sample is chunks 0, 4 and 8, which is (10 + 3) / 4 = 3.
std::uint64_t sampled_chunks(const pattern_range& range) {
    return (chunks_in(range) + range.every - 1) / range.every;
}

// The values of the n-th chunk that the sample takes.
pattern_range sampled_chunk(const pattern_range& range, std::uint64_t n) {
    // Chunks are laid out from the start of the range, not from multiples of chunk_size. The last
    // one is cut at the range's end: for 100,000 values from 0, chunk 1 runs from 65,536 to
    // 100,000 and holds 34,464.
    const std::uint64_t first = range.first + n * range.every * chunk_size;
    const std::uint64_t end = std::min(first + chunk_size, range.first + range.count);
    return {first, end - first, 1};
}

bool parse_count(const char* text, std::uint64_t& value) {
    char* end = nullptr;
    // Base 0 takes decimal, 0x hex and, after a leading 0, octal. The test below refuses text
    // without digits and text with anything after them.
    value = std::strtoull(text, &end, 0);
    return end != text && *end == '\0';
}

bool parse_range(int argc, char** argv, std::uint64_t values, pattern_range& range) {
    range = {0, values, 1};
    if (argc == 1) {
        return true;
    }
    // A zero EVERY is refused because sampled_chunks divides by it.
    if (argc == 4 && (!parse_count(argv[3], range.every) || range.every == 0)) {
        return false;
    }
    // FIRST is known to be below `values` before the subtraction, which therefore cannot wrap.
    // Comparing FIRST + COUNT with `values` instead could overflow.
    return (argc == 3 || argc == 4) && parse_count(argv[1], range.first) &&
           parse_count(argv[2], range.count) && range.first < values &&
           range.count <= values - range.first;
}

unsigned usable_cores() {
#ifdef __linux__
    // The affinity mask counts only the cores this process may use, which can be fewer than the
    // machine has.
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return static_cast<unsigned>(CPU_COUNT(&cores));
    }
#endif
    // hardware_concurrency may return 0 when it cannot tell.
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned worker_count(std::uint64_t chunks) {
    unsigned jobs = usable_cores();
    if (const char* asked = std::getenv("ZEMBRISK_EXHAUSTIVE_JOBS")) {
        std::uint64_t n = 0;
        // A setting that is malformed, zero or 4096 and above is ignored, and the core count
        // stands.
        if (parse_count(asked, n) && n > 0 && n < 4096) {
            jobs = static_cast<unsigned>(n);
        }
    }
    // More workers than chunks would find nothing to do. An empty range still gets one worker,
    // because run_sweep treats a sweep that started none as failed.
    return static_cast<unsigned>(std::min<std::uint64_t>(jobs, std::max<std::uint64_t>(chunks, 1)));
}

[[noreturn]] void work(const sweep_check& check, pattern_range range, std::uint64_t chunks) {
    for (;;) {
        // The atomic increment gives each chunk number to one worker only, and a fast worker
        // simply comes back for more. Each worker finishes by drawing a number past the end.
        const std::uint64_t chunk = shared->next_chunk.fetch_add(1);
        if (chunk >= chunks) {
            break;
        }
        const pattern_range part = sampled_chunk(range, chunk);
        const std::uint64_t first = part.first;
        const std::uint64_t end = part.first + part.count;
        // Counted locally and added once a chunk, so workers don't contend for the shared counters
        // at every value. A worker that dies within a chunk never adds that chunk's counts, and
        // the comparison with the expected counts then shows the gap.
        sweep_tally tallies[sweep_max_tallies] = {};
        check.check_patterns(first, end, tallies);
        for (std::size_t i = 0; i < check.tally_count; ++i) {
            shared->checked[i].fetch_add(tallies[i].checked);
            shared->differ[i].fetch_add(tallies[i].differ);
        }
        shared->patterns_done.fetch_add(end - first);
    }
    // Straight out: the parent's buffered output and exit handlers are not
    // the worker's to run.
    std::_Exit(0);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void show_progress(const sweep_check& check, std::uint64_t total,
                   std::chrono::steady_clock::time_point start) {
    // The counters are read one after another while workers may still be adding to them, so a line
    // printed during the sweep can mix slightly different moments.
    const std::uint64_t done = shared->patterns_done.load();
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < check.tally_count; ++i) {
        differ += shared->differ[i].load();
    }
    (void)std::printf(
        "%s: %" PRIu64 " of %" PRIu64 " values done (%.1f%%), %" PRIu64 " differ so far, %.0f s\n",
        check.name, done, total, 100.0 * static_cast<double>(done) / static_cast<double>(total),
        differ, seconds_since(start));
    (void)std::fflush(stdout);
}

// Waits for every worker, showing progress meanwhile; returns how many
// failed (crashed, or ended other than by finishing their chunks).
unsigned wait_for_workers(const sweep_check& check, std::uint64_t total, unsigned workers,
                          std::chrono::steady_clock::time_point start) {
    unsigned running = workers;
    unsigned failed = 0;
    auto next_report = start + progress_every;
    while (running > 0) {
        int status = 0;
        // WNOHANG returns 0 at once while no worker has ended, which leaves the parent free to
        // report progress.
        const pid_t ended = waitpid(-1, &status, WNOHANG);
        if (ended > 0) {
            --running;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                ++failed;
                (void)std::fprintf(stderr, "%s: worker %d ended abnormally (status 0x%x)\n",
                                   check.name, static_cast<int>(ended), status);
            }
            // Looks for another ended worker straight away, without sleeping in between.
            continue;
        }
        if (ended < 0) {
            (void)std::fprintf(stderr, "%s: lost track of the workers\n", check.name);
            // Workers whose end can no longer be observed count as failed, so the sweep cannot
            // report success.
            return failed + running;
        }
        std::this_thread::sleep_for(poll_every);
        if (std::chrono::steady_clock::now() >= next_report) {
            show_progress(check, total, start);
            // Advances from the previous deadline rather than from now, so polling delays don't
            // add up.
            next_report += progress_every;
        }
    }
    return failed;
}

} // namespace

bool sweep_should_describe_mismatch() {
    // The counter is shared, so the limit holds for all workers together and not for each one.
    return shared->described.fetch_add(1) < mismatches_described;
}

int run_sweep(const sweep_check& check, int argc, char** argv) {
    pattern_range range{};
    const std::uint64_t values = check.value_count != 0 ? check.value_count : all_patterns;
    if (!parse_range(argc, argv, values, range)) {
        (void)std::fprintf(stderr, "usage: %s [FIRST COUNT [EVERY]]\n", argv[0]);
        return 2;
    }
    if (check.tally_count == 0 || check.tally_count > sweep_max_tallies) {
        (void)std::fprintf(stderr, "%s: between 1 and %zu tallies\n", check.name,
                           sweep_max_tallies);
        return 2;
    }
    void* memory = mmap(nullptr, sizeof(shared_counters), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        std::perror("mmap");
        return 1;
    }
    // Value-initialised, so every counter starts at zero.
    shared = new (memory) shared_counters{};

    const std::uint64_t chunks = sampled_chunks(range);
    // What a complete sweep counts: the values, and each tally's checks.
    std::uint64_t values_sampled = 0;
    std::uint64_t expected[sweep_max_tallies] = {};
    // Walks the same chunks the workers will claim, so the expected counts follow the sample and
    // the cut last chunk exactly.
    for (std::uint64_t n = 0; n < chunks; ++n) {
        const pattern_range part = sampled_chunk(range, n);
        values_sampled += part.count;
        for (std::size_t i = 0; i < check.tally_count; ++i) {
            expected[i] += check.checks_expected != nullptr
                               ? check.checks_expected(i, part.first, part.count)
                               : part.count;
        }
    }
    const unsigned workers = worker_count(chunks);
    (void)std::printf("%s: %" PRIu64 " values from 0x%08" PRIx64 "%s on %u worker process%s\n",
                      check.name, values_sampled, range.first,
                      range.every > 1 ? ", a sample of the chunks" : "", workers,
                      workers == 1 ? "" : "es");
    if (range.every > 1) {
        (void)std::printf("%s: one chunk of %" PRIu64 " values in every %" PRIu64 "\n", check.name,
                          chunk_size, range.every);
    }
    (void)std::fflush(stdout);
    (void)std::fflush(stderr);

    const auto start = std::chrono::steady_clock::now();
    unsigned started = 0;
    for (; started < workers; ++started) {
        // Output was flushed just before this loop: text still buffered here would be copied into
        // each child and could be printed again by a check that flushes.
        const pid_t pid = fork();
        if (pid == 0) {
            // Never returns, so a child cannot go on round this loop and fork workers of its own.
            work(check, range, chunks);
        }
        if (pid < 0) {
            std::perror("fork");
            // The workers already started carry on and can finish the sweep alone, since chunks
            // are claimed and not assigned beforehand.
            break;
        }
    }
    unsigned failed = wait_for_workers(check, values_sampled, started, start);
    // With no worker to wait for, wait_for_workers reports no failures, so this one is recorded
    // here.
    if (started == 0) {
        failed = 1;
    }
    show_progress(check, values_sampled, start);

    sweep_tally total{0, 0};
    bool complete = true;
    for (std::size_t i = 0; i < check.tally_count; ++i) {
        const sweep_tally t{shared->checked[i].load(), shared->differ[i].load()};
        // Compared tally by tally, so a surplus in one cannot hide a shortfall in another.
        complete = complete && t.checked == expected[i];
        total.checked += t.checked;
        total.differ += t.differ;
        if (check.tally_count > 1) {
            (void)std::printf("%s: %" PRIu64 " checked, %" PRIu64 " differ\n", check.tally_names[i],
                              t.checked, t.differ);
        }
    }
    if (!complete) {
        (void)std::printf("%s: not every value was checked\n", check.name);
    }
    (void)std::printf("%s: finished in %.0f s with %u worker process%s\n", check.name,
                      seconds_since(start), started, started == 1 ? "" : "es");
    (void)std::printf("%s: %" PRIu64 " checked, %" PRIu64 " differ\n", check.name, total.checked,
                      total.differ);
    (void)std::fflush(stdout);
    return failed == 0 && complete && total.differ == 0 ? 0 : 1;
}
