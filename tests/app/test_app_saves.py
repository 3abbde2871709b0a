"""Saved rounds in the real window against the stand-in server: a round saved in play, the game
closed, and the round loaded and played to its end; what the server's copy allows; a file that is
damaged or holds no round; saves that fail and leave the one before them loadable; and saves whose
answer never came, after which Load takes whichever round the server names."""

import json
import pickle
import shutil

import pytest

from Quen5Code import cardrules
from support.account import Player
from support.driver import ROOT, GameSession, wait_for
from support.server import (
    DROP,
    DROP_SERVED,
    ERROR_PAGE,
    HANG,
    NOT_JSON,
    PASSWORD,
    Answer,
    Server,
    answer,
)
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
GAME_STATE = "/api/profile/gamestate/"
CANNOT_SAVE = ("Cannot Save Game", "Unable to save game state.")
UNCONFIRMED = (
    "Save Not Confirmed",
    "The save may not have reached the server.\nLoad will resume the round that it kept.",
)
UNCONFIRMED_IN_CHINESE = ("存档未确认", "存档可能未送达服务器。\n读档时将恢复服务器保存的那一局。")
GATEWAY_TIMEOUT = Answer(504, "<html><h1>504 Gateway Time-out</h1></html>", "text/html")
# The server taken away, while the network that the probe asks stays.
DOWN = "down"
MEMORY_ALLOWED = 64 * 1024 * 1024


def saved_file(home):
    found = list(home.glob("**/game_state_save.pkl"))
    return found[0] if found else None


