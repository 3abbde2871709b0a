"""Whole rounds in the real window, played with the real pointer: the call, the burial, a refused
lead and a lead, a follow, auto play and the records popup, in both languages and with the sound
on and off; a close in any phase; and New pressed again and again."""

import json
import os
import random
import signal
import time

import pytest

from Quen5Code import cardrules
from support.account import Player
from support.driver import ROOT, Display, GameSession, SessionError, wait_for
from support.home import loudest, save_settings, with_sound
from support.server import HANG, PASSWORD, Server

LOCALES = ROOT / "Quen5Code" / "assets" / "locales"
TEXTS = {
    "ENG": json.loads((LOCALES / "language_eng.json").read_text(encoding="utf-8")),
    "CHN": json.loads((LOCALES / "language_chn.json").read_text(encoding="utf-8")),
}
SEED = 7

HELPERS = """
from Quen5Code import cardrules
root = GameScreen.game_app.root
DIGITS = {'1': '♠', '2': '♥', '3': '♣', '4': '♦'}

def hand_buttons():
    if not root.hand_layout.children:
        return []
    return [slot.children[0] for slot in reversed(root.hand_layout.children[0].children)]

def hand():
    return [tuple(button.card) for button in hand_buttons()]

def lifted():
    return [tuple(button.card) for button in hand_buttons() if button.y > 0]

def card_of(source):
    name = source.rsplit('/', 1)[-1].removesuffix('.png')
    return (name, name) if name in ('BJ', 'RJ') else (name[:-1], DIGITS[name[-1]])

def shown(seat):
    box = root.player_trick_box[seat]
    return [card_of(picture.source) for picture in box.children[0].children] if box.children else []

# The plays before the human's turn, from the leader on.
def trick_so_far():
    return [(seat, shown(seat)) for seat in (1, 2, 3) if shown(seat)]

def legal_follow():
    bot = cardrules.RuleBasedBot(0, '♠', '7')
    bot.hand = hand()
    return [tuple(card) for card in bot.play(trick_so_far())]

"""


def card(text):
    return (text, text) if text in ("BJ", "RJ") else (text[:-1], text[-1])


def close(game):
    """Closes the game's window as SDL does for its close button, and gives the seconds until the
    process had ended, with status 0."""
    closed = time.monotonic()
    os.kill(game.pid, signal.SIGTERM)
    wait_for(lambda: game.poll() is not None, "the end of the game's process")
    took = time.monotonic() - closed
    assert game.stop() == 0
    return took


def stacked_deck(first_cards, last_cards=("",) * 4, seed=SEED):
    """Seat i is dealt the cards at i, 4 + i, 8 + i and so on: its first cards, then cards drawn at
    random, then its last cards; the last eight of the deck are the bottom. Every seven and every
    joker must be named."""
    rest = cardrules.create_deck()
    named = [[card(text) for text in cards.split()] for cards in (*first_cards, *last_cards)]
    for each in (card for cards in named for card in cards):
        rest.remove(each)
    random.Random(seed).shuffle(rest)
    hands = []
    for first, last in zip(named[:4], named[4:], strict=True):
        hands.append(first + [rest.pop() for _ in range(25 - len(first) - len(last))] + last)
    deck = [hands[seat][step] for step in range(25) for seat in range(4)] + rest
    assert len(deck) == 108
    return deck


# The human calls spades with the first card and leads the lowest diamond, which every other seat
# can beat. The others get their sevens last, too late to call, and nobody holds a pair of sevens or
# of jokers, with which a seat could anti-call.
HUMAN_HOST = stacked_deck(
    ["7♠ BJ 2♦ 2♦", "BJ A♦ K♦", "RJ A♦ K♦", "RJ Q♦ Q♦"], ["", "7♥ 7♣ 7♦", "7♥ 7♣ 7♦", "7♠"]
)
# The human holds no seven, so a computer player is the host.
COMPUTER_HOST = stacked_deck(["BJ", "BJ 7♠ 7♥ 7♦", "RJ 7♠ 7♥ 7♣", "RJ 7♣ 7♦"])


