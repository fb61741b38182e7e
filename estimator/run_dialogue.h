#pragma once

// The whole run: clears the console, shows the banner, asks for the file
// size and the rate, and writes the estimate. Returns the exit status of a
// completed run: 0, or 1 when standard output could not take all of it. An
// arithmetic fault ends the process before it returns.
int run_dialogue();
