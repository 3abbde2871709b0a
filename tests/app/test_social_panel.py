"""The friends panel in a real Kivy window, over a real ServerLink and SocialSync that talk to the
stand-in server. A second player, in the test's own process, answers through a client of his own.
"""

import time

import pytest

from Quen5Code.services.socialsync import SocialSync
from support.driver import LOOPBACK_SITE, Display, Session, wait_for
from support.server import HANG, WRONG_SHAPE, answer
from support.texts import cut

pytest_plugins = ["support.clients"]

# A button takes a second press only once its pause has passed.
BUTTON_PAUSE = 0.5

# The panel prints its connection failures to the terminal.
PRINTS = True

HELPERS = """
import webbrowser
import keyring
from keyring.backends import fail
from kivy.core.text import LabelBase
from kivy.uix.label import Label
from kivy.uix.modalview import ModalView
from kivy.uix.textinput import TextInput
from Quen5Code import resfinder
from Quen5Code.services.credkeeper import CredKeeper
from Quen5Code.services.serverlink import ServerLink
from Quen5Code.services.socialsync import SocialSync
from Quen5Code.socialview import FriendRow, FriendsPanel

# As the game does: every text in the bundled font, which has the Chinese characters too.
font_regular = resfinder.must_find("fonts/NotoSansSC-Regular.ttf")
font_bold = resfinder.must_find("fonts/NotoSansSC-Bold.ttf")
LabelBase.register("Roboto", font_regular, font_regular, font_bold, font_bold)
keyring.set_keyring(fail.Keyring())
# The table's message label, which the panel writes when it closes.
root.message_label = Label()

opened = []
webbrowser.open = lambda url: opened.append(url) or True

def signed_in(api_url, access, refresh, heartbeat_interval=30):
    keeper = CredKeeper(api_base_url=api_url, timeout=0.5)
    keeper.save_tokens(access, refresh)
    link = ServerLink(base_url=api_url, token_manager=keeper, timeout=0.5)
    return SocialSync(link, heartbeat_interval=heartbeat_interval)

def open_panel(service, language="ENG", nickname="Ann"):
    # As the dashboard's friends entry does.
    panel = FriendsPanel(service=service, language=language, my_nickname=nickname)
    panel.pos_hint = {"center_x": 0.5, "center_y": 0.5}
    panel.size_hint = (0.96, 0.9)
    panel.bg_color = [0.06, 0.07, 0.09, 1]
    panel.font_name = font_regular
    panel.font_sp = 12.5
    panel.top_bar_ratio = 0.06
    panel.info_bar_ratio = 0.06
    panel.list_ratio = 0.85
    panel.apply_theme()
    root.add_widget(panel)
    return panel

def on_screen():
    # The list holds rows only for the records on the screen, in no order of its own.
    return sorted(panel.grid.children, key=lambda row: -row.y)

def line(row):
    # What the row tells of the other player, in reading order, whole as the row keeps it: the
    # screen shows the start of a name or an address that is wider than its line.
    texts = (row.name_label.whole_text, row.email_label.whole_text, row.level_label.text)
    return "  ".join(text for text in texts if text)

def rows():
    shown = lambda row: [b.text for b in reversed(row.actions.children) if b.opacity == 1]
    return [
        [row.kind, line(row), shown(row), row.dot.color == row.dot_online_color]
        for row in on_screen()
    ]

class Offline:
    def list_friends(self):
        return False, {"message": "Offline"}, []
    list_inbox = list_outbox = list_friends

def popups():
    return [w for w in Window.children if isinstance(w, ModalView)]

def clipped(widget):
    # The texts shown in the widget's tree that are larger than their boxes. A label's texture
    # holds its padding as well.
    found = []
    for w in widget.walk(restrict=True):
        if not isinstance(w, Label) or not w.text or not w.opacity:
            continue
        width = w.texture_size[0] - 2 * w.padding[0]
        height = w.texture_size[1] - 2 * w.padding[1]
        if width > w.width + 1 or height > w.height + 1:
            found.append(w.text)
    return found

def freed(kept):
    # Kivy keeps the text input that was made last, until another takes its place.
    TextInput()
    gc.collect()
    return kept() is None

def clean_up():
    for child in list(root.children):
        if hasattr(child, "service") and hasattr(child.service, "stop_heartbeat"):
            child.service.stop_heartbeat()
    root.clear_widgets()
    for popup in popups():
        popup.dismiss(animation=False)
    opened.clear()
"""


@pytest.fixture(autouse=True)
def clean_window(window):
    yield
    window.run("clean_up()")
    window.wait_until("not popups()")


@pytest.fixture
def bo(server, keeper, link):
    """The second player, with a client of his own in this process."""
    bo = server.world.add_account("bo@example.com", nickname="Bo", current_level=4)
    keeper.save_tokens(*server.world.issue_tokens(bo))
    bo.sync = SocialSync(link)
    return bo


def befriend_many(server, account, count):
    for number in range(count):
        server.world.befriend(account, server.world.add_account(f"f{number:03}@example.com"))


def open_for(window, server, account, language="ENG", **service):
    """The panel of the account, once it has loaded its lists."""
    options = "".join(f", {name}={value!r}" for name, value in service.items())
    tokens = ", ".join(map(repr, server.world.issue_tokens(account)))
    window.run(
        f"service = signed_in({server.api_url!r}, {tokens}{options})\n"
        f"panel = open_panel(service, {language!r})"
    )
    window.wait_until("panel.grid.children or panel.info_label.text")
    window.frames(2)