def start(game, deck, time_scale):
    """The table, with the next round's deck and pace set; the player at it."""
    player = Player(game)
    player.open_table()
    game.run(HELPERS)
    game.run(f"quenvalor._set_time_scale({time_scale}); quenvalor._stack_deck({deck!r})")
    return player


def click_cards(game, cards):
    """Selects the cards, each on its visible strip as the overlapping row shows it. Of two copies
    of a card, the first one that is not yet lifted."""
    for count, each in enumerate(cards, start=1):
        place = game.run(
            f"next(i for i, b in enumerate(hand_buttons()) if tuple(b.card) == {tuple(each)!r}"
            " and b.y == 0)"
        )
        game.click(f"hand_buttons()[{place}]", at=(0.1, 0.5))
        game.wait_until(f"len(lifted()) == {count}")


class Round:
    """A round in the real window, played as a person plays it, with a screenshot of each phase."""

    def __init__(self, player, shots, language):
        self.player = player
        self.game = player.game
        self.shots = shots
        self.texts = TEXTS[language]
        self.language = language

    def shot(self, phase):
        self.player.shot(self.shots / f"{self.language}-{phase}.png")

    def message(self):
        return self.game.run("root.message_label.text")

    def call(self):
        game = self.game
        game.click("root.new_button")
        game.wait_until("not root.calling_buttons[0].disabled")
        self.shot("1-deal")
        game.click("root.calling_buttons[0]")
        game.wait_until("len(hand()) == 33 and not root.assign_button.disabled")
        assert game.run("root.player_host_label[0].text") == self.texts["player_host_text"]
        assert game.run("root.called_img.source").endswith("spade.png")

    def bury(self):
        game = self.game
        kept = {("7", "♠"), ("BJ", "BJ"), ("2", "♦")}
        buried = [each for each in map(tuple, game.run("hand()")) if each not in kept][:8]
        click_cards(game, buried)
        self.shot("2-bury")
        game.click("root.assign_button")
        game.wait_until("len(hand()) == 25 and root.assign_button.disabled")
        assert not set(buried) & set(map(tuple, game.run("hand()")))

    def your_turn(self, hand_size):
        # Play is enabled for the whole trick; the prompt says whose turn it is.
        self.game.wait_until(
            f"root.message_label.text == {self.texts['play_message_0']!r}"
            f" and len(hand()) == {hand_size}",
            patience=60,
        )

    def lead(self):
        game = self.game
        self.your_turn(25)
        club = next(c for c in map(tuple, game.run("hand()")) if c[1] == "♣" and c[0] != "7")
        click_cards(game, [("2", "♦"), club])
        game.click("root.play_button")
        game.wait_until(f"root.message_label.text == {self.texts['play_message_2']!r}")
        self.shot("3-refused")
        assert game.run("len(hand())") == 25
        assert not game.run("root.play_button.disabled")
        game.click("root.reselect_button")
        game.wait_until("lifted() == []")
        click_cards(game, [("2", "♦")])
        # A person takes longer than the button's pause before the second press.
        self.player.press_until("root.play_button", "len(hand()) == 24")
        game.wait_until("shown(0) == [('2', '♦')]")
        self.shot("4-lead")

    def follow(self):
        game = self.game
        # Every other seat beats the lowest diamond, so the human follows in the next trick.
        self.your_turn(24)
        cards = game.run("legal_follow()")
        click_cards(game, cards)
        game.click("root.play_button")
        game.wait_until(f"len(hand()) == {24 - len(cards)}")
        self.shot("5-follow")

    def auto_play(self):
        game = self.game
        game.click("root.auto_play_button")
        game.wait_until(f"root.auto_play_button.text == {self.texts['manual_button_text']!r}")
        assert game.run("root.history_button.disabled")
        self.shot("6-auto-play")

    def result(self):
        """The popup's texts once the new records are in, and the rounds won and lost."""
        game = self.game
        game.wait_until("quenvalor.records_popup is not None", patience=120)
        game.wait_until("root.win_value_label.text != root.lose_value_label.text")
        popup = game.run("texts(quenvalor.records_popup)")
        self.shot("7-result")
        return popup, game.run("[root.win_value_label.text, root.lose_value_label.text]")


