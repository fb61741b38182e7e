/*
 * Wraps DOS and BIOS calls as plain functions for the runner. The file helpers pass a function
 * number in the high byte of AX through dos(), which hands back AX and the carry flag. They turn a
 * failure into -1 or 0, or drop it, so the DOS error code does not reach their callers. Screen and
 * keyboard calls go through bios(), and far memory is read and written a byte at a time.
 */
#pragma once

// The DOS and BIOS services the test runner uses, each a software
// interrupt; near pointers are offsets in the one segment of a tiny-model
// program, and far memory (the BIOS data area, video memory) is reached
// through FS.

#include <cstdint>

#include "console/dos/software_interrupt.h"

struct dos_reply {
    std::uint16_t ax;
    bool failed;
};

inline std::uint16_t near_offset(const void* pointer) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

inline dos_reply dos(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, const void* dx) {
    const interrupt_registers out =
        software_interrupt<0x21>({.eax = ax, .ebx = bx, .ecx = cx, .edx = near_offset(dx)});
    return {static_cast<std::uint16_t>(out.eax), out.carry};
}

// The video services (vector 10h) or the keyboard's (16h).
inline std::uint16_t bios(std::uint8_t vector, std::uint16_t ax, std::uint16_t bx, std::uint16_t cx,
                          std::uint16_t& dx) {
    const interrupt_registers in{.eax = ax, .ebx = bx, .ecx = cx, .edx = dx};
    // The vector is a template argument, fixed at compile time, so it is picked by a branch: any
    // value but 0x10 goes to 16h.
    const interrupt_registers out =
        vector == 0x10 ? software_interrupt<0x10>(in) : software_interrupt<0x16>(in);
    // DX carries results too: call 0x0300 leaves the cursor there, row in the high byte.
    dx = static_cast<std::uint16_t>(out.edx);
    return static_cast<std::uint16_t>(out.eax);
}

inline std::uint16_t bios(std::uint8_t vector, std::uint16_t ax, std::uint16_t bx,
                          std::uint16_t cx) {
    std::uint16_t dx = 0;
    return bios(vector, ax, bx, cx, dx);
}

inline std::uint8_t far_byte(std::uint16_t segment, std::uint16_t offset) {
    std::uint8_t value = 0;
    // The offset goes in BX because 16-bit addressing takes only BX, BP, SI or DI as a base.
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(value) : "r"(segment), "b"(offset));
    return value;
}

inline void far_set_byte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)"
                 :
                 : "r"(segment), "b"(offset), "q"(value)
                 : "memory");
}

// Low byte first: 0x50 then 0x00 gives 0x0050, 80 columns.
inline std::uint16_t far_word(std::uint16_t segment, std::uint16_t offset) {
    return static_cast<std::uint16_t>(far_byte(segment, offset) | far_byte(segment, offset + 1u)
                                                                      << 8);
}

inline constexpr std::uint16_t bios_data = 0x40;
inline constexpr std::uint16_t video_memory = 0xb800;

inline int open_file(const char* path) {
    const dos_reply r = dos(0x3d00, 0, 0, path);
    return r.failed ? -1 : r.ax;
}

// A file that already exists is emptied.
inline int create_file(const char* path) {
    const dos_reply r = dos(0x3c00, 0, 0, path);
    return r.failed ? -1 : r.ax;
}

inline void close_handle(int handle) {
    dos(0x3e00, static_cast<std::uint16_t>(handle), 0, nullptr);
}

inline int duplicate(int handle) {
    const dos_reply r = dos(0x4500, static_cast<std::uint16_t>(handle), 0, nullptr);
    return r.failed ? -1 : r.ax;
}

// Makes `to` a second name of `from`'s file, closing it first.
inline void force_duplicate(int from, int to) {
    dos(0x4600, static_cast<std::uint16_t>(from), static_cast<std::uint16_t>(to), nullptr);
}

// A failed read gives 0, the same as end of file, so a reading loop ends either way.
inline std::uint16_t read_handle(int handle, char* buffer, std::uint16_t size) {
    const dos_reply r = dos(0x3f00, static_cast<std::uint16_t>(handle), size, buffer);
    return r.failed ? 0 : r.ax;
}

inline void write_handle(int handle, const char* text, std::uint16_t size) {
    // DOS takes a write of zero bytes as an order to cut the file at the current position.
    if (size != 0) {
        dos(0x4000, static_cast<std::uint16_t>(handle), size, text);
    }
}