def info(window):
    return window.run("panel.info_label.text")


def request(window, email):
    """Types the address into the panel's box as a player would, and presses Request."""
    window.run("panel.email_input.text = ''")
    window.click("panel.email_input")
    window.wait_until("panel.email_input.focus")
    window.display.xdotool("type", "--delay", 20, email)
    window.wait_until(f"panel.email_input.text == {email!r}")
    window.click("panel.btn_send")


def refresh(window):
    """Presses Refresh, once the button takes a press again, and waits for the new list."""
    time.sleep(BUTTON_PAUSE)
    window.run("panel.info_label.text = ''")
    window.click("panel.btn_refresh")
    window.wait_until("panel.info_label.text")


class TestRow:
    def test_each_kind_shows_its_buttons_in_their_own_places(self, window):
        window.run(
            "row = FriendRow(size_hint_x=None, width=600); root.add_widget(row)\n"
            "def placed():\n"
            "    quarter = (row.actions.width - 18) / 4 + 6\n"
            "    return [[b.text, round((b.x - row.actions.x) / quarter, 2), b.disabled]\n"
            "            for b in reversed(row.actions.children) if b.opacity == 1]"
        )
        window.frames(2)
        assert window.run(
            "[row.kind, line(row), row.dot.font_size, row.name_label.font_size,"
            " row.btn_accept.font_size, list(row.dot.color), row.height]"
        ) == ["friend", "", 16, 14, 14, [0.6, 0.6, 0.6, 1], 32]
        shown = {}
        for kind in ("friend", "inbox", "outbox", "Friend", ""):
            window.run(f"row.bind_data(controller=None, kind={kind!r})")
            window.frames(1)
            shown[kind] = window.run("placed()")
        assert shown == {
            "friend": [["Unfriend", 3, False]],
            "inbox": [["Accept", 0, False], ["Decline", 1, False]],
            "outbox": [["Cancel", 2, False]],
            "Friend": [],
            "": [],
        }
        assert window.run("[b.disabled for b in row.actions.children]") == [True] * 4

    @pytest.mark.parametrize(
        ("data", "stored", "text"),
        [
            (
                "nickname='Bo', email='bo@x.org', current_level=5",
                ["Bo", "bo@x.org"],
                "Bo  <bo@x.org>  (Level: 5)",
            ),
            ("nickname='Bo', email='bo@x.org'", ["Bo", "bo@x.org"], "Bo  <bo@x.org>  (Level: 1)"),
            ("nickname='Bo', current_level=5", ["Bo", ""], "Bo"),
            ("email='bo@x.org'", ["bo@x.org", "bo@x.org"], "bo@x.org  <bo@x.org>  (Level: 1)"),
            ("nickname='', email=None", ["Unknown", ""], "Unknown"),
            # Handed over as the server gave them: shown as the screen takes them.
            (
                "nickname='a\\ud800b', email='e' * 1000, current_level='9' * 1000",
                ["a?b", "e" * 253 + "…"],
                f"a?b  <{'e' * 253}…>  (Level: {'9' * 63}…)",
            ),
        ],
    )
    def test_the_name_line_falls_back_to_the_address_and_then_to_unknown(
        self, window, data, stored, text
    ):
        window.run(f"row = FriendRow(); row.bind_data(controller=None, kind='friend', {data})")
        assert window.run("[[row.nickname, row.email], line(row)]") == [stored, text]

    def test_only_chn_speaks_chinese(self, window):
        window.run(
            "made = {}\n"
            "for language in ('CHN', 'chn', 'ENG'):\n"
            "    row = FriendRow(language)\n"
            "    row.bind_data(controller=None, kind='inbox', nickname='Bo', email='b@x')\n"
            "    made[language] = [[b.text for b in reversed(row.actions.children)],\n"
            "                      line(row)]"
        )
        english = [["Accept", "Decline", "Cancel", "Unfriend"], "Bo  <b@x>  (Level: 1)"]
        assert window.run("made") == {
            "CHN": [["接受", "拒绝", "取消", "解除"], "Bo  <b@x>  (等级: 1)"],
            "chn": english,
            "ENG": english,
        }

    def test_a_release_calls_the_controller_with_the_id_it_has_then(self, window):
        window.run(
            "class Controller:\n"
            "    def __init__(self): self.calls = []\n"
            "    def __getattr__(self, name): return lambda id: self.calls.append([name, id])\n"
            "controller = Controller()\n"
            "row = FriendRow(size_hint_x=None, width=600); root.add_widget(row)\n"
            "row.bind_data(controller=controller, kind='inbox', user_id=3, request_id=7)"
        )
        window.frames(2)
        window.click("row.btn_accept", times=2)
        window.wait_until("len(controller.calls) == 2")
        window.run(
            "row.request_id = 8; row.btn_decline.dispatch('on_release')\n"
            "row.bind_data(controller=controller, kind='friend', user_id=3)\n"
            "row.btn_unfriend.dispatch('on_release')\n"
            "row.controller = None; row.btn_unfriend.dispatch('on_release')"
        )
        assert window.run("controller.calls") == [
            ["accept", 7],
            ["accept", 7],
            ["decline", 8],
            ["unfriend", 3],
        ]

    def test_styles_change_only_when_applied(self, window):
        window.run(
            "row = FriendRow(); row.bind_data(controller=None, kind='friend', online=1)\n"
            "online_at_once = list(row.dot.color)\n"
            "row.online = False; row.font_sp = 30\n"
            "unchanged = [list(row.dot.color), row.name_label.font_size]\n"
            "row.set_styles(text_color=[1, 0, 0, 1], row_bg_color=[0, 0, 1, 1])"
        )
        assert window.run(
            "[online_at_once, unchanged, list(row.dot.color), row.dot.font_size,"
            " list(row.name_label.color), list(row._bg_color_instr.rgba)]"
        ) == [[0, 1, 0, 1], [[0, 1, 0, 1], 14], [0.6, 0.6, 0.6, 1], 36, [1, 0, 0, 1], [0, 0, 1, 1]]
        window.run("row.set_styles(font_sp=15)")
        assert window.run("[row.dot.font_size, row.btn_cancel.font_size]") == [18, 15]
        window.run("row.set_styles(font_sp=0)")
        assert window.run("[row.dot.font_size, row.name_label.font_size]") == [0, 0]


