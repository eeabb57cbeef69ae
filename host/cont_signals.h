// SIGTERM, SIGINT and SIGHUP end cont as closing its window does. The
// handlers only note the signal and wake the host's sleep; the front end
// passes it on to the machine as a close request at the next point the
// machine yields. They are in place before main runs (a static object of
// cont_signals.cpp), so a signal in the first milliseconds is not lost
// either.
#pragma once

namespace host {

// True once one of the three signals has arrived.
bool SignalArrived();
// Becomes readable when a signal arrives, for the host's sleep to wait
// on; -1 when no pipe could be made (the sleep then ends at its time or
// when the signal interrupts it).
int SignalWakeFd();

}  // namespace host
