// The DOS console: the BIOS for the screen, DOS's file handles for the
// streams, and DOS's own words for what went wrong. The program is tiny
// model, so a near pointer is an offset in the one segment that DS, ES and
// SS all name.

#include <cstddef>
#include <cstdint>

#include "console/console.h"
#include "console/dos/software_interrupt.h"
#include "text/text_builder.h"

namespace {

constexpr std::uint16_t standard_input = 0;
constexpr std::uint16_t standard_output = 1;
constexpr std::uint16_t standard_error = 2;

// DOS's own numbers for the failures its writes report.
constexpr int error_insufficient_disk_space = 0x27;

// A DOS function with AH in the top byte of `ax`; on failure, AX holds
// DOS's error number.
struct dos_reply {
    std::uint16_t ax;
    bool failed;
};

std::uint16_t near_offset(const void* pointer) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

dos_reply dos_call(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, const void* buffer) {
    const interrupt_registers out =
        software_interrupt<0x21>({.eax = ax, .ebx = bx, .ecx = cx, .edx = near_offset(buffer)});
    return {static_cast<std::uint16_t>(out.eax), out.carry};
}

// The BIOS data area, at segment 40h. A byte field is the low half of the
// word read at its offset; every field read here has its neighbour inside
// the area.
std::uint16_t bios_data_word(std::uint16_t offset) {
    std::uint16_t value = 0;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0"
                 : "=r"(value)
                 : "r"(std::uint16_t{0x40}), "b"(offset));
    return value;
}

std::uint8_t bios_data_byte(std::uint16_t offset) {
    return static_cast<std::uint8_t>(bios_data_word(offset));
}

constexpr std::uint16_t bios_columns = 0x4a;
constexpr std::uint16_t bios_active_page = 0x62;
constexpr std::uint16_t bios_last_row = 0x84;
// Adapters older than the EGA leave the last-row byte at zero; their text
// modes all have 25 rows.
constexpr std::uint8_t last_row_before_ega = 24;
constexpr std::uint8_t blink_bit = 0x80;

std::uint16_t video_call(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx) {
    const interrupt_registers out =
        software_interrupt<0x10>({.eax = ax, .ebx = bx, .ecx = cx, .edx = dx});
    return static_cast<std::uint16_t>(out.eax);
}

std::uint16_t high_low(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>((high << 8) | low);
}

bool input_ended = false;

// Writes one chunk; a write that takes fewer bytes than it was given is how
// DOS says that the disk is full.
int write_chunk(std::uint16_t handle, const char* chunk, std::uint16_t length) {
    // A write of no bytes would cut a file short at that point.
    if (length == 0) {
        return 0;
    }
    const dos_reply reply = dos_call(0x4000, handle, length, chunk);
    if (reply.failed) {
        return reply.ax;
    }
    return reply.ax == length ? 0 : error_insufficient_disk_space;
}

// Returns 0 or DOS's error number. Each "\n" goes out as a carriage return
// and a line feed, a small chunk at a time.
int write_all(std::uint16_t handle, const char* text, std::size_t length) {
    char chunk[128];
    std::uint16_t used = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') {
            chunk[used++] = '\r';
        }
        chunk[used++] = text[i];
        if (used >= sizeof chunk - 1) {
            const int error = write_chunk(handle, chunk, used);
            if (error != 0) {
                return error;
            }
            used = 0;
        }
    }
    return write_chunk(handle, chunk, used);
}

} // namespace

void clear_console() {
    const std::uint8_t page = bios_data_byte(bios_active_page);
    const auto last_column = static_cast<std::uint8_t>(bios_data_word(bios_columns) - 1);
    std::uint8_t last_row = bios_data_byte(bios_last_row);
    if (last_row == 0) {
        last_row = last_row_before_ega;
    }
    // AH=08h: the character and, in AH, the colours at the cursor.
    const std::uint16_t cell = video_call(0x0800, high_low(page, 0), 0, 0);
    const auto colours = static_cast<std::uint8_t>((cell >> 8) & ~blink_bit);
    // AH=06h with AL=0 blanks the whole window in the colours in BH.
    video_call(0x0600, high_low(colours, 0), 0, high_low(last_row, last_column));
    // AH=02h: the cursor to row 0, column 0 of the page.
    video_call(0x0200, high_low(page, 0), 0, 0);
}

std::size_t read_standard_input(char* buffer, std::size_t capacity) {
    if (input_ended) {
        return 0;
    }
    constexpr std::size_t largest_read = 0xfe00;
    const auto asked =
        static_cast<std::uint16_t>(capacity < largest_read ? capacity : largest_read);
    const dos_reply reply = dos_call(0x3f00, standard_input, asked, buffer);
    if (reply.failed || reply.ax == 0) {
        input_ended = true;
        return 0;
    }
    // Ctrl-Z marks the end of text on DOS, typed or in a file: nothing from
    // it on is input.
    for (std::uint16_t i = 0; i < reply.ax; ++i) {
        if (buffer[i] == '\x1a') {
            input_ended = true;
            return i;
        }
    }
    return reply.ax;
}

int write_standard_output(const char* text, std::size_t length) {
    return write_all(standard_output, text, length);
}

int write_standard_error(const char* text, std::size_t length) {
    return write_all(standard_error, text, length);
}

const char* system_error_text(int error) {
    switch (error) {
    case 0x05:
        return "Access denied";
    case 0x06:
        return "Invalid handle";
    case 0x13:
        return "Write protect error";
    case 0x15:
        return "Not ready";
    case 0x17:
        return "Data error";
    case 0x19:
        return "Seek error";
    case 0x1b:
        return "Sector not found";
    case 0x1d:
        return "Write fault error";
    case 0x1f:
        return "General failure";
    case 0x20:
        return "Sharing violation";
    case 0x21:
        return "Lock violation";
    case 0x22:
        return "Invalid disk change";
    case error_insufficient_disk_space:
        return "Insufficient disk space";
    default:
        break;
    }
    // As DOS itself names an error it has no message for.
    static char buffer[sizeof "Extended Error 65535"];
    text_builder text = text_builder_on(buffer);
    text_append(text, "Extended Error ");
    text_append_decimal(text, static_cast<std::uint16_t>(error));
    return text_terminated(text);
}

void exit_process(int status) {
    software_interrupt<0x21>({.eax = static_cast<std::uint16_t>(0x4c00 | (status & 0xff))});
    __builtin_unreachable();
}
