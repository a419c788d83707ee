// SPDX-License-Identifier: GPL-3.0-or-later
// Reports of ThreadSanitizer that lie wholly inside the Qt libraries, which are not built for it:
// their internal locking (futex-based mutexes, the cross-thread event queue, QThread's own end
// and the sound cache's loader thread) is invisible to the checker. Our own code keeps checked:
// it shares data with the tick thread only through std::mutex, condition variables and atomics.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Multimedia.so.6\n"
           "called_from_lib:libpulse.so.0\n"
           "called_from_lib:libpulsecommon-16.1.so\n";
}
