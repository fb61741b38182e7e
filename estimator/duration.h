#pragma once

// The estimate and its result line, as the dialogue uses them: the library
// in estimator/duration/, which builds on the arithmetic unit alone.
#include "estimator/duration/estimate.h"
#include "estimator/duration/result_line.h"
