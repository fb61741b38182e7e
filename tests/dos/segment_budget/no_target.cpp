#include <cstdint>

// A call through an address that no function's address was taken for.
int main() {
    volatile std::uintptr_t address = 0x100;
    return reinterpret_cast<int (*)(int)>(address)(1);
}
