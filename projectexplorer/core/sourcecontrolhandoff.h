#pragma once

// Hand-offs between the status thread and the user-interface thread that go
// through Qt's own synchronisation: the recursive mutex, the posted event,
// the end of a thread run. Qt is not built with ThreadSanitizer, which
// therefore cannot see them; in a ThreadSanitizer build these tell it that
// what one thread wrote before `handoffRelease(key)` is seen by the thread
// that passed `handoffAcquire(key)` after it. Elsewhere they do nothing.

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
inline void handoffRelease(const void *key)
{
    __tsan_release(const_cast<void *>(key));
}
inline void handoffAcquire(const void *key)
{
    __tsan_acquire(const_cast<void *>(key));
}
#else
inline void handoffRelease(const void *) {}
inline void handoffAcquire(const void *) {}
#endif

// The key of the status answers posted to the main window.
inline const void *statusEventHandoff()
{
    static const char key = 0;
    return &key;
}