@pytest.mark.parametrize(
    ("language", "sound_effect_on"), [("ENG", True), ("CHN", False)], ids=["ENG", "CHN"]
)
def test_a_round_from_new_to_the_result_popup(tmp_path, language, sound_effect_on):
    home = tmp_path / "home"
    shots = tmp_path / "shots"
    home.mkdir()
    shots.mkdir()
    save_settings(home, language=language, sound_effect_on=sound_effect_on)
    sound = with_sound(home)
    with Display() as display, GameSession(display, home, **sound) as game:
        played = Round(start(game, HUMAN_HOST, 0.2), shots, language)
        played.call()
        # The deal's own sound loops while the cards go round.
        heard_in_deal = loudest(home)
        played.bury()
        played.lead()
        played.follow()
        played.auto_play()
        popup, won_and_lost = played.result()
        # The popup closes by its button, or by itself, and gives the table's widgets back.
        if language == "CHN":
            played.player.press("showing('关闭', quenvalor.records_popup)")
        game.wait_until("quenvalor.records_popup.content.children == []", patience=10)
        assert game.run("root.level_value_label.parent") is None
        game.wait_until("'局' in root.message_label.text or 'rounds' in root.message_label.text")
        heard = loudest(home)
        assert game.stop() == 0

    won = "Congratulations!" in popup or "恭喜!" in popup
    assert won_and_lost == (["1", "0"] if won else ["0", "1"])
    texts = {
        "ENG": ["Close", "Level: ", "Title: ", "Total Winning Rounds: ", "Worst Losing Score: "],
        "CHN": ["关闭", "等级: ", "称号: ", "总赢牌轮数: ", "最差输牌分数: "],
    }[language]
    assert set(texts) <= set(popup)
    assert TEXTS[language]["player_level_titles"][0] in popup
    if sound_effect_on:
        assert heard_in_deal > 1000
        assert heard > 1000
    else:
        assert heard == 0
    log = (next(home.glob("**/quenvalor.log"))).read_text(encoding="utf-8")
    assert "The round failed" not in log
    assert "==== Game over for this round. =====" in log


def test_auto_play_pressed_in_the_humans_turn_plays_that_turn(tmp_path):
    """Play and Auto Play clicked together on the first lead make one play, the person's; then,
    back to playing by hand, Auto Play clicked while the table waits for a lead and for a follow
    plays that turn within a second, on a pace at which the time-out is 18 seconds away."""
    with Display() as display, GameSession(display, tmp_path) as game:
        played = Round(start(game, HUMAN_HOST, 0.3), tmp_path, "ENG")
        played.call()
        played.bury()
        played.your_turn(25)
        click_cards(game, [("2", "♦")])
        game.click("root.play_button")
        game.click("root.auto_play_button")
        game.wait_until("shown(0) == [('2', '♦')] and root.auto_play_button.text == 'Manual'")
        assert game.run("len(hand())") == 24

        took = {}
        while len(took) < 2:
            played.player.press_until(
                "root.auto_play_button", "root.auto_play_button.text == 'Auto Play'"
            )
            game.wait_until(
                f"root.message_label.text == {TEXTS['ENG']['play_message_0']!r}", patience=60
            )
            size, is_lead = game.run("[len(hand()), trick_so_far() == []]")
            # Again until the switch shows, since a press may fall within the button's pause
            # after the one before; the turn's play is timed from the switch.
            played.player.press_until(
                "root.auto_play_button", "root.auto_play_button.text == 'Manual'"
            )
            switched = time.monotonic()
            game.wait_until(f"len(hand()) < {size}", patience=5)
            took.setdefault("lead" if is_lead else "follow", time.monotonic() - switched)
            played.shot("auto-play-in-turn")
        assert game.stop() == 0

    assert max(took.values()) < 1, took
    log = game.log()
    assert "Thinking time is up, using auto play." not in log
    assert "The round failed" not in log


