// SIGTERM, SIGINT and SIGHUP ask the program to end. The handler only notes the signal; the frame
// loop sees it between frames and ends the run as closing the window would (the game flushes what
// is pending), and the program then leaves with status 128 + the signal's number without waiting
// for the GL driver to tear down. A second stop signal ends the process at once.
#pragma once

namespace platform {

// Installs the handlers; call once, before SDL starts (SDL then keeps its own off these signals).
void InstallStopSignals();

// The signal that asked the program to end, or 0 when none has.
int StopSignal();

// From here on a stop signal ends the process at once with 128 + its number: call it when nothing
// is left that must be saved.
void EndAtOnceOnStopSignal();

}  // namespace platform
