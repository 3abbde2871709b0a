"""The card engine as Python sees it. The rules themselves are tested in tests/core."""

import random
from collections import Counter
from types import SimpleNamespace

import pytest

from Quen5Code import cardrules as rules

HEARTS = ("♥", "7")


def cards(text):
    return [
        (word, word) if word in rules.JOKERS else (word[:-1], word[-1]) for word in text.split()
    ]


def bot_with(hand, **members):
    bot = rules.RuleBasedBot(1, *HEARTS)
    vars(bot).update(hand=hand, **members)
    return bot


def test_a_new_bot_has_every_member_of_a_seat():
    assert rules.SUITS + rules.JOKERS == ["♠", "♥", "♣", "♦", "BJ", "RJ"]
    assert vars(rules.RuleBasedBot(2, None, rules.LEAD_RANK)) == {
        "player_id": 2,
        "nickname": "Bot 2",
        "partner_id": [],
        "trump_suit": None,
        "trump_rank": "7",
        "score": 0,
        "hand": [],
        "has_anti_called": False,
        "is_anti_called": False,
        "calling_card_counts": dict.fromkeys(rules.SUITS + rules.JOKERS, 0),
        "suit_empty_players": {suit: [] for suit in rules.SUITS},
        "trick_history": [],
    }


@pytest.mark.parametrize("trump_suit", ["♠", "RJ", None])
def test_python_can_run_a_whole_round(trump_suit):
    trump = {"trump_suit": trump_suit, "trump_rank": "7"}
    deck = rules.create_deck()
    random.Random(1).shuffle(deck)
    bots = [rules.RuleBasedBot(seat, trump_suit, "7") for seat in range(4)]
    for dealt, card in enumerate(deck[:100]):
        bots[dealt % 4].hand.append(card)

    taken, _ = rules.pickup_bottom(bots[0].hand, deck[100:], **trump)
    bots[0].hand, bottom = rules.discard_bottom(taken, **trump, is_baguo=False, called_suit=None)
    bots, _, _ = rules.find_partners(bots, ("7", "♠"), 0)

    leader, seen, score = 0, list(bottom), rules.calculate_score([(0, bottom)])
    while bots[leader].hand:
        trick = []
        for bot in bots[leader:] + bots[:leader]:
            played = bot.play(trick)
            if trick:
                assert rules.is_legal_follow(bot.hand, trick[0][1], played, **trump)
            for card in played:
                bot.hand.remove(card)
            trick.append((bot.player_id, played))
            seen += played
        score += rules.calculate_score(trick)
        leader = rules.get_winner(trick, **trump)
    assert (Counter(seen), score) == (Counter(deck), 200)


def test_suits_and_patterns():
    hand = cards("2♠ 7♣ 6♠ 8♠ BJ 6♠ 8♠ 3♥ 3♥")
    by_rank = sorted(hand, key=lambda card: rules.card_sort_key(card, *HEARTS))
    assert by_rank == cards("BJ 7♣ 3♥ 3♥ 8♠ 8♠ 6♠ 6♠ 2♠")
    assert [rules.get_card_suit(card, *HEARTS) for card in hand[:2]] == ["♠", "TRUMP"]
    assert rules.get_cards_of_suit(hand, "TRUMP", "TRUMP", "7") == cards("7♣ BJ")
    assert rules.get_pairs(hand, *HEARTS) == cards("3♥ 8♠ 6♠")
    assert rules.get_pairs_tractors(hand, *HEARTS) == (cards("3♥ 8♠ 6♠"), [cards("8♠ 8♠ 6♠ 6♠")])
    assert rules.detect_pattern(cards("6♠ 8♠ 6♠ 8♠"), *HEARTS) == "tractor"
    assert not rules.is_valid_lead(hand, *HEARTS)

    hands = [cards("A♠ 9♠"), [], cards("K♠"), []]
    verdict = rules.is_valid_flush_lead("flush", hands[0], 0, hands, *HEARTS)
    assert verdict == (cards("9♠"), "fail_single")


