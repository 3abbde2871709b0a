"""Saved rounds in the real window against the stand-in server: a round saved in play, the game
closed, and the round loaded and played to its end; what the server's copy allows; a file that is
damaged or holds no round; and saves that fail and leave the one before them loadable."""

import json
import pickle
import shutil

import pytest

from Quen5Code import cardrules
from support.account import Player
from support.driver import ROOT, GameSession, wait_for
from support.server import ERROR_PAGE, PASSWORD, Server
from support.table import HELPERS, computer_host_deck

EMAIL = "ann@example.com"
ENGLISH = json.loads((ROOT / "Quen5Code/assets/locales/language_eng.json").read_text("utf-8"))
KEYS = [
    "game_state_id",
    "is_called",
    "called_suit",
    "host_player",
    "is_anti_called",
    "anti_called_trump",
    "bottom_cards",
    "trump_rank",
    "trump_suit",
    "saved_scores",
    "saved_hands",
    "saved_partners",
    "saved_teams",
    "saved_trick_winner",
    "trick_history",
    "is_partner_revealed",
    "suit_empty_players",
]
MEMORY_ALLOWED = 64 * 1024 * 1024


def saved_file(home):
    found = list(home.glob("**/game_state_save.pkl"))
    return found[0] if found else None


def attack_points(record):
    """The points of the finished tricks that the attackers took."""
    trump = {"trump_suit": record["trump_suit"], "trump_rank": record["trump_rank"]}
    return sum(
        cardrules.calculate_score(trick)
        for trick in record["trick_history"]
        if cardrules.get_winner(trick, **trump) in record["saved_teams"][1]
    )


class Table:
    """The game at its table, as Ann plays it."""

    def __init__(self, game):
        self.game = game
        self.player = Player(game)
        self.player.open_table()
        game.run(HELPERS)

    def run(self, source):
        return self.game.run(source)

    def message(self):
        return self.player.message()

    def start_round(self, time_scale=0.05):
        self.run(f"quenvalor._set_time_scale({time_scale})")
        self.run(f"quenvalor._stack_deck({computer_host_deck()!r})")
        self.player.press_until("root.new_button", "len(hand()) > 0")
        self.game.wait_until("len(hand()) == 25")
        self.sizes = {25}

    def wait_for_turns(self, turns):
        """Until the human has played to this many tricks of the round, the hand shrinking once
        in each."""

        def played():
            self.sizes.add(len(self.run("hand()")))
            return len(self.sizes) > turns

        wait_for(played, f"{turns} turns of the human")

    def press_save_after(self, turns):
        """Presses Save in the trick after the human's turns, again until the press is taken, and
        waits for a turn more."""
        self.wait_for_turns(turns)
        self.player.press_until_logged("root.save_button", "Saving game state locally")
        self.wait_for_turns(turns + 1)

    def load(self, time_scale=0.05):
        """Presses Load until the press is taken, as a person does whose first press fell within
        the button's pause."""
        self.run(f"quenvalor._set_time_scale({time_scale})")
        self.player.press_until_logged("root.load_button", "Loading saved game state...")

    def wait_for_message(self, text):
        self.game.wait_until(f"root.message_label.text == {text!r}")

    def wait_for_the_end(self):
        self.game.wait_until("quenvalor.records_popup is not None", patience=120)


@pytest.fixture(scope="module")
def server():
    with Server() as server:
        server.world.add_account(EMAIL, nickname="Ann")
        yield server


@pytest.fixture(scope="module")
def saved(display, server, tmp_path_factory):
    """Ann's game, logged in and closed after a save in play: its home, the saved file's bytes and
    the server's copy of the save."""
    home = tmp_path_factory.mktemp("saved")
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        table.player.log_in_through_form(EMAIL, PASSWORD)
        table.start_round()
        table.press_save_after(turns=1)
        assert game.stop() == 0
    return home, saved_file(home).read_bytes(), dict(server.world.accounts[EMAIL].game_state)


