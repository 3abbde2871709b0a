// The round's sense of time. A round pauses and waits for the person only through a Pace, so a test
// can play it on a virtual clock in no time at all, and every pause ends at once when the round is
// stopped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace quenvalor::game {

using Seconds = std::chrono::duration<double>;

class Pace {
public:
    virtual ~Pace() = default;

    // Only has to go forward.
    [[nodiscard]] virtual Seconds now() const = 0;
    // Lets `duration` pass. False, and at once, when `stop` is requested.
    virtual bool pause(Seconds duration, std::stop_token stop) = 0;
    // The same, but a wake ends it early.
    virtual bool wait(Seconds limit, std::stop_token stop) = 0;
    // Ends the current or the next wait: the person did something that a round may wait for. Any
    // thread may call it.
    virtual void wake() = 0;
};

// The machine's steady clock.
class SteadyPace final : public Pace {
public:
    [[nodiscard]] Seconds now() const override;
    bool pause(Seconds duration, std::stop_token stop) override;
    bool wait(Seconds limit, std::stop_token stop) override;
    void wake() override;

private:
    bool sleep(Seconds duration, const std::stop_token& stop, bool is_wakeable);

    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::condition_variable_any woken_;
    bool is_woken_ = false;
};

}  // namespace quenvalor::game
