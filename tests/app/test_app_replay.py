"""Recent tricks shown again in the real window, chosen in the History popup: during a round,
before the next computer player's turn, with the trick in progress put back on the table after
them; and after the round, where New ends the replay at once."""

import itertools
import json

from support.account import Player
from support.driver import ROOT, Display, GameSession, wait_for
from support.server import PASSWORD, Server
from support.table import HELPERS, computer_host_deck

ENGLISH = json.loads((ROOT / "Quen5Code/assets/locales/language_eng.json").read_text("utf-8"))
STARTED = ENGLISH["show_trick_history_message"]
COMPLETE = ENGLISH["complete_trick_history_message"]

# Every frame's message and trick boxes, with the clock's time; the message and the boxes at every
# change of either, however many come within a frame; and the sizes that the hand has had since it
# was dealt.
WATCH = """
frames = []
changes = []
sizes = []

def watch(dt):
    frames.append((Clock.get_boottime(), root.message_label.text, [shown(s) for s in range(4)]))
    size = len(hand())
    if (size == 25 or sizes) and size not in sizes:
        sizes.append(size)

def changed(*_):
    changes.append((root.message_label.text, [shown(s) for s in range(4)]))

Clock.schedule_interval(watch, 0)
root.message_label.bind(text=changed)
for box in root.player_trick_box:
    box.bind(children=changed)
"""


def replay_in(changes):
    """The tricks that the replay drew, each as its boxes grew from empty; the last one goes on
    after the replay until it has four plays again. None until then."""
    start = next(i for i, change in enumerate(changes) if change[0] == STARTED)
    end = next(i for i in range(start, len(changes)) if changes[i][0] == COMPLETE)
    tricks = []
    for at in range(start, len(changes)):
        boxes = changes[at][1]
        if not any(boxes):
            if not tricks or tricks[-1]:
                tricks.append([])
        # Boxes emptied one by one are no play.
        elif tricks and (not tricks[-1] or filled(boxes) > filled(tricks[-1][-1])):
            tricks[-1].append(boxes)
        if at > end and all(boxes) and boxes != changes[end][1]:
            return tricks
    return None


def filled(boxes):
    return sum(map(bool, boxes))


def grows_play_by_play(tables):
    """Each table adds one seat's play to the one before it and changes nothing else."""
    for before, after in itertools.pairwise(tables):
        added = [seat for seat in range(4) if before[seat] != after[seat]]
        if len(added) != 1 or before[added[0]]:
            return False
    return True


def confirm_history(player):
    """Confirms the count that the History popup offers first; the counts that it offered."""
    player.press_until("root.history_button", "shows('Confirm')")
    spinner = "next(w for w in top().walk() if type(w).__name__ == 'StyledSpinner')"
    offered = player.run(f"[{spinner}.text, list({spinner}.values)]")
    player.press_text("Confirm")
    player.wait("not popups()")
    return offered


def counts_up_to(most):
    """1, 4, 7 and on, and the most."""
    return [str(count) for count in sorted({*range(1, most + 1, 3), most})]


def test_tricks_shown_again_in_a_round_and_after_it(tmp_path):
    with Server() as server:
        server.world.add_account("ann@example.com")
        with Display() as display, GameSession(display, tmp_path, **server.env) as game:
            player = Player(game)
            player.open_table()
            player.log_in_through_form("ann@example.com", PASSWORD)
            game.run(HELPERS)
            game.run(WATCH)
            game.run(
                f"quenvalor._set_time_scale(0.2); quenvalor._stack_deck({computer_host_deck()!r})"
            )
            player.press_until("root.new_button", "len(hand()) > 0")
            # The human has played to three tricks, so two of them are over.
            game.wait_until("len(sizes) > 3", patience=60)
            chosen, offered = confirm_history(player)
            game.wait_until(f"root.message_label.text == {COMPLETE!r}", patience=60)
            tricks = wait_for(lambda: replay_in(game.run("changes")), "the trick in progress")

            game.wait_until("quenvalor.records_popup is not None", patience=120)
            wait_for(lambda: "==== Game over for this round. =====" in game.log(), "the end")
            game.run("[popup.dismiss() for popup in popups()]")
            after_the_round = confirm_history(player)
            game.wait_until(f"root.message_label.text == {STARTED!r}")
            game.run("del frames[:]")
            player.press("root.new_button")
            pressed = game.run("Clock.get_boottime()")
            game.wait_until("len(hand()) == 25", patience=60)
            game.frames(30)
            later = [frame for frame in game.run("frames") if frame[0] > pressed + 0.2]
            assert game.stop() == 0

    # Every finished trick, up to the server's 20, is offered, the most first.
    assert offered == counts_up_to(int(chosen))
    assert after_the_round[1] == counts_up_to(int(after_the_round[0]))
    assert int(chosen) < int(after_the_round[0]) <= 20
    # The replay drew finished tricks play by play, seat by seat, then put back the trick in
    # progress in the same way, on which the trick went on to its four plays.
    *finished, in_progress = tricks
    assert len(finished) == int(chosen)
    assert all(len(trick) == 4 and grows_play_by_play(trick) for trick in finished)
    assert all(in_progress[-1])
    assert grows_play_by_play(in_progress)
    # After New, nothing more of the replay.
    assert later
    assert all(message != COMPLETE for _, message, _ in later)
    assert not any(all(boxes) for _, _, boxes in later)
