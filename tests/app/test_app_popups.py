"""The popups in the real window: the gaps of their rows."""

from support.account import Player
from support.driver import GameSession
from support.server import PASSWORD

# Runs once in the game's window, after the player's helpers.
LOOKS = """
def gaps(text):
    '''The gaps of the row that holds what shows this text, in units of the popup's spacing.'''
    row = showing(text).parent
    unit = top().content.spacing
    return [round(row.spacing / unit, 2), sorted({round(p / unit, 2) for p in row.padding})]
"""

FORM_ROWS = [("email", 1, 0), ("Login", 1, 0)]
SETTINGS_ROWS = [
    (text, 0.5, 0)
    for text in ("Nick Name", "Color Theme", "Game Music", "Sound Effects", "Avatar", "Default")
]


def assert_gaps(player, rows):
    assert [player.run(f"gaps({text!r})") for text, _, _ in rows] == [
        [spacing, [padding]] for _, spacing, padding in rows
    ]


def test_rows_keep_their_gaps(display, server, tmp_path):
    with GameSession(display, tmp_path, **server.env) as game:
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
        player.press_text("No")
        player.wait("not popups()")

        player.press_until("table().settings_button", "shows('Game Settings')")
        assert_gaps(player, SETTINGS_ROWS)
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
        player.press_text("Cancel")
        player.wait("not popups()")
        assert game.stop() == 0
