"""The application's start and its drawing, each beside what Kivy itself takes for as much.

    python bench/app_bench.py

Offline, the time to the table less the start's fixed waits (a second's pause and a post of a
tenth) against the time that an empty Kivy window takes to its first frame; and a redraw of a
33-card hand against making the same widgets from Python. Each is the median of several runs, in
a real window on a virtual screen. Then fifty rounds in one window, fast, with popups opened
between them: the live widgets, the threads and the memory after round 10 and after round 50.
Exits with 1 when the game is the slower beyond its limit, or when anything of it grows.
"""

import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parents[1] / "tests"))

from support.account import Player  # noqa: E402
from support.driver import PYTHON, Display, GameSession, environment, wait_for  # noqa: E402
from support.table import computer_host_deck  # noqa: E402

RUNS = 6
REDRAWS = 20
FIXED_WAIT = 1.1
START_LIMIT = 1.5
ROUNDS = 50
FIRST_COUNT = 10
MEMORY_LIMIT = 1.05
FAST = 0.01
DECK = computer_host_deck()

# Prints once the first frame has been drawn.
EMPTY_WINDOW = """
from Quen5Code import layoutprep
layoutprep.apply()
from kivy.app import App
from kivy.clock import Clock
from kivy.uix.widget import Widget

class Empty(App):
    def build(self):
        return Widget()
    def on_start(self):
        Clock.schedule_once(lambda dt: (print("shown", flush=True), self.stop()), 0)

Empty().run()
"""

# Prints once the table's first frame has been drawn.
GAME = """
from Quen5Code import quenvalor
from kivy.clock import Clock

class Timed(quenvalor.MarlowinApp):
    def load_gui_single(self):
        super().load_gui_single()
        Clock.schedule_once(lambda dt: (print("shown", flush=True), self.stop()), 0)

quenvalor.MarlowinApp = Timed
quenvalor.main()
"""

PYTHON_ROW = """
from kivy.uix.floatlayout import FloatLayout
from kivy.uix.relativelayout import RelativeLayout
from Quen5Code.widgetry import ImageButton
from Quen5Code.callpacer import bind_debounced_once

def python_row(hand, sources):
    layout = GameScreen.game_app.root.hand_layout
    layout.clear_widgets()
    row = FloatLayout(size_hint=(None, None), size=(545, 100), pos=(127, 6))
    for place, card in enumerate(hand):
        button = ImageButton(source=sources[place], size_hint=(1, 1), fit_mode="fill",
                             hover_enabled=False)
        button.card = card
        bind_debounced_once(button, "on_release", lambda button: None, 0.15)
        slot = RelativeLayout(size_hint=(None, None), size=(65, 100), pos=(127 + place * 15, 6))
        slot.add_widget(button)
        row.add_widget(slot)
    layout.add_widget(row)

def timed(draw):
    import time
    start = time.perf_counter()
    for _ in range({redraws}):
        draw()
    return (time.perf_counter() - start) / {redraws}

from Quen5Code import cardrules
hand = cardrules.create_deck()[:33]
base = quenvalor.GameScreen.game_app.root.deck_img.source.rsplit("/images/", 1)[0]
digits = dict(zip("♠♥♣♦", "1234"))
sources = [f"{{base}}/cards/{{r}}{{digits.get(s, '')}}.png" for r, s in hand]
"""


def time_to_first_frame(code, home, display):
    # Kivy looks for the application's file.
    program = home / "program.py"
    program.write_text(code, encoding="utf-8")
    start = time.monotonic()
    child = subprocess.Popen(
        [PYTHON, str(program)],
        env=environment(home, DISPLAY=display.name, SDL_AUDIODRIVER="dummy"),
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
    )
    line = child.stdout.readline()
    shown = time.monotonic() - start
    child.wait(timeout=30)
    if line.strip() != "shown":
        raise RuntimeError(f"the window never showed: {child.stderr.read()}")
    return shown