class TestPanel:
    def test_the_panel_speaks_its_language_and_keeps_its_own_layout(self, window):
        window.run(
            "made = {}\n"
            "for language in ('CHN', 'ENG', 'zh-hans'):\n"
            "    p = FriendsPanel(service=Offline(), language=language, orientation='horizontal',\n"
            "                     spacing=40, pos_hint={'x': 0.2})\n"
            "    made[language] = [p.email_input.hint_text, p.btn_send.text, p.btn_refer.text,\n"
            "                      p.btn_refresh.text, p.btn_close.text]\n"
            "layout = [p.orientation, p.spacing, p.size_hint, p.pos_hint]"
        )
        english = ["Email", "Request", "Invite", "Refresh", "Close"]
        assert window.run("made") == {
            "CHN": ["电子邮件", "加好友", "邀请", "刷新", "关闭"],
            "ENG": english,
            "zh-hans": english,
        }
        assert window.run("layout") == ["vertical", 5, [1, 1], {"x": 0.2}]

    def test_only_the_background_repaints_by_itself(self, window, server, ann):
        open_for(window, server, ann)
        window.run(
            "panel.bg_color = [1, 0, 0, 1]; panel.list_bg_color = [0, 1, 0, 1]\n"
            "panel.text_color = [0, 0, 1, 1]; panel.list_ratio = 0.5\n"
            "before = [list(panel._bg_color_instr.rgba), list(panel._list_bg_color_instr.rgba),\n"
            "          list(panel.info_label.color), panel.list_container.size_hint_y]\n"
            "panel.apply_theme()"
        )
        assert window.run(
            "[before, [list(panel._list_bg_color_instr.rgba), list(panel.info_label.color),"
            " panel.list_container.size_hint_y]]"
        ) == [
            [[1, 0, 0, 1], [0.1, 0.11, 0.13, 1], [1, 1, 1, 1], 0.85],
            [[0, 1, 0, 1], [0, 0, 1, 1], 0.5],
        ]
        window.frames(2)
        drawn, area = window.run(
            "[[round(n) for n in panel._list_bg_rect.pos + panel._list_bg_rect.size],"
            " [round(n) for n in (*panel.list_container.pos, *panel.list_container.size)]]"
        )
        assert drawn == area

    def test_request_invite_and_refresh_act_once_on_a_double_click(self, window, server, ann, bo):
        open_for(window, server, ann)
        loads = len(server.calls_to("/api/friends/"))
        window.run("panel.email_input.text = 'bo@example.com'")
        window.click("panel.btn_refresh", times=2)
        window.click("panel.btn_send", times=2)
        window.wait_until("panel.info_label.text == 'Request sent to bo@example.com'")
        window.run("invites = []; panel.refer_friends = lambda *args: invites.append(args)")
        window.click("panel.btn_refer", times=2)
        window.wait_until("invites")
        window.frames(5)
        assert window.run("invites") == [["ENG", "Ann"]]
        assert len(server.calls_to("/api/friends/request-by-email/")) == 1
        # One for Refresh, one after the request.
        assert len(server.calls_to("/api/friends/")) == loads + 2

    def test_the_heartbeat_goes_out_as_the_panel_opens_and_the_lists_do_not_wait_for_it(
        self, window, server, ann
    ):
        server.fail(HANG, "/api/heartbeat/")
        open_for(window, server, ann)
        window.wait_until("panel.info_label.text == 'Loaded 0 records'")
        wait_for(lambda: server.calls_to("/api/heartbeat/"), "the heartbeat")
        server.recover()

    def test_rows_follow_the_top_bar_but_keep_room_for_their_two_lines(self, window, server, ann):
        befriend_many(server, ann, 3)
        open_for(window, server, ann)
        # The height that the bar would give the rows, and the one height that they have.
        heights = (
            "[round(panel.top_bar.height * 1.2, 3)]"
            " + sorted({round(row.height, 3) for row in panel.grid.children})"
        )
        looks = {}
        for place, (size, font_sp) in enumerate([((800, 600), 12.5), ((1000, 800), 12.5)] * 2):
            if place == 2:
                font_sp = 30
            window.run(f"Window.size = {size}; panel.font_sp = {font_sp}; panel.apply_theme()")
            # The rows follow within a frame of the bar.
            window.wait_until(f"panel.top_bar.height > 0 and len({heights}) == 2")
            window.frames(3)
            bar, row = window.run(heights)
            # The texts of the rows, beside which the buttons hold the captions that the size
            # given to the panel leaves them.
            texts = "[t for row in on_screen() for t in clipped(row.name_label.parent.parent)]"
            looks[size, font_sp] = [row == bar, row > bar, window.run(texts)]
        assert looks == {
            ((800, 600), 12.5): [False, True, []],
            ((1000, 800), 12.5): [True, False, []],
            ((800, 600), 30): [False, True, []],
        }
        window.run("Window.size = (800, 600); panel.font_sp = 12.5; panel.apply_theme()")
        window.wait_until("Window.size == [800, 600] or Window.size == (800, 600)")


