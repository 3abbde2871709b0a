/*
 * Ends calls to a server that outlast their limit by shutting down their sockets from a detached
 * thread. A deadline registers itself when made and unregisters when destroyed; between the two,
 * each socket it is given is duplicated and kept in its list. The thread sleeps until the earliest
 * due time, then flags every deadline that is due and shuts its duplicates down. One mutex guards
 * the list of deadlines, their flags and their duplicates.
 */
#include "services/deadline.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace quenvalor::services {
namespace {

constexpr NativeSocket kNoSocket = -1;

#ifdef _WIN32
NativeSocket duplicate(NativeSocket socket) {
    WSAPROTOCOL_INFOW info;
    if (WSADuplicateSocketW(static_cast<SOCKET>(socket), GetCurrentProcessId(), &info) != 0) {
        return kNoSocket;
    }
    const SOCKET copy = WSASocketW(FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO, FROM_PROTOCOL_INFO,
                                   &info, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    return copy == INVALID_SOCKET ? kNoSocket : static_cast<NativeSocket>(copy);
}
// Acts on the connection itself, so shutting down a duplicate also ends reads on the caller's
// socket, while closing a duplicate leaves that socket open.
void shut_down(NativeSocket socket) {
    ::shutdown(static_cast<SOCKET>(socket), SD_BOTH);
}
void close_socket(NativeSocket socket) {
    ::closesocket(static_cast<SOCKET>(socket));
}
#else
NativeSocket duplicate(NativeSocket socket) {
    // Not inherited by a program that the game starts meanwhile.
    return ::fcntl(static_cast<int>(socket), F_DUPFD_CLOEXEC, 0);
}
void shut_down(NativeSocket socket) {
    ::shutdown(static_cast<int>(socket), SHUT_RDWR);
}
void close_socket(NativeSocket socket) {
    ::close(static_cast<int>(socket));
}
#endif

}  // namespace

// The one thread that ends the calls whose deadline has passed. It is made at the first deadline
// and never ends, and neither does this object, so that the thread can go on through the end of
// the program.
class Watchdog {
public:
    static Watchdog& instance() {
        static auto* const watchdog = new Watchdog;
        return *watchdog;
    }

    void add(Deadline& deadline) {
        {
            const std::lock_guard lock(mutex_);
            deadlines_.push_back(&deadline);
        }
        changed_.notify_one();
    }

    // Once this returns, the thread can no longer reach the deadline, since it follows the
    // pointers only under the mutex.
    void remove(Deadline& deadline) {
        const std::lock_guard lock(mutex_);
        std::erase(deadlines_, &deadline);
        for (const NativeSocket socket : deadline.duplicates_) {
            close_socket(socket);
        }
        deadline.duplicates_.clear();
    }

    void watch(Deadline& deadline, NativeSocket socket) {
        const NativeSocket copy = duplicate(socket);
        if (copy == kNoSocket) return;
        const std::lock_guard lock(mutex_);
        deadline.duplicates_.push_back(copy);
        // The thread passes over a deadline already cut off, so a socket that arrives late must be
        // shut down here.
        if (deadline.is_cut_off_) shut_down(copy);
    }

    bool has_cut_off(const Deadline& deadline) {
        const std::lock_guard lock(mutex_);
        return deadline.is_cut_off_;
    }

private:
    Watchdog() {
        std::thread([this] { run(); }).detach();
    }

    [[noreturn]] void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            const auto waiting = [](const Deadline* deadline) { return !deadline->is_cut_off_; };
            // Deadlines already cut off sort last: with one cut off at 3 s and others due at 5 s
            // and 8 s, this finds the one at 5 s.
            const auto first =
                std::ranges::min_element(deadlines_, {}, [&](const Deadline* deadline) {
                    // In parentheses, as <windows.h> may have defined `max` as a macro.
                    return waiting(deadline) ? deadline->due_
                                             : (Deadline::Clock::time_point::max)();
                });
            if (first == deadlines_.end() || !waiting(*first)) {
                changed_.wait(lock);
                continue;
            }
            // A copy, since the deadline may end while this thread waits.
            const Deadline::Clock::time_point due = (*first)->due_;
            // Woken early, it chooses again: while it waits for 10 s, a deadline due at 4 s may
            // have been added.
            if (changed_.wait_until(lock, due) == std::cv_status::no_timeout) continue;
            const auto now = Deadline::Clock::now();
            for (Deadline* deadline : deadlines_) {
                if (!waiting(deadline) || deadline->due_ > now) continue;
                // Set under the same lock as the shutdowns, so a caller whose read they wake finds
                // the flag true.
                deadline->is_cut_off_ = true;
                for (const NativeSocket socket : deadline->duplicates_) {
                    shut_down(socket);
                }
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Deadline*> deadlines_;
};

Deadline::Deadline(std::chrono::duration<double> limit)
    : due_(Clock::now() + std::chrono::duration_cast<Clock::duration>(limit)) {
    Watchdog::instance().add(*this);
}

Deadline::~Deadline() {
    Watchdog::instance().remove(*this);
}

void Deadline::watch(NativeSocket socket) {
    Watchdog::instance().watch(*this, socket);
}

// Can still be false just after `remaining()` falls below zero, until the thread has run.
bool Deadline::has_cut_off() const {
    return Watchdog::instance().has_cut_off(*this);
}

// With a limit of 10 s, this gives -2 s after 12 s.
std::chrono::duration<double> Deadline::remaining() const {
    return due_ - Clock::now();
}

}  // namespace quenvalor::services
