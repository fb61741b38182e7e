// RUNCASES PLAN: runs one DOS program after another as the lines of the
// plan file say, each with its standard streams pointed at files, and keeps
// what each run left: its exit status, and the screen when asked.
//
// A plan line is: FOLDER FLAGS PROGRAM [ARGUMENTS...]. The run reads
// FOLDER\IN and FOLDER\KEYS and writes FOLDER\OUT, FOLDER\ERR, FOLDER\RC
// ("type status ticks": DOS's termination type, the exit status, and the
// BIOS clock ticks the run took) and FOLDER\SCREEN; an empty FOLDER\BEGUN
// first, so that a session that never ends shows which run it hung in.
// FLAGS, any of:
//   i  standard input from IN      z  standard input closed
//   o  standard output to OUT      x  standard output closed
//   f  standard output to D:\OUT, after 512 bytes that fill the disk
//   e  standard error left on the console (otherwise it goes to ERR)
//   k  KEYS typed ahead, into the BIOS keyboard buffer
//   p  the screen painted first: every cell '#' in white on green, the
//      cursor's cell blinking yellow on blue, the cursor at row 12, column 7
//   4  40 by 25 text mode   5  80 by 50 text mode (otherwise 80 by 25)
//   h  the run under careless video and DOS services: each call spoils
//      every register but the results (see careless_services.S)
//   s  the screen kept in SCREEN: columns, rows, cursor column and row (a
//      byte each), then character and colour of every cell of page 0
//   -  nothing of the above
// Streams not redirected stay on the console.

#include <cstddef>
#include <cstdint>

#include "tests/dos/runner/dos_services.h"

extern "C" int dos_exec(const char* path, void* parameter_block);
extern "C" void careless_services_on();
extern "C" void careless_services_off();

