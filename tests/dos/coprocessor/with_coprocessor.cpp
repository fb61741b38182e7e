// Arithmetic on a float, built with the coprocessor allowed, as a file
// built without the DOS program's flags would be.
[[gnu::noinline]] static float scaled(float x) {
    return x * 3.0F;
}

int main() {
    volatile float const value = 2.0F;
    return static_cast<int>(scaled(value));
}
