#pragma once

// What the budget check's small programs call, each in a file of its own,
// so that the link takes it from an archive.

int called_directly(int n);
int reached_by_pointer(int n);
int huge_frame(int n);
int pong(int n);
