"""The popups in the real window: the gaps of their rows, and the few that keep Kivy's own
colours."""

import pickle

from support.account import Player
from support.driver import GameSession
from support.server import PASSWORD

# Runs once in the game's window, after the player's helpers.
LOOKS = """
from kivy.uix.popup import Popup

def gaps(text):
    '''The gaps of the row that holds what shows this text, in units of the popup's spacing.'''
    row = showing(text).parent
    unit = top().content.spacing
    return [round(row.spacing / unit, 2), sorted({round(p / unit, 2) for p in row.padding})]

def kivys_own(widget, *names):
    '''Whether the widget has these properties as a new one of its kind has them.'''
    new = type(widget)()
    return all(getattr(widget, name) == getattr(new, name) for name in names)

def kivys_own_popup():
    return kivys_own(top(), 'background', 'background_color', 'title_color')
"""

FORM_ROWS = [("email", 1, 0), ("Login", 1, 0)]
SETTINGS_ROWS = [
    (text, 0.5, 0)
    for text in ("Nick Name", "Color Theme", "Game Music", "Sound Effects", "Avatar", "Default")
]


def store_settings(home, **settings):
    stored = home / ".local" / "share" / "quenvalor" / "params.pkl"
    stored.parent.mkdir(parents=True)
    stored.write_bytes(pickle.dumps(settings))


def with_sound(home):
    return {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(home / "audio.raw")}


def assert_gaps(player, rows):
    assert [player.run(f"gaps({text!r})") for text, _, _ in rows] == [
        [spacing, [padding]] for _, spacing, padding in rows
    ]


def test_rows_keep_their_gaps_and_three_popups_keep_kivys_colours(display, server, tmp_path):
    # A light theme, whose colours differ from Kivy's.
    store_settings(tmp_path, background_theme="Morning")
    # The Music button needs a sound device.
    with GameSession(display, tmp_path, **server.env, **with_sound(tmp_path)) as game:
        server.world.add_account("ann@example.com", nickname="Ann")
        player = Player(game)
        player.open_table()
        game.run(LOOKS)

        player.press_until("table().login_button", "shows('Register')")
        assert_gaps(player, FORM_ROWS)
        player.fill("ann@example.com", PASSWORD)
        player.press_text("Login")
        player.wait("table().login_button.text == 'Log Out'")

        player.press_until("table().login_button", "shows('Yes')")
        assert_gaps(player, [("Yes", 1, 1)])
        assert not player.run("kivys_own_popup()")
        player.press_text("No")
        player.wait("not popups()")

        player.press_until("table().settings_button", "shows('Game Settings')")
        assert_gaps(player, SETTINGS_ROWS)
        player.press_text("Music")
        player.wait("not shows('Game Settings')")
        assert player.run("kivys_own_popup()")
        player.run("[popup.dismiss() for popup in popups()]")
        player.wait("not popups()")

        player.open_dashboard()
        player.press_text("Account")
        player.press_text("Delete")
        player.wait("len(popups()) == 2")
        assert_gaps(player, [("Yes", 1, 1)])
        player.press_text("No")
        player.wait("len(popups()) == 1")

        player.press_text("Feedback")
        player.wait("shows('Send Feedback')")
        assert_gaps(player, [("Confirm", 1, 0)])
        assert player.run(
            "kivys_own_popup() and all(kivys_own(showing(text), 'color', 'bg_color_value')"
            " for text in ('Confirm', 'Cancel'))"
        )
        player.press_text("Cancel")
        player.wait("not popups()")
        assert game.stop() == 0
