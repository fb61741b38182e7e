#pragma once

// What the budget check's small programs call, each in a file of its own,
// so that the link takes it from an archive.

int called_directly(int n);
int reached_by_pointer(int n);
int huge_frame(int n);
int pong(int n);
int asks_dos(int n);

// Built and torn down out of line, so that the calls name the complete
// object's constructor and destructor, which the compiler defines as
// aliases of the base object's.
struct counted {
    explicit counted(int n);
    ~counted();
    volatile int count;
};

// Weak: any object may define it, and the link keeps the first definition.
[[gnu::weak]] int kept_elsewhere(int n);