def double_click(window, widget):
    """Two clicks of the real pointer, a tenth of a second apart, as a quick player makes them."""
    window.point_at(widget)
    window.display.xdotool("click", "--repeat", 2, "--delay", 100, 1)


class TestTwoPlayers:
    def test_a_request_is_cancelled_or_accepted_and_the_friend_unfriended(
        self, window, server, ann, bo
    ):
        open_for(window, server, ann)
        assert info(window) == "Loaded 0 records"

        request(window, "  bo@example.com ")
        window.wait_until("panel.grid.children")
        assert window.run("rows()") == [
            ["outbox", "Bo  <bo@example.com>  (Level: 4)", ["Cancel"], False]
        ]
        assert info(window) == "Request sent to bo@example.com"
        window.click("panel.grid.children[0].btn_cancel")
        window.wait_until("not panel.grid.children")
        assert [each.status for each in server.world.friend_requests] == ["cancelled"]

        time.sleep(BUTTON_PAUSE)
        request(window, "bo@example.com")
        window.wait_until("panel.grid.children")
        [asked] = bo.sync.list_inbox()[2]
        assert asked["from_user"]["email"] == ann.email
        assert bo.sync.accept_request(asked["id"])[0]
        refresh(window)
        assert window.run("rows()") == [
            ["friend", "Bo  <bo@example.com>  (Level: 4)", ["Unfriend"], False]
        ]
        assert info(window) == "Loaded 1 records"

        assert bo.sync.send_heartbeat()
        refresh(window)
        assert window.run("rows()[0][3]") is True

        window.click("panel.grid.children[0].btn_unfriend")
        window.wait_until("not panel.grid.children")
        assert (ann.friends, bo.friends) == ([], [])

    def test_requests_to_the_player_are_declined_or_accepted(self, window, server, ann, bo):
        open_for(window, server, ann)
        assert bo.sync.send_friend_request(ann.email)[0]
        refresh(window)
        assert window.run("rows()") == [
            ["inbox", "Bo  <bo@example.com>  (Level: 4)", ["Accept", "Decline"], False]
        ]
        window.click("panel.grid.children[0].btn_decline")
        window.wait_until("not panel.grid.children")
        assert bo.sync.list_outbox()[2] == []

        assert bo.sync.send_friend_request(ann.email)[0]
        refresh(window)
        window.click("panel.grid.children[0].btn_accept")
        window.wait_until("panel.grid.children and panel.grid.children[0].kind == 'friend'")
        assert [friend["email"] for friend in bo.sync.list_friends()[2]] == [ann.email]
        assert info(window) == "Loaded 1 records"

    # Each row below the one acted on moves up into its place as the list is made anew.
    @pytest.mark.parametrize(
        ("kind", "button", "friends", "requests"),
        [
            ("friend", "btn_unfriend", ["cy@example.com"], []),
            ("inbox", "btn_accept", ["bo@example.com"], ["accepted", "pending"]),
            ("inbox", "btn_decline", [], ["declined", "pending"]),
            ("outbox", "btn_cancel", [], ["cancelled", "pending"]),
        ],
        ids=["unfriend", "accept", "decline", "cancel"],
    )
    def test_a_double_click_on_a_rows_button_acts_on_that_row_alone(
        self, window, server, ann, bo, kind, button, friends, requests
    ):
        cy = server.world.add_account("cy@example.com", nickname="Cy")
        for other in (bo, cy):
            if kind == "friend":
                server.world.befriend(ann, other)
            elif kind == "inbox":
                server.world.add_friend_request(other, ann)
            else:
                server.world.add_friend_request(ann, other)
        open_for(window, server, ann)
        assert [row[0] for row in window.run("rows()")] == [kind, kind]
        first = window.run("on_screen()[0].nickname")
        loads = len(server.calls_to("/api/friends/"))

        double_click(window, f"on_screen()[0].{button}")
        wait_for(lambda: len(server.calls_to("/api/friends/")) > loads, "the refresh")
        # The second click comes to the window once the first one's refresh is done.
        window.frames(30)
        assert first == "Bo"
        assert len(server.calls_to("/api/friends/")) == loads + 1
        assert [friend.email for friend in ann.friends] == friends
        assert [each.status for each in server.world.friend_requests] == requests

    LONG = "someone.with.a.long.name@example.com"

    @pytest.mark.parametrize(
        ("language", "address", "texts"),
        [
            (
                "ENG",
                LONG,
                [
                    f"User {LONG} not found",
                    "Invite Friend",
                    ["OK", f"User {LONG} has not registered yet.\nPlease send invitation first."],
                ],
            ),
            (
                "CHN",
                "nobody@example.com",
                [
                    "没有找到用户 nobody@example.com",
                    "邀请好友",
                    ["确定", "用户 nobody@example.com 还没有注册。\n请先邀请他加入游戏。"],
                ],
            ),
        ],
    )
    def test_an_unknown_address_asks_for_an_invitation(
        self, window, server, ann, tmp_path, language, address, texts
    ):
        open_for(window, server, ann, language)
        request(window, address)
        window.wait_until("popups() and popups()[0]._is_open")
        window.frames(10)
        window.display.screenshot(tmp_path / f"notice-{language}.png")
        assert (
            window.run(
                "notice = popups()[0]\n"
                "[panel.info_label.text, notice.title, [w.text for w in notice.content.children]]"
            )
            == texts
        )
        assert window.run("clipped(notice)") == []
        # The address stays, for the invitation.
        assert window.run("panel.email_input.text") == address
        window.click("notice.content.children[0]")
        window.wait_until("not popups()")
        assert server.world.friend_requests == []