@pytest.fixture
def home(saved, server, tmp_path):
    """A copy of the saved game's home, and the server's copy as the save left it."""
    copy = tmp_path / "home"
    shutil.copytree(saved[0], copy)
    server.world.accounts[EMAIL].game_state = dict(saved[2])
    server.world.game_params["game"]["max_load_count_premium"] = 6
    return copy


def test_a_round_saved_in_play_is_loaded_after_a_restart_and_played_to_its_end(
    display, server, home
):
    ann = server.world.accounts[EMAIL]
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        assert table.run("root.login_button.text") == "Log Out"
        table.start_round()
        table.press_save_after(turns=3)
        record = pickle.loads(saved_file(home).read_bytes())
        at_save = dict(ann.game_state)
        table.wait_for_the_end()
        assert game.stop() == 0

    assert list(record) == KEYS
    assert record["game_state_id"].startswith("Quen5-Ann-")
    played = [cards for trick in record["trick_history"] for seat, cards in trick if seat == 0]
    assert played
    assert len(record["saved_hands"][0]) + sum(map(len, played)) == 25
    # The points of the snapshot's own moment, whatever the round had taken since.
    assert at_save == {
        "game_state_id": record["game_state_id"],
        "game_state_load_count": 0,
        "game_state_total_scores": min(attack_points(record), 200),
    }

    progress = len(server.calls_to("/api/profile/progress/"))
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        table.load(time_scale=0.1)
        game.wait_until(f"sorted(hand()) == {sorted(record['saved_hands'][0])!r}")
        # The finished tricks are shown again, and the round goes on from the saved trick.
        game.wait_until(f"root.message_label.text == {ENGLISH['show_trick_history_message']!r}")
        assert table.run("root.save_button.disabled")
        game.wait_until(f"len(hand()) < {len(record['saved_hands'][0])}")
        table.wait_for_the_end()
        wait_for(lambda: len(server.calls_to("/api/profile/progress/")) == progress + 2, "records")
        assert "------ Starting from saved game state. ------" in game.log()
        assert "The round failed" not in game.log()
        assert game.stop() == 0
    assert ann.game_state == {**at_save, "game_state_load_count": 1}


LIMIT_TITLE = "Cannot Load Saved Game"
LIMIT = "The saved game state has been loaded 1 times, \nand cannot be loaded again."


@pytest.mark.parametrize(
    ("server_copy", "message", "popup", "loads"),
    [
        ({"game_state_load_count": 1}, "Verifying saved game state...", None, True),
        (
            {"game_state_load_count": 2},
            "Verifying saved game state...",
            [LIMIT_TITLE, LIMIT],
            False,
        ),
        ({"game_state_id": "Quen5-Ann-1"}, "Game state does not match the saved one.", None, False),
    ],
    ids=["the-last-load", "over-the-limit", "saved-on-another-device"],
)
def test_the_servers_copy_decides_whether_the_save_loads(
    display, server, home, server_copy, message, popup, loads
):
    server.world.game_params["game"]["max_load_count_premium"] = 1
    ann = server.world.accounts[EMAIL]
    ann.game_state.update(server_copy)
    before = dict(ann.game_state)
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        table.load()
        table.wait_for_message(message)
        if popup:
            table.player.wait(f"shows({popup[0]!r})")
            assert table.run(f"shows({popup[1]!r})")
        if loads:
            game.wait_until("len(hand()) > 0")
        else:
            game.frames(60)
            assert table.run("hand()") == []
        assert game.stop() == 0
    count = before["game_state_load_count"]
    assert ann.game_state == {**before, "game_state_load_count": count + 1 if loads else count}


def test_numbers_beyond_the_game_in_the_servers_copy_read_as_missing(display, server, home):
    ann = server.world.accounts[EMAIL]
    ann.game_state.update(game_state_load_count=2**63, game_state_total_scores=2**62)
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        table.load()
        game.wait_until("len(hand()) > 0")
        table.player.press_until("root.auto_play_button", "root.auto_play_button.text == 'Manual'")
        table.wait_for_the_end()
        wait_for(lambda: "==== Game over for this round. =====" in game.log(), "the round's end")
        log = game.log()
        assert game.stop() == 0
    # A first load, whose round starts from no points and ends as a round does.
    assert "Saved game state has been loaded 0 times, max load count is 6." in log
    assert ann.game_state["game_state_load_count"] == 1
    assert "Abnormal scores!" not in log