# What the game's process holds, once the garbage is collected.
HOLDINGS = """
def holdings():
    import gc, os, re, weakref
    from kivy.uix.widget import Widget
    gc.collect()
    status = open('/proc/self/status').read()
    return {
        'widgets': sum(
            not isinstance(o, weakref.ProxyTypes) and isinstance(o, Widget)
            for o in gc.get_objects()
        ),
        'threads': len(os.listdir('/proc/self/task')),
        'memory': int(re.search(r'VmRSS:\\s+(\\d+)', status).group(1)),
    }
"""


def close_popups(game):
    # Closing one popup may open the next: the log-in reminder opens the log-in.
    wait_for(lambda: game.run("[popup.dismiss() for popup in popups()] == []"), "no popups")


def lasting(display, home):
    """Plays the rounds, and what the game held after the first count of them and at the end."""
    held = {}
    with GameSession(display, home) as game:
        player = Player(game)
        player.open_table()
        game.run(HOLDINGS)
        for played in range(ROUNDS):
            # The computers host, and auto play, once on, plays every round to its end.
            game.run(f"quenvalor._set_time_scale({FAST}); quenvalor._stack_deck({DECK!r})")
            player.press_until("table().new_button", "table().hand_layout.children")
            if played == 0:
                player.press_until(
                    "table().auto_play_button", "table().auto_play_button.text == 'Manual'"
                )
            ended = played + 1
            wait_for(
                lambda n=ended: game.log().count("Game over for this round") == n,
                "the round's end",
                patience=120,
            )
            close_popups(game)
            # The popups of an ordinary evening: the settings, and the log-in.
            player.press_until("table().settings_button", "shows('Game Settings')")
            close_popups(game)
            player.press_until("table().login_button", "shows('Register')")
            close_popups(game)
            if ended in (FIRST_COUNT, ROUNDS):
                held[ended] = game.run("holdings()")
        game.stop()
    return held[FIRST_COUNT], held[ROUNDS]


def main():
    failed = False
    with tempfile.TemporaryDirectory() as folder, Display() as display:
        home = Path(folder)
        empty = statistics.median(
            time_to_first_frame(EMPTY_WINDOW, home, display) for _ in range(RUNS)
        )
        table = (
            statistics.median(time_to_first_frame(GAME, home, display) for _ in range(RUNS))
            - FIXED_WAIT
        )
        print(f"empty Kivy window to its first frame   {empty:6.3f} s")
        print(
            f"table to its first frame, less {FIXED_WAIT} s  {table:6.3f} s"
            f"   ({table / empty:.2f} times, at most {START_LIMIT})"
        )
        failed |= table > START_LIMIT * empty

        # The two take turns to lead, so that neither gains from a warmer cache.
        with GameSession(display, home) as game:
            game.wait_for_table()
            game.run(PYTHON_ROW.format(redraws=REDRAWS))
            draws = {
                "python": "timed(lambda: python_row(hand, sources))",
                "table": "timed(lambda: GameScreen.update_hand_display(hand))",
            }
            times = {name: [] for name in draws}
            for run in range(RUNS):
                for name in sorted(draws, reverse=run % 2 == 1):
                    times[name].append(game.run(draws[name], patience=120))
            game.stop()
        python, cpp = statistics.median(times["python"]), statistics.median(times["table"])
        print(f"33 cards made from Python              {python * 1000:6.2f} ms")
        print(
            f"33 cards redrawn by the table          {cpp * 1000:6.2f} ms"
            f"   ({cpp / python:.2f} times, at most 1)"
        )
        failed |= cpp > python

        start = time.monotonic()
        first, last = lasting(display, home)
        print(f"{ROUNDS} rounds with popups between them     {time.monotonic() - start:6.1f} s")
        for name in ("widgets", "threads"):
            print(
                f"{name:<8} after round {FIRST_COUNT}: {first[name]:6}"
                f"    after round {ROUNDS}: {last[name]:6}"
            )
            failed |= last[name] > first[name]
        growth = last["memory"] / first["memory"]
        print(
            f"memory   after round {FIRST_COUNT}: {first['memory'] / 1024:6.1f} MB"
            f" after round {ROUNDS}: {last['memory'] / 1024:6.1f} MB"
            f"   ({(growth - 1) * 100:+.1f}%, at most {(MEMORY_LIMIT - 1) * 100:+.0f}%)"
        )
        failed |= growth > MEMORY_LIMIT
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