class TestRowsAnswer:
    def test_a_row_answers_again_after_a_refused_action_and_an_unchanged_refresh(
        self, window, server, ann, bo
    ):
        # Each leaves the list as it was, so Kivy sees records equal to the last ones.
        server.world.befriend(ann, bo)
        open_for(window, server, ann)
        server.fail(answer({"message": "Slow down."}, 429), "/api/friends/unfriend/")
        tries = lambda: len(server.calls_to("/api/friends/unfriend/"))  # noqa: E731
        for press, after in enumerate(["the first press", "a refused one", "an unchanged refresh"]):
            if after == "an unchanged refresh":
                refresh(window)
                assert info(window) == "Loaded 1 records"
            else:
                time.sleep(BUTTON_PAUSE)
            window.click("on_screen()[0].btn_unfriend")
            wait_for(lambda n=press + 1: tries() == n, f"a press after {after}")
            window.wait_until("panel.info_label.text == 'Slow down.'")
        server.recover()
        time.sleep(BUTTON_PAUSE)
        window.click("on_screen()[0].btn_unfriend")
        window.wait_until("not panel.grid.children")
        assert ann.friends == []

    def test_rows_brought_back_by_scrolling_take_the_current_look_and_language(
        self, window, server, ann
    ):
        befriend_many(server, ann, 60)
        open_for(window, server, ann)
        looks = (
            "sorted({(tuple(row._bg_color_instr.rgba), row.btn_unfriend.text)"
            " for row in on_screen()})"
        )
        # Scrolled away, the top rows wait aside for their records to come back.
        window.run("panel.scroll.scroll_y = 0")
        window.frames(3)
        window.run(
            "panel.row_bg_color = [0.5, 0, 0, 1]; panel.apply_theme()\n"
            "panel.language = 'CHN'; panel.refresh_all()"
        )
        window.frames(3)
        assert window.run(looks) == [[[0.5, 0, 0, 1], "解除"]]
        window.run("panel.scroll.scroll_y = 1")
        window.frames(3)
        assert window.run(looks) == [[[0.5, 0, 0, 1], "解除"]]
        unfriends = len(server.calls_to("/api/friends/unfriend/"))
        window.click("on_screen()[0].btn_unfriend")
        wait_for(lambda: len(server.calls_to("/api/friends/unfriend/")) > unfriends, "the press")


class TestOverTheTable:
    def test_what_happens_within_the_panel_stays_on_it(self, window, server, ann, bo):
        server.world.befriend(ann, bo)
        window.run(
            "from kivy.uix.button import Button\n"
            "heard = []\n"
            "class Beneath(Button):\n"
            "    # As the table's buttons lie beneath the panel.\n"
            "    def on_touch_down(self, touch):\n"
            "        heard.append(['down', touch.button])\n"
            "        return super().on_touch_down(touch)\n"
            "    def on_touch_move(self, touch):\n"
            "        heard.append(['move', touch.button])\n"
            "        return super().on_touch_move(touch)\n"
            "    def on_touch_up(self, touch):\n"
            "        heard.append(['up', touch.button])\n"
            "        return super().on_touch_up(touch)\n"
            "beneath = Beneath(on_release=lambda b: heard.append(['release']))\n"
            "root.add_widget(beneath)"
        )
        open_for(window, server, ann)
        gap = window.run(
            "[1 + panel.top_bar.spacing / 2 / panel.btn_send.width,"
            " 1 + panel.grid.spacing[1] / 2 / on_screen()[0].height]"
        )
        places = {
            "the info line": ("panel.info_label", (0.5, 0.5)),
            "a gap of the top bar": ("panel.btn_send", (gap[0], 0.5)),
            "the gap below a row": ("on_screen()[0]", (0.5, -gap[1] + 1)),
            "a row's text": ("on_screen()[0].name_label", (0.3, 0.5)),
            "the empty list": ("panel.scroll", (0.5, 0.1)),
        }
        for widget, at in places.values():
            window.point_at(widget, at)
            window.display.xdotool("click", 1)
            window.display.xdotool("click", "--repeat", 3, "--delay", 20, 5)
            window.display.xdotool("mousedown", 1)
            window.display.xdotool("mousemove_relative", "--", 15, 10)
            window.display.xdotool("mouseup", 1)
        window.frames(10)
        assert window.run("heard") == []
        assert window.run("panel.parent is root and panel.info_label.text") == "Loaded 1 records"
        # Outside the panel the table hears as before.
        window.click("beneath", at=(0.5, 0.01))
        window.wait_until("['release'] in heard")
        assert window.run("heard[0]") == ["down", "left"]


