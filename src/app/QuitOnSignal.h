#pragma once

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) end the event loop instead of the
// process at once, so that the program quits as it does from its menu: the lock is given up and the
// desktop's shortcut service is told. Call once the application object exists.
void quitOnTerminationSignals();
