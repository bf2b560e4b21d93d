#include "main_thread.h"

#include <windows.h>

#include <tlhelp32.h>

namespace os {

namespace {

// Windows names no main thread: it is the process's thread that was created first.
DWORD first_thread_id()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    const DWORD process = GetCurrentProcessId();
    DWORD first = 0;
    ULONGLONG earliest = ~ULONGLONG(0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != process)
            continue;
        const HANDLE thread =
            OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
        if (!thread)
            continue;
        FILETIME created, exited, kernel, user;
        if (GetThreadTimes(thread, &created, &exited, &kernel, &user)) {
            const ULONGLONG at = (ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime;
            if (at < earliest) {
                earliest = at;
                first = entry.th32ThreadID;
            }
        }
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
    return first;
}

} // namespace

bool on_main_thread()
{
    return GetCurrentThreadId() == first_thread_id();
}

} // namespace os