class TestTrouble:
    def test_offline_the_panel_says_so_and_loads_once_the_server_is_back(self, window, server, ann):
        server.down()
        open_for(window, server, ann)
        assert info(window) == "Connection not available. "
        window.run("panel.info_label.text = ''")
        request(window, "bo@example.com")
        window.wait_until("panel.info_label.text == 'Connection not available. '")
        server.up()
        server.world.befriend(ann, server.world.add_account("cy@example.com"))
        refresh(window)
        assert info(window) == "Loaded 1 records"

    def test_a_friends_level_counts_only_as_a_whole_number_in_range(self, window, server, ann):
        levels = [7, 7.0, float("nan"), float("inf"), [1, 2], "12", True, -1, 2**53 - 1, 2**53]
        friends = [
            {"id": place + 10, "nickname": f"F{place}", "email": "f@x.org", "current_level": level}
            for place, level in enumerate(levels)
        ]
        server.fail(answer({"friends": friends}), "/api/friends/")
        open_for(window, server, ann)
        window.run("panel.scroll.scroll_y = 1")
        window.frames(2)
        assert window.run("[line(row).split('Level: ')[1] for row in on_screen()]") == [
            "7)",
            "7)",
            "1)",
            "1)",
            "1)",
            "1)",
            "1)",
            "1)",
            f"{2**53 - 1})",
            "1)",
        ]

    def test_records_of_the_wrong_shape_are_left_out(self, window, server, ann):
        server.fail(answer({"friends": "many"}), "/api/friends/")
        server.fail(
            answer(
                {
                    "requests": [
                        "junk",
                        {"id": 5},
                        {"id": 6, "from_user": {"nickname": "No id"}},
                        {"from_user": {"id": 3, "nickname": "No request id"}},
                        {"id": 7.5, "from_user": {"id": 3}},
                        {"id": 7, "from_user": {"id": 4, "nickname": 9, "current_level": None}},
                    ]
                }
            ),
            "/api/friends/inbox/",
        )
        server.fail(WRONG_SHAPE, "/api/friends/outbox/")
        open_for(window, server, ann)
        assert window.run("rows()") == [["inbox", "Unknown", ["Accept", "Decline"], False]]
        assert info(window) == "Exception: the reply is list, not a JSON object"

        server.recover()
        server.fail(answer({"friends": "many"}), "/api/friends/")
        refresh(window)
        assert info(window) == "Failed to load friends"

    @pytest.mark.parametrize(
        ("reply", "shown"),
        [
            (answer({"message": "Slow down."}, 429), "Slow down."),
            (answer({"detail": "Slow down."}, 429), "Failed to unfriend"),
            (answer({"message": None}, 429), ""),
        ],
    )
    def test_a_failed_action_leaves_its_message_over_the_refresh(
        self, window, server, ann, bo, reply, shown
    ):
        server.world.befriend(ann, bo)
        open_for(window, server, ann)
        server.fail(reply, "/api/friends/unfriend/")
        loads = len(server.calls_to("/api/friends/"))
        window.click("panel.grid.children[0].btn_unfriend")
        window.wait_until(f"len(panel.grid.children) == 1 and panel.info_label.text == {shown!r}")
        assert len(server.calls_to("/api/friends/")) == loads + 1
        assert ann.friends == [bo]


class TestClosing:
    def test_closing_stops_the_heartbeat_and_frees_the_panel_and_its_rows(
        self, window, server, ann
    ):
        befriend_many(server, ann, 5)
        window.run("TextInput(); before = live_widgets()")
        open_for(window, server, ann, heartbeat_interval=0.05)
        window.wait_until("len(panel.grid.children) == 5")
        beats = lambda: len(server.calls_to("/api/heartbeat/"))  # noqa: E731
        wait_for(lambda: beats() >= 1, "a heartbeat")
        window.run("beat = service._hb_event; kept = weakref.ref(panel)")
        window.click("panel.btn_close")
        window.wait_until("service._hb_event is None and not beat.is_triggered")
        assert window.run("root.message_label.text") == "Friends panel closed."
        window.run("del panel, service, beat")
        window.wait_until("freed(kept)")
        window.wait_until("live_widgets() <= before")
        stopped = beats()
        window.frames(10)
        assert beats() == stopped

    def test_a_panel_whose_list_shrank_is_freed(self, window, server, ann):
        # The rows that the shorter list no longer needs stay in Kivy's cache beyond the panel.
        friends = [server.world.add_account(f"f{number}@example.com") for number in range(5)]
        for friend in friends:
            server.world.befriend(ann, friend)
        open_for(window, server, ann)
        window.wait_until("len(panel.grid.children) == 5")
        for friend in friends[1:]:
            server.world.remove_account(friend)
        refresh(window)
        window.wait_until("len(panel.grid.children) == 1")
        window.run("kept = weakref.ref(panel); panel.close_panel(); del panel")
        window.wait_until("freed(kept)")

    def test_a_panel_closed_at_once_neither_beats_nor_loads(self, window, server, ann):
        tokens = ", ".join(map(repr, server.world.issue_tokens(ann)))
        window.run(
            "root.message_label.text = ''\n"
            f"panel = open_panel(signed_in({server.api_url!r}, {tokens}), 'CHN')\n"
            "panel.close_panel()\n"
            "kept = weakref.ref(panel); del panel"
        )
        window.wait_until("freed(kept)")
        assert window.run("root.message_label.text") == "好友面板已关闭。"
        assert server.calls == []

    def test_a_panel_that_was_never_shown_closes_without_a_word(self, window, server, ann):
        tokens = ", ".join(map(repr, server.world.issue_tokens(ann)))
        window.run(
            "root.message_label.text = 'Before'\n"
            f"service = signed_in({server.api_url!r}, {tokens}, heartbeat_interval=0.05)\n"
            "panel = FriendsPanel(service=service)"
        )
        window.wait_until("service._hb_event is not None")
        window.run("panel.close_panel()")
        window.wait_until("service._hb_event is None")
        assert window.run("root.message_label.text") == "Before"


