#pragma once
// The signals whose default action ends the process and that a handler can
// catch (SIGKILL cannot be): the one list of them, for the terminal guard
// that gives the terminal back and the safe writer that removes its
// temporary file. What a program ignores on purpose (SIGXFSZ, SIGPIPE)
// stays ignored.

#include <csignal>

// A fault of the program's own code raises these again when the handler
// returns; sent by kill or raise, they have to be sent again.
inline constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Every other ending signal of Linux with a fixed number: the operator's and
// the shell's, timers, resource limits, a closed pipe, the power supply.
inline constexpr int kOtherEndingSignals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,   SIGUSR2,
                                              SIGALRM,   SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
                                              SIGSTKFLT, SIGPWR,  SIGIO,   SIGSYS,  SIGTRAP};

// Calls take(signal) for every ending signal: the two lists above and the
// real-time signals, whose numbers the C library sets at run time.
template <typename Take>
void forEachEndingSignal(Take take) {
  for (const int signal : kFaultSignals) take(signal);
  for (const int signal : kOtherEndingSignals) take(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) take(signal);
}
