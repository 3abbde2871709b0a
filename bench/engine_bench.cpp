// How well and how fast the computer players play. Every figure comes from seeded deals, so two
// runs of the same build agree on the shares won, and the timings are on this one thread.
//
//   make bench

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "rules/player.h"
#include "self_play.h"

namespace quenvalor::rules {
namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kStrengthDeals = 2000;
constexpr unsigned kSpeedRounds = 4000;
constexpr std::int64_t kAttackersWin = 80;

struct Share {
    int won = 0;
    int played = 0;

    [[nodiscard]] double percent() const { return 100.0 * won / played; }
};

// Each deal is played twice, so that both sides get the computer players' cards.
// The rivals bury as a beginner would.
void report_strength(const char* rival_name, const auto& make_rival) {
    Share defending, attacking;
    for (unsigned seed = 0; seed < kStrengthDeals; ++seed) {
        const Deal ours = deal_round(seed);
        const Deal theirs = deal_round(seed, std::nullopt, casual_burial);
        const Strategy rival = make_rival(seed);
        defending.won += play_out(ours, computer_play, rival).attack_score < kAttackersWin;
        attacking.won += play_out(theirs, rival, computer_play).attack_score >= kAttackersWin;
        ++defending.played;
        ++attacking.played;
    }
    const Share both{defending.won + attacking.won, defending.played + attacking.played};
    std::printf("against %-7s won %5.1f%% of %d rounds (defending %5.1f%%, attacking %5.1f%%)\n",
                rival_name, both.percent(), both.played, defending.percent(), attacking.percent());
}

// How the sides fare when two beginners meet, for comparison.
void report_balance() {
    Share defending;
    for (unsigned seed = 0; seed < kStrengthDeals; ++seed) {
        const Deal deal = deal_round(seed, std::nullopt, casual_burial);
        defending.won += play_out(deal, casual_play, casual_play).attack_score < kAttackersWin;
        ++defending.played;
    }
    std::printf("casual against casual: the defenders won %.1f%%\n", defending.percent());
}

void report_speed() {
    std::vector<double> decisions;
    decisions.reserve(std::size_t{kSpeedRounds} * kDeckSize);
    const Strategy timed = [&](const Player& seat, const Trick& trick) {
        const auto start = Clock::now();
        Cards play = computer_play(seat, trick);
        decisions.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        return play;
    };
    for (unsigned seed = 0; seed < kSpeedRounds; ++seed) {
        play_out(deal_round(seed), timed, timed);
    }

    const auto start = Clock::now();
    for (unsigned seed = 0; seed < kSpeedRounds; ++seed) {
        play_out(deal_round(seed), computer_play, computer_play);
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;

    std::ranges::sort(decisions);
    const auto at = [&](double share) {
        return decisions[static_cast<std::size_t>(share *
                                                  static_cast<double>(decisions.size() - 1))];
    };
    const auto under_a_millisecond =
        std::ranges::lower_bound(decisions, 1000.0) - decisions.begin();
    std::printf("%.0f whole rounds a second, deal and burial included, on one thread\n",
                kSpeedRounds / elapsed.count());
    // A count, since a share rounds a single slow decision away.
    std::printf(
        "%zu decisions: median %.1f us, 99.9%% under %.1f us, slowest %.1f us, "
        "%td of them 1 ms or more\n",
        decisions.size(), at(0.5), at(0.999), decisions.back(),
        std::ssize(decisions) - under_a_millisecond);
}

}  // namespace
}  // namespace quenvalor::rules

int main() {
    using namespace quenvalor::rules;
    report_strength("casual", [](unsigned) { return Strategy(casual_play); });
    report_strength("random", [](unsigned seed) { return random_player(seed); });
    report_balance();
    report_speed();
}