# Ten experience short of level 20, where the third title begins: any round rises in both.
RECORDS = {
    "current_level": 19,
    "current_exp": 3990,
    "current_title_level": 1,
    "total_winning_rounds": 4,
    "total_losing_rounds": 2,
    "best_winning_score": 120,
    "worst_losing_score": 85,
}

# What the records popup's widgets show, as it happens: the round goes too fast to look.
WATCH_RECORDS = """
placed, levels, maxima, belts = [], [], [], []
for name in ('level_up_img', 'title_up_img'):
    getattr(root, name).bind(parent=lambda widget, parent, name=name: placed.append(
        (name, parent is not None and parent is quenvalor.records_popup.content)))
root.level_value_label.bind(text=lambda widget, text: levels.append(text))
root.exp_progress_bar.bind(max=lambda widget, value: maxima.append(value))
root.title_belt.bind(source=lambda widget, source: belts.append(source.rsplit('/', 1)[-1]))
"""


def test_a_logged_in_round_builds_on_the_accounts_records_and_sends_them_back(tmp_path):
    with Server() as server:
        ann = server.world.add_account("ann@example.com", **RECORDS)
        with Display() as display, GameSession(display, tmp_path, **server.env) as game:
            player = start(game, COMPUTER_HOST, 0.05)
            # The table was built for a new player, of the first title.
            assert game.run("root.title_belt.source").endswith("title_belt_1.png")
            player.log_in_through_form("ann@example.com", PASSWORD)
            game.run(WATCH_RECORDS)
            player.press_until("root.new_button", "len(hand()) > 0")
            wait_for(lambda: len(server.calls_to("/api/profile/progress/")) == 2, "the records")
            game.wait_until("len(placed) == 4")
            seen = game.run("[levels, maxima, belts, placed]")
            shown = game.run(
                "[root.title_value_label.text, root.player_title_label[0].text,"
                " root.win_value_label.text, root.lose_value_label.text]"
            )
            assert game.stop() == 0

    levels, maxima, belts, placed = seen
    # It opens with the account's records from before the round, belt and all, then rises.
    assert levels == ["19", "20"]
    assert maxima == [200 * 20, 200 * 21]
    assert belts == ["title_belt_2.png", "title_belt_3.png"]
    # Both animations come into the popup together, and the title's stays longer.
    assert placed == [
        ["level_up_img", True],
        ["title_up_img", True],
        ["level_up_img", False],
        ["title_up_img", False],
    ]
    scores, records = (call.json for call in server.calls_to("/api/profile/progress/"))
    assert list(scores) == ["table_score", "bottom_score", "last_trick_length"]
    assert scores["table_score"] <= 200
    assert scores["last_trick_length"] <= 10
    # One round more, on top of what the account held, and the server has it.
    assert records["total_winning_rounds"] + records["total_losing_rounds"] == 7
    assert (records["current_level"], records["current_title_level"]) == (20, 2)
    title = TEXTS["ENG"]["player_level_titles"][2]
    assert shown[:2] == [title, title]
    assert shown[2:] == [str(records["total_winning_rounds"]), str(records["total_losing_rounds"])]
    assert {key: ann.profile[key] for key in records} == records


