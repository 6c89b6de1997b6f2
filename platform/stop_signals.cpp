#include "platform/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace platform {

namespace {

volatile sig_atomic_t g_stop_signal = 0;
volatile sig_atomic_t g_end_at_once = 0;

extern "C" void OnStopSignal(int number) {
    if (g_end_at_once || g_stop_signal != 0) _exit(128 + number);
    g_stop_signal = number;
}

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes (the store's, the trace's) carry on where they were.
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

int StopSignal() {
    return g_stop_signal;
}

void EndAtOnceOnStopSignal() {
    g_end_at_once = 1;
}

}  // namespace platform
