#include "services/deadline.h"

#include <array>
#include <future>

#include <gmock/gmock.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace quenvalor::services {
namespace {

using namespace std::chrono_literals;

// A connected pair of sockets, the far end standing for a server that never answers. A read of the
// near end gives up after a minute, so that a deadline that fails to cut fails the test and does
// not hang it.
class Line {
public:
    Line() {
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends_.data()), 0);
        const timeval guard{.tv_sec = 60, .tv_usec = 0};
        ::setsockopt(near(), SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    }
    ~Line() {
        for (const int end : ends_) {
            ::close(end);
        }
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    [[nodiscard]] int near() const { return ends_[0]; }
    [[nodiscard]] int far() const { return ends_[1]; }

    // What a read of the near end gives: the bytes read, 0 once it is shut down, -1 on a failure.
    [[nodiscard]] ssize_t read() const {
        char byte = 0;
        return ::recv(near(), &byte, 1, 0);
    }

private:
    std::array<int, 2> ends_{-1, -1};
};

TEST(Deadline, WakesAReadThatWaitsPastIt) {
    const Line line;
    Deadline deadline(50ms);
    deadline.watch(line.near());
    auto reading = std::async(std::launch::async, [&] { return line.read(); });

    EXPECT_EQ(reading.get(), 0);
    EXPECT_TRUE(deadline.has_cut_off());
}

TEST(Deadline, LeavesAnsweredCallsAlone) {
    const Line line;
    {
        Deadline deadline(1h);
        deadline.watch(line.near());
        ASSERT_EQ(::send(line.far(), "x", 1, 0), 1);
        EXPECT_EQ(line.read(), 1);
        EXPECT_FALSE(deadline.has_cut_off());
    }
    // Ended, the deadline no longer holds the socket: the line still carries data.
    ASSERT_EQ(::send(line.far(), "y", 1, 0), 1);
    EXPECT_EQ(line.read(), 1);
}

TEST(Deadline, CutsASocketConnectedAfterItPassed) {
    const Line first;
    const Line second;
    Deadline deadline(10ms);
    deadline.watch(first.near());
    EXPECT_EQ(first.read(), 0);

    deadline.watch(second.near());
    EXPECT_EQ(second.read(), 0);
}

// Each call shuts down only its own sockets, whichever ends first.
TEST(Deadline, CallsOnManyThreadsEachKeepTheirOwn) {
    constexpr int kCalls = 8;
    std::array<Line, kCalls> lines;
    std::vector<std::future<bool>> calls;
    for (int call = 0; call < kCalls; ++call) {
        calls.push_back(std::async(std::launch::async, [&, call] {
            const bool is_cut = call % 2 == 0;
            Deadline deadline(is_cut ? std::chrono::milliseconds(5 * call) : 1h);
            deadline.watch(lines[call].near());
            if (!is_cut) {
                EXPECT_EQ(::send(lines[call].far(), "x", 1, 0), 1);
            }
            return lines[call].read() == 0 && deadline.has_cut_off();
        }));
    }
    for (int call = 0; call < kCalls; ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(calls[call].get(), call % 2 == 0);
    }
}

}  // namespace
}  // namespace quenvalor::services