class TestInvitation:
    def test_confirm_hands_the_invitation_to_the_mail_program(self, window, server, ann, tmp_path):
        open_for(window, server, ann)
        window.run("panel.email_input.text = '  cy@example.com '; panel.my_nickname = 'Annie'")
        window.click("panel.btn_refer")
        window.wait_until("popups() and popups()[0]._is_open")
        window.frames(10)
        window.display.screenshot(tmp_path / "invitation-ENG.png")
        window.run(
            "invitation = popups()[0]\n"
            "recipient, text, bar = reversed(invitation.content.children)\n"
            "confirm, cancel = reversed(bar.children)"
        )
        assert window.run("[invitation.title, recipient.text, clipped(invitation)]") == [
            "Refer Friends",
            "cy@example.com",
            [],
        ]
        body = (
            "Hello! I'm playing the Quenvalor poker card game and would like to invite you to"
            f" join me. \nDownload the game at: {LOOPBACK_SITE}. \nAfter registering, you can add"
            " me as a friend. Looking forward to your joining!\n--- Your friend: Annie"
        )
        assert window.run("text.text") == body
        window.run("text.text = '  Come and play!\\n'")
        window.click("confirm", times=2)
        window.wait_until("not popups()")
        window.frames(3)
        assert window.run("opened") == [
            "mailto:cy@example.com?subject=Invitation from Annie&body=Come and play!"
        ]

    def test_without_an_address_the_prompt_stands_in_the_box(self, window, server, ann, tmp_path):
        open_for(window, server, ann, "CHN")
        window.run("panel.refer_friends('CHN', '')")
        window.wait_until("popups() and popups()[0]._is_open")
        window.frames(10)
        window.display.screenshot(tmp_path / "invitation-CHN.png")
        window.run(
            "invitation = popups()[0]\n"
            "recipient, text, bar = reversed(invitation.content.children)\n"
            "confirm, cancel = reversed(bar.children)"
        )
        assert window.run("[invitation.title, recipient.text, confirm.text, cancel.text]") == [
            "推荐好友",
            "请输入好友的电子邮件",
            "确定",
            "取消",
        ]
        assert f"下载游戏: {LOOPBACK_SITE}/?lang=zh-hans。\n" in window.run("text.text")
        assert window.run("text.text").endswith("--- 您的朋友： ")
        window.frames(2)
        window.click("cancel")
        window.wait_until("not popups()")
        window.run("panel.refer_friends('CHN', 'Ann')")
        window.wait_until("popups()")
        window.run(
            "recipient, text, bar = reversed(popups()[0].content.children)\n"
            "bar.children[1].dispatch('on_release')"
        )
        window.wait_until("not popups()")
        [url] = window.run("opened")
        assert url.startswith(
            "mailto:%E8%AF%B7%E8%BE%93%E5%85%A5%E5%A5%BD%E5%8F%8B%E7%9A%84%E7%94%B5%E5%AD%90%E9%82"
            "%AE%E4%BB%B6?subject=%E6%9D%A5%E8%87%AAAnn%E7%9A%84%E9%82%80%E8%AF%B7&body=%E6%82%A8"
        )


class TestLongList:
    @pytest.mark.parametrize("language", ["ENG", "CHN"])
    def test_two_hundred_friends_scroll_and_every_text_fits(
        self, window, server, ann, bo, language, tmp_path
    ):
        for number in range(200):
            friend = server.world.add_account(
                f"friend{number:03}@example.com", nickname=f"Friend {number:03}", current_level=7
            )
            friend.online = number % 3 == 0
            server.world.befriend(ann, friend)
        server.world.add_friend_request(bo, ann)
        open_for(window, server, ann, language)
        expected = {"ENG": "Loaded 201 records", "CHN": "已加载 201 行记录"}[language]
        assert info(window) == expected
        # Rows only for what the screen shows.
        assert window.run(
            "[panel.scroll.scroll_y, len(panel.scroll.data), 5 < len(panel.grid.children) < 40]"
        ) == [1, 201, True]
        assert window.run("clipped(panel)") == []
        window.display.screenshot(tmp_path / f"panel-{language}-top.png")

        # The wheel, over the list, as a player scrolls it.
        window.point_at("panel.scroll")
        for _ in range(100):
            if window.run("panel.scroll.scroll_y") <= 0:
                break
            window.display.xdotool("click", "--repeat", 10, "--delay", 10, 5)
            window.frames(2)
        assert window.run(
            "last = on_screen()[-1]\n"
            "bottom = panel.scroll.to_window(*panel.scroll.pos)[1]\n"
            "[rows()[-1][0], rows()[0][0], last.to_window(*last.pos)[1] >= bottom - 1]"
        ) == ["inbox", "friend", True]
        window.display.screenshot(tmp_path / f"panel-{language}-bottom.png")


# Names and addresses as players have them, with their levels.
PLAYERS = [
    ("Agnieszka Wiśniewska-Kowalczyk", "agnieszka.wisniewska-kowalczyk@example.com", 12),
    ("Łukasz", "lukasz.brzeczyszczykiewicz@poczta.example.pl", 3),
    ("王小明", "wang.xiaoming.games@example.com.cn", 27),
    ("Jean-Baptiste Ørsted", "jb.orsted@example.dk", 44),
    ("欧阳娜娜", "ouyang@example.cn", 5),
    (
        "Maximilian Alexander Ferdinand von Hohenberg-Schwarzenfeld III.",
        "max.von.hohenberg-schwarzenfeld.the.third@a-long-company-domain.example.org",
        99,
    ),
]
# The font that the table gives the panel at each size of the window.
FONTS = {(800, 600): 12.5, (1280, 800): 20, (1920, 1080): 30}


