#pragma once

// The moments the launch reaches, for measuring where a start goes: written to the log category
// "horalune.launch" (off unless QT_LOGGING_RULES turns it on, e.g. "horalune.launch.debug=true") as
// "horalune.launch: <milliseconds of the monotonic clock> <step>", which bench/measure-program reads.
void markLaunchStep(const char *step);