@pytest.mark.parametrize(
    ("hand", "status", "figure", "candidate"),
    [
        ("2♠ 2♠ 3♠ 4♣", "enough", True, "2♠ 2♠ 3♠"),
        ("2♠ 3♠ 4♣", "enough", False, "2♠ 3♠"),
        ("2♠ 4♣ 7♠", "shorter", 1, "2♠"),
        ("4♣ 7♠", "shorter", 0, "4♣ 7♠"),
    ],
)
def test_what_a_hand_has_for_a_lead(hand, status, figure, candidate):
    match = rules.find_matching_pattern(cards(hand), cards("A♠ A♠"), *HEARTS)
    assert match == (status, figure, cards(candidate))


def test_answers_to_a_tractor():
    lead, held = cards("A♠ A♠ K♠ K♠"), cards("3♠ 3♠ 2♠ 2♠")
    assert rules.find_tractor_follow_response([lead], [held]) == held
    assert rules.is_exact_pattern_match("tractor", lead, held, *HEARTS)
    assert not rules.is_exact_pattern_match("tractor", lead, cards("4♠ 4♠ 2♠ 2♠"), *HEARTS)


def test_any_object_with_a_hand_can_be_a_seat():
    seats = [SimpleNamespace(hand=cards(hand)) for hand in ["7♠", "", "", "2♣"]]
    assert rules.find_partners(seats, ("7", "♠"), host_player=3) == (seats, [3, 0], [1, 2])
    assert [seat.partner_id for seat in seats] == [[3], [2], [1], [0]]


def test_giving_up_buries_one_called_card():
    hand = cards("7♥ 7♥ 2♠ 3♠ 4♠ 5♠ 6♠ 8♠ 9♠ 10♠")
    kept, bottom = rules.discard_bottom(hand, *HEARTS, is_baguo=True, called_suit="♥")
    assert (kept.count(("7", "♥")), bottom.count(("7", "♥")), len(bottom)) == (1, 1, 8)


@pytest.mark.parametrize(
    "card", [None, "7♠", ("7",), ("7", "♠", "♠"), (7, "♠"), ("1", "♠"), ("BJ", "♠"), ("BJ", "RJ")]
)
def test_a_malformed_card_is_refused(card):
    with pytest.raises(TypeError):
        rules.get_card_suit(card, *HEARTS)
    with pytest.raises(TypeError):
        bot_with([card]).play([])


ACE = cards("A♠")
IMPOSSIBLE = {
    "unknown trump": lambda: rules.detect_pattern(ACE, "X", "7"),
    "joker as trump rank": lambda: rules.detect_pattern(ACE, "♥", "BJ"),
    "unknown suit": lambda: rules.get_cards_of_suit(ACE, "BJ", *HEARTS),
    "three copies": lambda: rules.get_pairs(ACE * 3, *HEARTS),
    "empty lead": lambda: rules.is_legal_follow(ACE, [], [], *HEARTS),
    "mixed lead": lambda: rules.find_matching_pattern(ACE, cards("2♠ 2♣"), *HEARTS),
    "empty trick": lambda: rules.get_winner([], *HEARTS),
    "fifth seat in a trick": lambda: rules.get_winner([(4, ACE)], *HEARTS),
    "fifth seat leading": lambda: rules.is_valid_flush_lead("flush", ACE, 4, [[]] * 4, *HEARTS),
    "three hands": lambda: rules.is_valid_flush_lead("flush", ACE, 0, [[]] * 3, *HEARTS),
    "no tractor": lambda: rules.find_tractor_follow_response([ACE], [[]]),
    "too few to bury": lambda: rules.discard_bottom(ACE, *HEARTS),
    "no called suit": lambda: rules.discard_bottom(rules.create_deck(), *HEARTS, is_baguo=True),
    "no host": lambda: rules.find_partners([bot_with([])] * 4, ("7", "♠")),
    "no seats": lambda: rules.find_partners([None] * 4, ("7", "♠"), 0),
    "empty hand": lambda: bot_with([]).play([]),
    "short hand": lambda: bot_with(ACE).play([(0, cards("2♠ 2♠"))]),
    "unknown partner": lambda: bot_with(ACE, partner_id=[-1]).play([]),
    "empty trick remembered": lambda: bot_with(ACE, trick_history=[[]]).play([]),
}


@pytest.mark.parametrize("call", IMPOSSIBLE.values(), ids=IMPOSSIBLE)
def test_an_impossible_argument_is_refused(call):
    with pytest.raises((ValueError, TypeError)):
        call()
