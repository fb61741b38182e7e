#pragma once

#include "fpu/single.h"

enum time_unit { unit_seconds, unit_minutes, unit_hours };

struct duration_estimate {
    time_unit unit;
    single value;
};

// How long `size` bytes take at `cps` bytes per second, in the unit that
// suits the rounded number of minutes. Runs on the software arithmetic unit,
// so a fault stops the run through the installed fault rules.
duration_estimate estimate_duration(single size, single cps);
