"""Plays a round in the game as a wheel installed it. Run it with the interpreter of the
environment that holds the wheel, from a directory outside the checkout:

    cd /tmp/somewhere && PYTHONPATH=checkout/tests env/bin/python -m installed.play_round
"""

import sys
import tempfile
from pathlib import Path

from Quen5Code import quenvalor
from support.account import Player
from support.driver import ROOT, Display, GameSession, wait_for


def main():
    module = Path(quenvalor.__file__).resolve()
    if module.is_relative_to(ROOT):
        sys.exit(f"the game was imported from the checkout, at {module}")
    with tempfile.TemporaryDirectory() as home, Display() as display:
        with GameSession(display, home) as game:
            player = Player(game)
            player.open_table()
            player.play_a_round()
            player.shot(Path(home) / "round.png")
            wait_for(lambda: "==== Game over for this round. =====" in game.log(), "the end")
            status = game.stop()
        if status != 0 or game.stderr:
            sys.exit(f"the game ended with {status}:\n{game.stderr}")
    print(f"played a round with the game installed at {module.parent}")


if __name__ == "__main__":
    main()
