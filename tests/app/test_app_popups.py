"""The popups in the real window: the gaps of their rows, the few that keep Kivy's own colours,
History by hand after auto play, and the progress formulas and the table's handlers as Python
calls them."""

import pytest

from support.account import Player
from support.driver import GameSession, SessionError
from support.home import save_settings, with_sound
from support.server import PASSWORD
from support.table import HELPERS, computer_host_deck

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


def assert_gaps(player, rows):
    assert [player.run(f"gaps({text!r})") for text, _, _ in rows] == [
        [spacing, [padding]] for _, spacing, padding in rows
    ]


def test_rows_keep_their_gaps_and_three_popups_keep_kivys_colours(display, server, tmp_path):
    # A light theme, whose colours differ from Kivy's.
    save_settings(tmp_path, background_theme="Morning")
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


def test_history_is_offered_by_hand_after_auto_play_also_before_the_log_in(
    display, server, tmp_path
):
    save_settings(tmp_path, background_theme="Morning")
    with GameSession(display, tmp_path, **server.env) as game:
        server.world.add_account("ann@example.com", nickname="Ann")
        player = Player(game)
        player.open_table()
        game.run(HELPERS)
        game.run(LOOKS)
        game.run(f"quenvalor._set_time_scale(0.2); quenvalor._stack_deck({computer_host_deck()!r})")
        player.press_until("root.new_button", "len(hand()) > 0")
        game.wait_until("len(hand()) == 25 and not root.auto_play_button.disabled", 60)
        # Logged out, the round does not offer it.
        assert game.run("root.history_button.disabled")

        player.press_until("root.auto_play_button", "root.auto_play_button.text == 'Manual'")
        assert game.run("root.history_button.disabled")
        game.wait_until("len(hand()) < 24", 60)  # A trick is over.
        player.press_until("root.auto_play_button", "root.auto_play_button.text == 'Auto Play'")
        assert not game.run("root.history_button.disabled")

        player.press_until("root.history_button", "shows('History')")
        assert player.run("shows('Please activate your account then logging in.')")
        assert_gaps(player, [("Confirm", 0.5, 0)])
        assert player.run(
            "kivys_own_popup()"
            " and kivys_own(showing('Please activate your account then logging in.'), 'color')"
            " and all(kivys_own(showing(text), 'color', 'bg_color_value')"
            " for text in ('Confirm', 'Cancel'))"
        )
        player.press_text("Cancel")
        player.wait("not popups()")

        # Logged in, the game's parameters let it offer the tricks.
        player.log_in_through_form("ann@example.com", PASSWORD)
        player.press_until("root.history_button", "shows('You chose to show recent')")
        assert_gaps(player, [("You chose to show recent", 0, 0)])
        assert game.stop() == 0


@pytest.fixture(scope="module")
def table(display, tmp_path_factory):
    """The table of a player who is not logged in, in English, before any round."""
    with GameSession(display, tmp_path_factory.mktemp("home")) as game:
        Player(game).open_table()
        yield game


FORMULAS = [
    ("calculate_next_level_exp(1)", 400),
    ("calculate_next_level_exp(2)", 600),
    ("calculate_next_level_exp(10)", 2200),
    ("calculate_total_score(30, 20, 2)", 110),
    ("calculate_total_score(0, 0, 1)", 0),
    ("calculate_total_score(table_score=45, bottom_score=15, last_trick_length=0)", 60),
    ("desired_levelup_rounds(1)", 11),
    ("desired_levelup_rounds(2)", 11),
    ("desired_levelup_rounds(5)", 12),
    ("desired_levelup_rounds(10)", 13),
    ("desired_levelup_rounds(20)", 16),
    ("desired_levelup_rounds(100)", 25),
]


def test_the_progress_formulas(table):
    calls = ", ".join(f"quenvalor.{call}" for call, _ in FORMULAS)
    assert table.run(f"[{calls}]") == [value for _, value in FORMULAS]
    # Python's integers have no bound; a score has.
    for call, error in [
        ("calculate_total_score(0, 1, -1)", "ValueError"),
        ("calculate_total_score(0, 1, 63)", "ValueError"),
        ("calculate_total_score(0, 2**40, 30)", "OverflowError"),
    ]:
        with pytest.raises(SessionError, match=error):
            table.run(f"quenvalor.{call}")


def test_the_tables_handlers_called_from_python(table):
    table.run("quenvalor.on_theme_selected(None, theme_name='Night')")
    assert table.run("list(Window.clearcolor)") == pytest.approx([0.4, 0.4, 0.4, 1])
    table.run("quenvalor.open_settings_popup(None)")
    assert table.run("shows('Game Settings') and shows('Night')")
    table.run("[popup.dismiss() for popup in popups()]")
    table.wait_until("not popups()")

    table.run("quenvalor.show_trick_history(None)")
    assert table.run("shows('No tricks in history yet.')")
    table.run("[popup.dismiss() for popup in popups()]")
    table.wait_until("not popups()")

    # The popup's texts follow its argument; the bar ends where the first level does.
    table.run("quenvalor.open_records_popup(True, 'CHN')")
    assert table.run("shows('恭喜!') and shows('关闭')")
    assert table.run("table().exp_progress_bar.max") == 400
    # Either rise is taken by its truth.
    table.run("quenvalor.update_records_popup(0, 1)")
    assert table.run("[table().level_up_img.pos_hint, table().title_up_img.pos_hint]") == [
        {},
        {"center_x": 0.5, "center_y": 0.6},
    ]
    table.run("quenvalor.records_popup.dismiss()")
    table.wait_until("quenvalor.records_popup.content.children == []")

    table.run("quenvalor.change_gui_language(None)")
    assert table.run("table().new_button.text") == "新局"
    table.run("quenvalor.change_gui_language(None)")
    assert table.run("table().new_button.text") == "New"
