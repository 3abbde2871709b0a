"""The game against the stand-in server, as a player meets its account: helpers for a GameSession
that find the popups and the widgets in them by what they show, fill in forms and press buttons
with the real pointer.

    player = Player(game)
    player.press("GameScreen.game_app.root.login_button")
    player.fill(email="ann@example.com", password=PASSWORD)
    player.press_text("Register")
"""

from datetime import UTC, date, datetime, timedelta

from .driver import GameSession, wait_for
from .table import computer_host_deck

# Runs once in the game's window.
HELPERS = '''
def popups():
    return [w for w in Window.children if isinstance(w, ModalView)]

def top():
    return popups()[0]

def showing(text, within=None):
    """The widget of the topmost popup, or of `within`, that shows this text."""
    for widget in (within or top()).walk():
        if getattr(widget, "text", None) == text:
            return widget
    raise LookupError(text)

def shows(text, within=None):
    try:
        return showing(text, within) is not None
    except (LookupError, IndexError):
        return False

def texts(within=None):
    return [w.text for w in (within or top()).walk() if isinstance(getattr(w, "text", None), str)]

def fields(within=None):
    return [w for w in (within or top()).walk() if type(w).__name__ == "TextInput"]

table = lambda: GameScreen.game_app.root
'''


# The player's records, as the profile names them.
RECORD_KEYS = (
    "current_level",
    "current_exp",
    "next_level_exp",
    "current_title_level",
    "total_winning_rounds",
    "total_losing_rounds",
    "best_winning_score",
    "worst_losing_score",
)


def today():
    return datetime.now(UTC).date()


def days_ago(days):
    return (today() - timedelta(days=days)).isoformat()


class Player:
    """A person at the game's window."""

    def __init__(self, game: GameSession):
        self.game = game
        game.run("from kivy.uix.modalview import ModalView")
        game.run(HELPERS)

    def run(self, source):
        return self.game.run(source)

    def wait(self, expression):
        return self.game.wait_until(expression)

    def open_table(self):
        """The table, with the notice of the missing sound device closed; the message that the
        table opened with, which closing the notice replaces."""
        self.game.wait_for_table()
        first_message = self.message()
        self.run("[popup.dismiss() for popup in popups()]")
        self.wait("not popups()")
        self.game.frames(2)
        return first_message

    def press(self, widget):
        """A real click on a widget, once it stands still."""
        self.game.frames(3)
        self.game.click(widget)

    def press_until(self, widget, expression):
        """Presses again until the expression holds, as a person does whose first press fell
        within a button's pause."""
        self.press_until_true(widget, lambda: self.game.run(expression), expression)

    def press_until_logged(self, widget, line):
        """Presses again until the game logs the line once more."""
        count = self.game.log().count(line)
        self.press_until_true(widget, lambda: self.game.log().count(line) > count, line)

    def press_until_true(self, widget, condition, what):
        def pressed():
            self.press(widget)
            try:
                return wait_for(condition, what, patience=1)
            except TimeoutError:
                return False

        wait_for(pressed, what)

    def press_text(self, text):
        """A click on what shows this text in the topmost popup."""
        self.wait(f"shows({text!r})")
        self.press(f"showing({text!r})")

    def fill(self, *values):
        """Types into the text fields of the topmost popup, in their order; None skips one."""
        for place, value in enumerate(values):
            if value is not None:
                self.run(f"fields()[{place}].text = {value!r}")

    def shot(self, path):
        """The game's window alone, as the screen shows it, once it has settled."""
        from PIL import Image

        self.game.frames(10)
        display = self.game.display
        geometry = display.xdotool("getwindowgeometry", "--shell", self.game.window())
        place = dict(line.split("=") for line in geometry)
        x, y, width, height = (int(place[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))
        Image.open(display.screenshot(path)).crop((x, y, x + width, y + height)).save(path)
        return path

    def message(self):
        return self.run("table().message_label.text")

    def log_in_through_form(self, email, password):
        self.wait("not popups()")
        self.press_until("table().login_button", "shows('Register')")
        self.fill(email, password)
        self.press_text("Login")
        self.wait("table().login_button.text == 'Log Out'")

    def log_out(self, yes="Yes", logged_out="Logged out."):
        """Yes to the log-out's question, in the table's language, until the table says so."""
        self.press_until("table().login_button", f"shows({yes!r})")
        self.press_text(yes)
        self.wait(f"table().message_label.text == {logged_out!r}")

    def play_a_round(self, rounds_before=0, time_scale=0.05):
        """One round from New to its end, quickly: the computers host, and auto play plays."""
        self.run(
            f"quenvalor._set_time_scale({time_scale});"
            f" quenvalor._stack_deck({computer_host_deck()!r})"
        )
        self.press_until("table().new_button", "table().hand_layout.children")
        self.press_until("table().auto_play_button", "table().auto_play_button.text == 'Manual'")
        self.game.wait_until(
            f"table().message_label.text == 'Played {rounds_before + 1} rounds.'", patience=120
        )
        self.run("[popup.dismiss() for popup in popups()]")
        self.wait("not popups()")

    def open_dashboard(self):
        self.open_dashboard_in("Dashboard")

    def open_dashboard_in(self, title):
        self.wait("not popups()")
        self.press_until("table().dashboard_button", f"shows({title!r})")
        self.game.frames(3)


__all__ = ["HELPERS", "RECORD_KEYS", "Player", "date", "days_ago", "today"]
