"""The splash screen and the table as a player sees them, in both languages and at two sizes of
the window, with a full table: a hand of 33 cards, four plays and the bottom face up."""

import pytest
from PIL import Image

from support.driver import Display, GameSession
from support.home import save_settings

# A table in the middle of a round, drawn through the table's own operations.
FULL_TABLE = """
from Quen5Code import cardrules
deck = cardrules.create_deck()
key = lambda card: cardrules.card_sort_key(card, trump_suit="♥", trump_rank="7")
hand = sorted(deck[:25] + deck[54:62], key=key)
GameScreen.update_hand_display(hand, trump_suit="♥")
trick = [(0, [deck[65], deck[66]]), (1, [deck[70], deck[71]]), (2, [deck[75], deck[75]]),
         (3, [deck[80], deck[81]])]
for seat in range(4):
    GameScreen.update_trick_display(trick, seat, trump_suit="♥")
GameScreen.update_bottom_display(2, deck[100:108])
GameScreen.update_trump_display("♥", "♥")
GameScreen.update_player_score([10, 25, 0, 40], host_player=2)
GameScreen.update_score_display(35)
"""


def window_shot(display, session, path):
    """The game's window alone, as the screen shows it."""
    geometry = display.xdotool("getwindowgeometry", "--shell", session.window())
    place = dict(line.split("=") for line in geometry)
    x, y, width, height = (int(place[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))
    shot = Image.open(display.screenshot(path))
    shot.crop((x, y, x + width, y + height)).save(path)
    return path


@pytest.mark.parametrize("language", ["ENG", "CHN"])
@pytest.mark.parametrize("size", [(800, 600), (1600, 1000)], ids=["800x600", "1600x1000"])
def test_the_splash_and_a_full_table(tmp_path, language, size):
    save_settings(tmp_path, language=language)
    with (
        Display(1700, 1100) as display,
        GameSession(display, tmp_path) as game,
    ):
        game.wait_for_table()
        # Without a sound device the table opens with a notice of it.
        game.run("[popup.dismiss() for popup in Window.children[:-1]]")
        game.run(f"Window.size = {size}; Window.left = 0; Window.top = 0")
        game.wait_until(f"tuple(Window.size) == {size}")
        game.frames(10)
        game.run(FULL_TABLE)
        game.frames(5)
        table = window_shot(display, game, tmp_path / f"table-{language}-{size[0]}.png")

        assert game.run("len(GameScreen.game_app.root.hand_layout.children[0].children)") == 33
        assert game.run(
            "[len(box.children[0].children) for box in GameScreen.game_app.root.player_trick_box]"
        ) == [2, 2, 2, 2]
        game.run("app.sm.transition.duration = 0; app.sm.current = 'splash'")
        game.frames(5)
        window_shot(display, game, tmp_path / f"splash-{language}-{size[0]}.png")
        assert game.stop() == 0
    assert game.stderr == ""
    assert Image.open(table).size == size
