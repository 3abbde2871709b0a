// A limit on how long one call to a server may take as a whole. The HTTP client's own time-out
// bounds each wait for data, so a server that answers one byte a second would hold a call for
// ever; a deadline bounds the sum. While it lives, it watches the sockets that its call has
// connected, and when it passes, it shuts each of them down, which wakes a read that is waiting on
// the server and ends it at once.
//
// A deadline is made, used and ended on one thread. The watching is done by a thread of its own,
// one in each extension module that makes requests, which never touches Python: it needs no GIL
// and can go on while the interpreter ends.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace quenvalor::services {

// What the operating system calls a socket: a file descriptor, or a Windows SOCKET.
using NativeSocket = std::intptr_t;

class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit Deadline(std::chrono::duration<double> limit);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    // Watches a socket of this call, from now until the deadline ends. The deadline keeps its own
    // duplicate of the socket, so that one closed meanwhile cannot be mistaken for a new socket
    // that happens to get the same number. Shuts it down at once when the deadline has passed.
    void watch(NativeSocket socket);

    // True once the deadline has passed and its sockets were shut down.
    [[nodiscard]] bool has_cut_off() const;

    // The time left until the deadline, below zero once it has passed.
    [[nodiscard]] std::chrono::duration<double> remaining() const;

private:
    friend class Watchdog;

    Clock::time_point due_;
    std::vector<NativeSocket> duplicates_;  // Guarded by the watchdog's mutex, as is the flag.
    bool is_cut_off_ = false;
};

}  // namespace quenvalor::services