namespace {

// A file name in a case's folder.
struct path_text {
    char text[80];
};

path_text join(const char* folder, const char* name) {
    path_text p{};
    std::size_t n = 0;
    for (const char* s = folder; *s != '\0' && n < sizeof p.text - 14; ++s) {
        p.text[n++] = *s;
    }
    p.text[n++] = '\\';
    for (const char* s = name; *s != '\0'; ++s) {
        p.text[n++] = *s;
    }
    return p;
}

void write_number(int handle, std::uint32_t n, char after) {
    char digits[12];
    int count = 0;
    do {
        digits[11 - count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    write_handle(handle, digits + 12 - count, static_cast<std::uint16_t>(count));
    write_handle(handle, &after, 1);
}

bool has(const char* flags, char flag) {
    for (; *flags != '\0'; ++flags) {
        if (*flags == flag) {
            return true;
        }
    }
    return false;
}

void set_mode(const char* flags) {
    bios(0x10, has(flags, '4') ? 0x0001 : 0x0003, 0, 0);
    if (has(flags, '5')) {
        // The 8x8 font: twice the rows of the same mode.
        bios(0x10, 0x1112, 0, 0);
    }
}

std::uint16_t columns() {
    return far_word(bios_data, 0x4a);
}

std::uint16_t rows() {
    return static_cast<std::uint16_t>(far_byte(bios_data, 0x84) + 1u);
}

void paint_screen() {
    const std::uint16_t cells = static_cast<std::uint16_t>(columns() * rows());
    for (std::uint16_t i = 0; i < cells; ++i) {
        far_set_byte(video_memory, static_cast<std::uint16_t>(2 * i), '#');
        far_set_byte(video_memory, static_cast<std::uint16_t>(2 * i + 1), 0x2f);
    }
    constexpr std::uint8_t row = 11;
    constexpr std::uint8_t column = 6;
    far_set_byte(video_memory, static_cast<std::uint16_t>(2 * (row * columns() + column) + 1),
                 0x9e);
    std::uint16_t position = (row << 8) | column;
    bios(0x10, 0x0200, 0, 0, position);
}

std::uint8_t scan_code(char c) {
    switch (c) {
    case '\r':
        return 0x1c;
    case '\x1a':
        return 0x2c;
    case ' ':
        return 0x39;
    default:
        return 0;
    }
}

void type_keys(const char* folder) {
    const int keys = open_file(join(folder, "KEYS").text);
    if (keys < 0) {
        return;
    }
    char text[32];
    const std::uint16_t count = read_handle(keys, text, sizeof text);
    close_handle(keys);
    for (std::uint16_t i = 0; i < count; ++i) {
        const auto ascii = static_cast<std::uint8_t>(text[i]);
        bios(0x16, 0x0500, 0, static_cast<std::uint16_t>(scan_code(text[i]) << 8 | ascii));
    }
}

void keep_screen(const char* folder) {
    const int file = create_file(join(folder, "SCREEN").text);
    std::uint16_t cursor = 0;
    bios(0x10, 0x0300, 0, 0, cursor);
    const char head[4] = {static_cast<char>(columns()), static_cast<char>(rows()),
                          static_cast<char>(cursor & 0xff), static_cast<char>(cursor >> 8)};
    write_handle(file, head, sizeof head);
    const auto bytes = static_cast<std::uint16_t>(2 * columns() * rows());
    char chunk[256];
    for (std::uint16_t at = 0; at < bytes; at += sizeof chunk) {
        const auto left = static_cast<std::uint16_t>(bytes - at);
        const std::uint16_t size = left < sizeof chunk ? left : std::uint16_t{sizeof chunk};
        for (std::uint16_t i = 0; i < size; ++i) {
            chunk[i] =
                static_cast<char>(far_byte(video_memory, static_cast<std::uint16_t>(at + i)));
        }
        write_handle(file, chunk, size);
    }
    close_handle(file);
}

std::uint32_t clock_ticks() {
    return far_word(bios_data, 0x6c) | std::uint32_t{far_word(bios_data, 0x6e)} << 16;
}

// What DOS needs to start a program: its environment (0: ours), the command
// tail, and two file control blocks, each a far pointer.
struct [[gnu::packed]] exec_block {
    std::uint16_t environment;
    std::uint16_t tail_offset;
    std::uint16_t tail_segment;
    std::uint16_t fcb1_offset;
    std::uint16_t fcb1_segment;
    std::uint16_t fcb2_offset;
    std::uint16_t fcb2_segment;
};

std::uint16_t our_segment() {
    std::uint16_t segment = 0;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

// The test disk has room for 512 bytes: these.
void fill_disk(int handle) {
    char block[128];
    for (char& c : block) {
        c = '.';
    }
    for (int i = 0; i < 4; ++i) {
        write_handle(handle, block, sizeof block);
    }
}

// Runs one plan line (its words split at blanks, NUL-terminated in place).
void run_case(char* folder, char* flags, char* program, char* arguments) {
    close_handle(create_file(join(folder, "BEGUN").text));
    set_mode(flags);
    if (has(flags, 'p')) {
        paint_screen();
    }
    if (has(flags, 'k')) {
        type_keys(folder);
    }

    int saved[3];
    for (int h = 0; h < 3; ++h) {
        saved[h] = duplicate(h);
    }
    if (has(flags, 'i')) {
        const int in = open_file(join(folder, "IN").text);
        force_duplicate(in, 0);
        close_handle(in);
    } else if (has(flags, 'z')) {
        close_handle(0);
    }
    if (has(flags, 'o') || has(flags, 'f')) {
        const int out = create_file(has(flags, 'f') ? "D:\\OUT" : join(folder, "OUT").text);
        if (has(flags, 'f')) {
            fill_disk(out);
        }
        force_duplicate(out, 1);
        close_handle(out);
    } else if (has(flags, 'x')) {
        close_handle(1);
    }
    if (!has(flags, 'e')) {
        const int err = create_file(join(folder, "ERR").text);
        force_duplicate(err, 2);
        close_handle(err);
    }

    char tail[128];
    std::uint8_t length = 0;
    tail[++length] = ' ';
    for (const char* a = arguments; *a != '\0' && length < 125; ++a) {
        tail[++length] = *a;
    }
    tail[0] = static_cast<char>(length);
    tail[length + 1] = '\r';
    static char no_file[16];
    const std::uint16_t segment = our_segment();
    exec_block block{0,       near_offset(tail),    segment, near_offset(no_file),
                     segment, near_offset(no_file), segment};
    const std::uint32_t start = clock_ticks();
    const bool careless = has(flags, 'h');
    if (careless) {
        careless_services_on();
    }
    const int error = dos_exec(program, &block);
    if (careless) {
        careless_services_off();
    }
    const std::uint32_t ticks = clock_ticks() - start;
    const std::uint16_t code = dos(0x4d00, 0, 0, nullptr).ax;

    for (int h = 0; h < 3; ++h) {
        force_duplicate(saved[h], h);
        close_handle(saved[h]);
    }
    if (has(flags, 's')) {
        keep_screen(folder);
    }
    const int rc = create_file(join(folder, "RC").text);
    if (error != 0) {
        write_handle(rc, "exec ", 5);
        write_number(rc, static_cast<std::uint32_t>(error), '\n');
    } else {
        write_number(rc, code >> 8, ' ');
        write_number(rc, code & 0xffu, ' ');
        write_number(rc, ticks, '\n');
    }
    close_handle(rc);
}

// The next word of a line: skips blanks, ends the word with a NUL.
char* next_word(char*& p) {
    while (*p == ' ') {
        ++p;
    }
    char* word = p;
    while (*p != ' ' && *p != '\0') {
        ++p;
    }
    if (*p == ' ') {
        *p++ = '\0';
    }
    return word;
}

void run_line(char* line) {
    char* p = line;
    char* folder = next_word(p);
    char* flags = next_word(p);
    char* program = next_word(p);
    if (*program != '\0') {
        run_case(folder, flags, program, p);
    }
}

// The plan file's name: the command tail in the program segment prefix.
void plan_name(char* name, std::size_t room) {
    const std::uint16_t segment = our_segment();
    const std::uint8_t length = far_byte(segment, 0x80);
    std::size_t n = 0;
    for (std::uint16_t i = 0; i < length && n + 1 < room; ++i) {
        const auto c = static_cast<char>(far_byte(segment, static_cast<std::uint16_t>(0x81 + i)));
        if (c != ' ') {
            name[n++] = c;
        }
    }
    name[n] = '\0';
}

} // namespace

int main() {
    // Give back every paragraph beyond our 64 KiB, so that DOS has memory
    // for the programs to run.
    dos(0x4a00, 0x1000, 0, nullptr);

    char name[64];
    plan_name(name, sizeof name);
    const int plan = open_file(name);
    if (plan < 0) {
        return 2;
    }
    char line[256];
    std::size_t used = 0;
    char buffer[512];
    for (;;) {
        const std::uint16_t got = read_handle(plan, buffer, sizeof buffer);
        for (std::uint16_t i = 0; i <= got; ++i) {
            const bool end = i == got ? got == 0 : buffer[i] == '\n';
            if (end) {
                line[used] = '\0';
                run_line(line);
                used = 0;
            } else if (i < got && buffer[i] != '\r' && used + 1 < sizeof line) {
                line[used++] = buffer[i];
            }
        }
        if (got == 0) {
            break;
        }
    }
    close_handle(plan);
    bios(0x10, 0x0003, 0, 0);
    return 0;
}