def starts(shown, whole):
    """The text whole, or its start before "…"."""
    return shown == whole or (shown.endswith("…") and whole.startswith(shown[:-1]))


class TestRowsThatFit:
    @pytest.mark.parametrize("size", FONTS, ids=lambda size: "{}x{}".format(*size))
    @pytest.mark.parametrize("language", ["ENG", "CHN"])
    def test_a_row_shows_the_name_and_address_from_their_start_and_the_level_whole(
        self, server, ann, tmp_path, size, language
    ):
        for nickname, email, level in PLAYERS:
            friend = server.world.add_account(email, nickname=nickname, current_level=level)
            server.world.befriend(ann, friend)
        with Display(*size) as display, Session(display, tmp_path, size=size) as window:
            window.run(HELPERS)
            open_for(window, server, ann, language)
            window.run(f"panel.font_sp = {FONTS[size]}; panel.apply_theme()")
            window.frames(5)
            window.display.screenshot(tmp_path / f"rows-{language}-{size[0]}x{size[1]}.png")
            shown = window.run(
                "[[row.name_label.text, row.level_label.text, row.email_label.text,"
                "  row.name_label.right <= row.level_label.x <= row.level_label.right"
                "  <= row.actions.x] for row in on_screen()]"
            )
            assert window.run("clipped(panel)") == []
        word = {"ENG": "Level", "CHN": "等级"}[language]
        wrong = [
            line
            for (name, email, level), line in zip(PLAYERS, shown, strict=True)
            if not (
                starts(line[0], name)
                # A name as long as most is whole at every size.
                and (len(name) > 32 or line[0] == name)
                and line[1:] == [f"({word}: {level})", line[2], True]
                and starts(line[2], f"<{email}>")
            )
        ]
        assert wrong == []


# What a server may say, and what of it a screen may show: the characters that UTF-8 has no form
# for read as "?", a control as a space, and a text longer than its place ends in "…".
SERVER_TEXTS = {
    "lone surrogate": "a\ud800b",
    "NUL": "a\x00b",
    "controls": "a\r\n\n\x1b[2K\x85\u2028\u2029\tb",
    "1 MB unbroken": "x" * 1_000_000,
    "1 MB of words": "word " * 200_000,
}
NAME, ADDRESS, MESSAGE = 64, 254, 300


class TestServerTexts:
    @pytest.mark.parametrize("text", SERVER_TEXTS.values(), ids=SERVER_TEXTS)
    def test_a_text_from_the_server_shows_within_its_length_and_the_window_answers(
        self, window, server, ann, text
    ):
        bo = server.world.add_account("bo@example.com", nickname="Bo", current_level=3)
        server.world.befriend(ann, bo)
        server.world.add_friend_request(server.world.add_account("cy@example.com"), ann)
        server.world.add_friend_request(ann, server.world.add_account("dy@example.com"))
        refused = answer({"message": text}, 429)
        shown = {}

        def look(entry):
            # The window answers at once, whatever it was given to lay out.
            started = time.monotonic()
            window.run("await_frames(2)", patience=1)
            shown[entry] = [
                window.run("[panel.info_label.text, sorted(row[1] for row in rows())]"),
                time.monotonic() - started < 1,
            ]

        server.fail(refused, "/api/friends/")
        open_for(window, server, ann)
        look("lists")
        server.recover()
        window.run("panel.refresh_all()")
        for call, kind, key in [
            ("unfriend", "friend", "user_id"),
            ("accept", "inbox", "request_id"),
            ("decline", "inbox", "request_id"),
            ("cancel", "outbox", "request_id"),
        ]:
            server.fail(refused, f"/api/friends/{call}/")
            window.run(
                "panel._rows_rest_until = 0\n"
                f"[row] = [row for row in panel.grid.children if row.kind == {kind!r}]\n"
                f"panel.{call}(row.{key})"
            )
            look(call)
            server.recover()
        server.fail(refused, "/api/friends/request-by-email/")
        window.run("panel.email_input.text = 'ed@example.com'; panel._on_send()")
        look("request by e-mail")
        server.recover()

        for key, value in [("nickname", text), ("current_level", text)]:
            bo.profile[key] = value
            window.run("panel.refresh_all()")
            look(f"a friend's {key}")
            bo.profile.update(nickname="Bo", current_level=3)
        server.world.accounts[text] = bo
        bo.email = text
        window.run("panel.refresh_all()")
        look("a friend's e-mail")

        others = ["cy  <cy@example.com>  (Level: 1)", "dy  <dy@example.com>  (Level: 1)"]
        bo_line = "Bo  <bo@example.com>  (Level: 3)"
        message = [cut(text, MESSAGE), sorted([bo_line, *others])]
        assert shown == {
            "lists": [[cut(text, MESSAGE), sorted(others)], True],
            **{call: [message, True] for call in ("unfriend", "accept", "decline", "cancel")},
            "request by e-mail": [message, True],
            "a friend's nickname": [
                [
                    "Loaded 3 records",
                    sorted([f"{cut(text, NAME)}  <bo@example.com>  (Level: 3)", *others]),
                ],
                True,
            ],
            "a friend's current_level": [
                ["Loaded 3 records", sorted(["Bo  <bo@example.com>  (Level: 1)", *others])],
                True,
            ],
            "a friend's e-mail": [
                [
                    "Loaded 3 records",
                    sorted([f"Bo  <{cut(text, ADDRESS)}>  (Level: 3)", *others]),
                ],
                True,
            ],
        }
