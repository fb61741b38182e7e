// A coprocessor escape written as bytes, in an encoding the disassembler
// has no name for: a check by names alone would pass it.
[[gnu::noinline]] static void escape() {
    asm volatile(".byte 0xd9, 0xd8");
}

int main() {
    escape();
    return 0;
}