def third_copy(record):
    record["saved_hands"][1][0] = record["saved_hands"][0][0]
    return pickle.dumps(record)


def one_list_many_times(record):
    """3.7 KB: a trick of one play 500 times, whose 500 cards are one card, 500 times over; as
    the copies that the round would make of it, 125 million cards."""
    trick = [(0, [record["saved_hands"][0][0]] * 500)] * 500
    return {**record, "trick_history": [trick] * 500}


@pytest.mark.parametrize(
    "damage",
    [
        lambda record: b"\x80\x05garbage",
        lambda record: pickle.dumps(["not", "a", "record"]),
        lambda record: pickle.dumps({**record, "saved_hands": record["saved_hands"][:3]}),
        lambda record: pickle.dumps({**record, "bottom_cards": [("8", "♠"), ("1", "★")]}),
        third_copy,
        lambda record: pickle.dumps(one_list_many_times(record)),
    ],
    ids=[
        "not-a-pickle",
        "not-a-record",
        "three-hands",
        "unknown-cards",
        "a-third-copy",
        "one-list-many-times",
    ],
)
def test_a_file_that_holds_no_round_is_refused_before_it_uses_a_load(display, server, home, damage):
    ann = server.world.accounts[EMAIL]
    before = dict(ann.game_state)
    record = pickle.loads(saved_file(home).read_bytes())
    saved_file(home).write_bytes(damage(record))
    asked = len(server.calls_to("/api/profile/gamestate/"))
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        memory = game.memory(peak=True)
        table.load()
        table.wait_for_message("No saved game state found.")
        assert game.memory(peak=True) - memory < MEMORY_ALLOWED
        assert game.stop() == 0
    assert ann.game_state == before
    assert len(server.calls_to("/api/profile/gamestate/")) == asked


def test_a_save_is_loaded_only_by_a_player_who_is_logged_in(display, server, saved, tmp_path):
    saved_file_copy = tmp_path / ".local/share/quenvalor/game_state_save.pkl"
    saved_file_copy.parent.mkdir(parents=True)
    saved_file_copy.write_bytes(saved[1])
    with GameSession(display, tmp_path, **server.env) as game:
        table = Table(game)
        # As a log-out leaves it.
        table.run("root.load_button.disabled = False")
        table.load()
        table.wait_for_message("Please log in first.")
        assert game.stop() == 0


def test_a_save_that_the_server_refuses_leaves_the_save_before_it_loadable(
    display, server, home, saved
):
    ann = server.world.accounts[EMAIL]
    record = pickle.loads(saved[1])
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        table.start_round()
        server.fail(ERROR_PAGE, "/api/profile/gamestate/")
        table.press_save_after(turns=2)
        table.player.wait("shows('Cannot Save Game')")
        assert table.run("shows('Unable to save game state.')")
        assert saved_file(home).read_bytes() == saved[1]
        assert ann.game_state == saved[2]

        server.recover()
        table.run("[popup.dismiss() for popup in popups()]")
        table.load()
        game.wait_until(f"sorted(hand()) == {sorted(record['saved_hands'][0])!r}")
        assert game.stop() == 0
    assert ann.game_state == {**saved[2], "game_state_load_count": 1}


def test_a_save_without_the_network_leaves_the_save_before_it(display, tmp_path):
    with Server() as server:
        server.world.add_account(EMAIL, nickname="Ann")
        with GameSession(display, tmp_path, **server.env) as game:
            table = Table(game)
            table.player.log_in_through_form(EMAIL, PASSWORD)
            table.start_round()
            table.press_save_after(turns=1)
            before = saved_file(tmp_path).read_bytes()
            at_save = dict(server.world.accounts[EMAIL].game_state)
            server.unplug()
            table.player.press_until("root.save_button", "shows('No Network Connection')")
            assert table.run("shows('Unable to save game state.')")
            assert game.stop() == 0
        assert saved_file(tmp_path).read_bytes() == before
        assert server.world.accounts[EMAIL].game_state == at_save