def test_closing_the_window_while_the_round_waits_for_the_server_exits_at_once(tmp_path):
    with Server() as server:
        server.world.add_account("ann@example.com")
        with Display() as display, GameSession(display, tmp_path, **server.env) as game:
            player = start(game, COMPUTER_HOST, 0.05)
            player.log_in_through_form("ann@example.com", PASSWORD)
            fetched = len(server.calls_to("/api/dataprofile/"))
            server.fail(HANG, "/api/dataprofile/")
            player.press_until("root.new_button", "len(hand()) > 0")
            # The round's end asks for the profile, and the server keeps it waiting.
            wait_for(lambda: len(server.calls_to("/api/dataprofile/")) > fetched, "the request")
            took = close(game)
    assert took < 2
    assert game.stderr == ""
    assert "==== Bye! See you next time! ====" in game.log()


# While the cards are dealt, while the human buries, while a computer host buries, during the
# human's turn, and while the records popup is open.
@pytest.mark.parametrize(
    ("deck", "until"),
    [
        (HUMAN_HOST, "len(hand()) > 3"),
        (HUMAN_HOST, "not root.calling_buttons[0].disabled"),
        (COMPUTER_HOST, "len(hand()) == 25"),
        (COMPUTER_HOST, "not root.play_button.disabled"),
        (COMPUTER_HOST, "quenvalor.records_popup is not None"),
    ],
    ids=["deal", "call", "computer-burial", "turn", "records"],
)
def test_closing_the_window_in_any_phase_exits_cleanly_within_two_seconds(tmp_path, deck, until):
    with Display() as display, GameSession(display, tmp_path) as game:
        # Fast enough for the human's turns to time out into auto play.
        start(game, deck, 0.05)
        game.click("root.new_button")
        game.wait_until(until, patience=120)
        took = close(game)
    assert took < 2
    assert game.stderr == ""
    assert "==== Bye! See you next time! ====" in game.log()


def test_new_pressed_again_and_again_leaves_one_round_that_plays_out_and_then_another(tmp_path):
    with Display() as display, GameSession(display, tmp_path) as game:
        start(game, COMPUTER_HOST, 0.05)
        # The seams refuse what no round could be dealt from or paced by.
        for bad in (
            "quenvalor._stack_deck(cardrules.create_deck()[1:])",
            "quenvalor._set_time_scale(-1)",
        ):
            with pytest.raises(SessionError, match="ValueError"):
                game.run(bad)
        threads = len(os.listdir(f"/proc/{game.pid}/task"))
        moments = random.Random(SEED)
        for _press in range(40):
            game.run("quenvalor.start_new_game()")
            time.sleep(moments.uniform(0, 0.4))
            # The window goes on drawing whatever the round thread is doing.
            game.frames(1)
        # A real press last, past the button's pause, on a deck where nobody waits for the human's
        # burial, which has no time limit.
        game.run(f"quenvalor._stack_deck({COMPUTER_HOST!r})")
        game.click("root.new_button")
        game.wait_until("root.message_label.text == 'Played 1 rounds.'", patience=120)
        wait_for(lambda: "==== Game over for this round. =====" in game.log(), "the round's end")
        # The stopped rounds' threads have all ended, and so has the last one.
        wait_for(
            lambda: len(os.listdir(f"/proc/{game.pid}/task")) <= threads, "the rounds' threads' end"
        )
        assert game.run("len(hand())") == 0

        # The next round's popup takes the same widgets, and a guest is reminded to log in after
        # every second round, and then shown the log-in.
        game.run(f"quenvalor._stack_deck({COMPUTER_HOST!r}); quenvalor.start_new_game()")
        wait_for(lambda: game.log().count("Game over for this round") == 2, "the second round")
        game.wait_until("any(shows('Login Reminder', popup) for popup in popups())")
        game.wait_until("shows('Register')")
        assert game.run("root.lose_value_label.parent is None or root.lose_value_label.text")
        assert game.stop() == 0
    log = game.log()
    assert log.count("==== Game over for this round. =====") == 2
    assert "The round failed" not in log
    assert "Could not show the round" not in log
    assert game.stderr == ""
