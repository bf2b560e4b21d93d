#include "removed_on_signal.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <mutex>

#include <sched.h>
#include <signal.h>
#include <unistd.h>

namespace odbc_ini {

namespace {

constexpr int handled_signals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr std::size_t handled_count = std::size(handled_signals);

// A writer has one new file at a time; this leaves room for many writers in one host.
constexpr int slot_count = 16;

enum SlotState : int { vacant, filling, live };

// What the handler reads: a slot's path is written only while no handler can be reading it, and
// the handler reads it only once the slot is live.
struct Slot
{
    std::atomic<int> state{vacant};
    pid_t owner = 0;
    char path[PATH_MAX] = {};
};

Slot file_slots[slot_count];
// The handlers between their first look at the slots and their last.
std::atomic<int> handlers_reading{0};
// What each signal did before this handler took it over; written only while the handler is not
// the signal's, read by the handler.
struct sigaction previous[handled_count];

// Guards the count and the taking over and handing back of the signals.
std::mutex registry_mutex;
int registrations = 0;

void remove_live_files()
{
    // A child forked meanwhile inherits the slots, not the files.
    const pid_t self = ::getpid();
    for (const Slot &slot : file_slots) {
        if (slot.state.load() == live && slot.owner == self)
            ::unlink(slot.path);
    }
}

std::size_t index_of(int signal_number)
{
    std::size_t index = 0;
    while (index + 1 < handled_count && handled_signals[index] != signal_number)
        ++index;
    return index;
}

// Async-signal-safe. The signal is blocked while this runs: raised again, it reaches what was
// there before (the host's handler, or the default action, which ends the process) as this
// returns.
void on_signal(int signal_number)
{
    const int saved_errno = errno;
    ++handlers_reading;
    remove_live_files();
    --handlers_reading;
    ::sigaction(signal_number, &previous[index_of(signal_number)], nullptr);
    ::raise(signal_number);
    errno = saved_errno;
}

bool handled_here(const struct sigaction &action)
{
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == on_signal;
}

// Takes over each signal that the host does not ignore and that is not already taken over.
void take_over_signals()
{
    for (std::size_t index = 0; index < handled_count; ++index) {
        struct sigaction now
        {
        };
        if (::sigaction(handled_signals[index], nullptr, &now) != 0 || handled_here(now))
            continue;
        if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN)
            continue;
        previous[index] = now;
        struct sigaction ours
        {
        };
        ours.sa_handler = on_signal;
        // The other two wait while the files are removed. The calls the signal interrupts are
        // restarted, or not, as under the host's own handler.
        sigemptyset(&ours.sa_mask);
        for (const int other : handled_signals)
            sigaddset(&ours.sa_mask, other);
        ours.sa_flags = now.sa_flags & SA_RESTART;
        ::sigaction(handled_signals[index], &ours, nullptr);
    }
}

// Hands each signal still taken over back to what it did before; one the host has set anew
// meanwhile stays as the host set it.
void hand_back_signals()
{
    for (std::size_t index = 0; index < handled_count; ++index) {
        struct sigaction now
        {
        };
        if (::sigaction(handled_signals[index], nullptr, &now) == 0 && handled_here(now))
            ::sigaction(handled_signals[index], &previous[index], nullptr);
    }
}

} // namespace

RemovedOnSignal::RemovedOnSignal(const QByteArray &path)
{
    if (path.isEmpty() || path.size() >= qsizetype(PATH_MAX) || path.contains('\0'))
        return;
    for (int index = 0; index < slot_count; ++index) {
        int expected = vacant;
        if (file_slots[index].state.compare_exchange_strong(expected, filling)) {
            slot_ = index;
            break;
        }
    }
    if (slot_ < 0)
        return;
    // A handler in another thread that saw this slot live before it was vacated may still be
    // reading its path; one that starts now passes it by.
    while (handlers_reading.load() != 0)
        ::sched_yield();
    Slot &slot = file_slots[slot_];
    std::memcpy(slot.path, path.constData(), size_t(path.size()) + 1);
    slot.owner = ::getpid();
    {
        const std::lock_guard<std::mutex> guard(registry_mutex);
        ++registrations;
        take_over_signals();
    }
    slot.state.store(live);
}

RemovedOnSignal::~RemovedOnSignal()
{
    end();
}

RemovedOnSignal::RemovedOnSignal(RemovedOnSignal &&other) noexcept : slot_(other.slot_)
{
    other.slot_ = -1;
}

RemovedOnSignal &RemovedOnSignal::operator=(RemovedOnSignal &&other) noexcept
{
    if (this != &other) {
        end();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void RemovedOnSignal::end()
{
    if (slot_ < 0)
        return;
    file_slots[slot_].state.store(vacant);
    slot_ = -1;
    const std::lock_guard<std::mutex> guard(registry_mutex);
    if (--registrations == 0)
        hand_back_signals();
}

} // namespace odbc_ini
