#include "estimator/run_dialogue.h"
#include "faults/fp_fault.h"

// The command line is not looked at: every run is the same dialogue.
int main() {
    install_fp_fault_rules();
    return run_dialogue();
}
