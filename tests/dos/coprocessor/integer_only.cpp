// Integer arithmetic alone, as the DOS program's own.
[[gnu::noinline]] static int scaled(int x) {
    return x * 3;
}

int main() {
    volatile int const value = 2;
    return scaled(value);
}
