// Where the page's script enters the module, and the room it needs to
// suspend a run at a read and resume it there (binaryen's asyncify: the
// stack of calls down to the read is saved into this area and rebuilt from
// it).

#include <cstdint>

#include "console/console.h"

namespace {

// The calls down to a read are few and small; the build's tests feed every
// read separately, so an area too small for them would show as a trap.
alignas(8) unsigned char resume_area[4096];

} // namespace

extern "C" {

// clang's name for a `main` with no parameters on wasm.
int __main_void(); // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

[[clang::export_name("start")]] void start() {
    exit_process(__main_void());
}

// The area as asyncify wants it: two words, where the saved calls go next
// and where the area ends, then room for them.
[[clang::export_name("resume_area")]] std::uintptr_t resume_area_address() {
    auto* words = reinterpret_cast<std::uint32_t*>(resume_area);
    const auto first = reinterpret_cast<std::uintptr_t>(resume_area);
    words[0] = static_cast<std::uint32_t>(first + 8);
    words[1] = static_cast<std::uint32_t>(first + sizeof resume_area);
    return first;
}
}