def unsettled_file(home):
    return home / ".local/share/quenvalor/game_state_unsettled.pkl"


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

    def wait_for_popup(self, title, text):
        self.player.wait(f"shows({title!r})")
        assert self.run(f"shows({text!r})")

    def dismiss_popups(self):
        self.run("[popup.dismiss() for popup in popups()]")
        self.player.wait("not popups()")

    def wait_for_hand(self, record):
        self.game.wait_until(f"sorted(hand()) == {sorted(record['saved_hands'][0])!r}")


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
    """A copy of the saved game's home, and the server's copy as the save left it, with no fault."""
    server.recover()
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
        lambda record: pickle.dumps({**record, "game_state_id": "x" * 70_000}),
    ],
    ids=[
        "not-a-pickle",
        "not-a-record",
        "three-hands",
        "unknown-cards",
        "a-third-copy",
        "one-list-many-times",
        "too-long",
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


@pytest.mark.parametrize(
    ("fault", "popup", "loads"),
    [
        (HANG, UNCONFIRMED, "new"),
        (DROP_SERVED, UNCONFIRMED, "new"),
        (DROP, UNCONFIRMED, "before"),
        (NOT_JSON, UNCONFIRMED, "before"),
        (GATEWAY_TIMEOUT, UNCONFIRMED, "before"),
        (DOWN, CANNOT_SAVE, "before"),
        (ERROR_PAGE, CANNOT_SAVE, "before"),
    ],
    ids=[
        "kept-and-answered-after-the-time-out",
        "kept-and-the-connection-lost",
        "lost-on-the-way",
        "a-sign-in-page",
        "a-gateway",
        "no-connection",
        "refused",
    ],
)
def test_after_a_save_load_takes_the_round_that_the_server_names(
    display, server, home, saved, fault, popup, loads
):
    ann = server.world.accounts[EMAIL]
    before = pickle.loads(saved[1])
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        table.start_round()
        if fault is HANG:
            # The link's own time-out, within the press's, so that the save waits for 1 s.
            table.run("quenvalor.api_client._timeout = 1.0")
        if fault is DOWN:
            server.down()
        else:
            server.fail(fault, GAME_STATE)
        table.press_save_after(turns=2)
        table.wait_for_popup(*popup)
        if popup is CANNOT_SAVE:
            # Refused: the file is put back, and no round is kept beside it.
            assert saved_file(home).read_bytes() == saved[1]
            assert not unsettled_file(home).exists()
            new = None
        else:
            new = pickle.loads(saved_file(home).read_bytes())
            assert new["game_state_id"] != before["game_state_id"]
            assert pickle.loads(unsettled_file(home).read_bytes()) == [before]

        table.run("quenvalor.api_client._timeout = 10.0")
        server.recover()
        server.up()
        if loads == "new":
            # A save held up reaches the server now.
            wait_for(lambda: ann.game_state["game_state_id"] == new["game_state_id"], "the copy")
            named = new
        else:
            assert ann.game_state == saved[2]
            named = before
        table.dismiss_popups()
        table.load()
        table.wait_for_hand(named)
        assert game.stop() == 0
    # The round named is the file's now. A save without an answer of a newer one may still land,
    # so that one stays kept, before the one named.
    assert pickle.loads(saved_file(home).read_bytes()) == named
    if new and named is before:
        assert pickle.loads(unsettled_file(home).read_bytes()) == [new, before]
    else:
        assert not unsettled_file(home).exists()
    assert ann.game_state["game_state_load_count"] == 1


def renamed(record, number):
    return {**record, "game_state_id": f"{record['game_state_id']}-{number}"}


def ids(records):
    return [record["game_state_id"] for record in records]


def test_the_cap_on_the_kept_rounds_never_pushes_out_the_one_that_the_server_took(
    display, server, home, saved
):
    """The server took `before`, and eight saves since have had no answer: the file holds the
    eighth, and the seven before it are kept, newest first, with `before` last."""
    before = pickle.loads(saved[1])
    unanswered = [renamed(before, number) for number in range(1, 9)]
    saved_file(home).write_bytes(pickle.dumps(unanswered[-1]))
    unsettled_file(home).write_bytes(pickle.dumps([*reversed(unanswered[:-1]), before]))
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        table.start_round()
        server.fail(DROP, GAME_STATE, "PATCH")
        table.press_save_after(turns=1)
        table.wait_for_popup(*UNCONFIRMED)
        ninth = pickle.loads(saved_file(home).read_bytes())
        kept = pickle.loads(unsettled_file(home).read_bytes())
        # The oldest of the unanswered goes; the one taken stays at the end.
        assert ids(kept) == ids([*reversed(unanswered[1:]), before])

        server.recover()
        table.dismiss_popups()
        table.load()
        table.wait_for_hand(before)
        assert game.stop() == 0
    assert pickle.loads(saved_file(home).read_bytes()) == before
    kept = pickle.loads(unsettled_file(home).read_bytes())
    assert ids(kept) == ids([ninth, *reversed(unanswered[2:]), before])


def test_a_save_that_lands_after_a_load_can_still_be_loaded(display, server, home, saved):
    """The server holds the save past its time-out, and the load count with it, and takes both
    only after the player's Load has resumed the round before."""
    ann = server.world.accounts[EMAIL]
    before = pickle.loads(saved[1])
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        table.start_round()
        table.run("quenvalor.api_client._timeout = 1.0")
        server.fail(HANG, GAME_STATE, "PATCH")
        table.press_save_after(turns=2)
        table.wait_for_popup(*UNCONFIRMED)
        held = pickle.loads(saved_file(home).read_bytes())
        table.dismiss_popups()
        table.load()
        table.wait_for_hand(before)
        assert pickle.loads(saved_file(home).read_bytes()) == before
        assert pickle.loads(unsettled_file(home).read_bytes()) == [held, before]

        server.recover()
        wait_for(lambda: ann.game_state["game_state_id"] == held["game_state_id"], "the copy")
        table.run("quenvalor.api_client._timeout = 10.0")
        table.load()
        table.wait_for_hand(held)
        assert game.stop() == 0
    assert pickle.loads(saved_file(home).read_bytes()) == held
    assert not unsettled_file(home).exists()


def test_a_load_that_the_server_does_not_count_loads_nothing(display, server, home, saved):
    server.fail(answer({"detail": "No more loads."}, 403), GAME_STATE, "PATCH")
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        table.load()
        table.wait_for_message("The server did not count the load, so the round was not loaded.")
        game.frames(60)
        assert table.run("hand()") == []
        assert game.stop() == 0
    assert server.world.accounts[EMAIL].game_state == saved[2]


def test_a_refused_save_leaves_the_kept_rounds_and_one_taken_settles_them(
    display, server, home, saved
):
    """In Chinese, which the warning speaks too."""
    before = pickle.loads(saved[1])
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        table.player.press_until("root.language_button", "root.language_button.text == 'English'")
        # Slow enough for three saves, each with its popup, before the round ends.
        table.start_round(time_scale=0.2)
        server.fail(DROP, GAME_STATE)
        table.press_save_after(turns=1)
        table.wait_for_popup(*UNCONFIRMED_IN_CHINESE)
        unknown = saved_file(home).read_bytes()
        assert pickle.loads(unsettled_file(home).read_bytes()) == [before]
        table.dismiss_popups()

        server.fail(ERROR_PAGE, GAME_STATE)
        table.press_save_after(turns=2)
        table.wait_for_popup("无法保存存档", "无法保存游戏状态。")
        assert saved_file(home).read_bytes() == unknown
        assert pickle.loads(unsettled_file(home).read_bytes()) == [before]
        table.dismiss_popups()

        server.recover()
        table.press_save_after(turns=3)
        game.frames(20)
        assert table.run("not popups()")
        assert not unsettled_file(home).exists()
        taken = pickle.loads(saved_file(home).read_bytes())
        assert taken["game_state_id"] not in (
            before["game_state_id"],
            pickle.loads(unknown)["game_state_id"],
        )
        assert game.stop() == 0


@pytest.mark.parametrize(
    ("file", "unsettled"),
    [
        ("kept", lambda record: b"\x80\x05garbage"),
        ("kept", lambda record: pickle.dumps({"not": "a list"})),
        ("kept", lambda record: pickle.dumps(["x" * 600_000, record])),
        ("kept", lambda record: pickle.dumps([one_list_many_times(record)])),
        ("missing", lambda record: pickle.dumps([["not", "a", "record"], record])),
        ("damaged", lambda record: pickle.dumps([record])),
    ],
    ids=[
        "not-a-pickle",
        "not-a-list",
        "too-long",
        "no-round",
        "a-missing-file-and-one-kept",
        "a-damaged-file-and-one-kept",
    ],
)
def test_the_rounds_kept_beside_the_file_never_stop_a_load(
    display, server, home, saved, file, unsettled
):
    ann = server.world.accounts[EMAIL]
    record = pickle.loads(saved[1])
    unsettled_file(home).write_bytes(unsettled(record))
    if file == "missing":
        saved_file(home).unlink()
    elif file == "damaged":
        saved_file(home).write_bytes(b"\x80\x05garbage")
    with GameSession(display, home, **server.env) as game:
        table = Table(game)
        table.load()
        table.wait_for_hand(record)
        assert game.stop() == 0
    assert pickle.loads(saved_file(home).read_bytes()) == record
    assert not unsettled_file(home).exists()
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
