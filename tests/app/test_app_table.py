"""The table in one real window: its sizes after a resize, the hand with its selection, the trick
boxes, the bottom, the flying cards, the message box, and that nothing it draws is left behind."""

import pytest

from support.driver import Display, GameSession


@pytest.fixture(scope="module")
def game(tmp_path_factory):
    with Display() as display, GameSession(display, tmp_path_factory.mktemp("home")) as game:
        game.wait_for_table()
        game.run(HELPERS)
        yield game
        assert game.stop() == 0
    assert game.stderr == ""


@pytest.fixture(autouse=True)
def window_of_800_by_600(game):
    game.run("[popup.dismiss() for popup in Window.children[:-1]]")
    game.run("Window.size = (800, 600)")
    game.wait_until("tuple(Window.size) == (800, 600) and root.message_label.font_size == 12.5")


HELPERS = """
from Quen5Code import cardrules
from kivy.uix.popup import Popup
root = GameScreen.game_app.root
deck = cardrules.create_deck()

def hand_buttons():
    return [slot.children[0] for slot in reversed(root.hand_layout.children[0].children)]

def pictures(seat):
    shown = reversed(root.player_trick_box[seat].children[0].children)
    return [(round(p.x, 1), round(p.y, 1)) for p in shown]

def popups():
    return [widget for widget in Window.children if isinstance(widget, Popup)]

def drawn_lines(label, text):
    # What the label draws of the text, and whether that fits into the label's width.
    label.text = text
    label.texture_update()
    lines = ["".join(word.text for word in line.words) for line in label._label._cached_lines]
    return lines, label.texture_size[0] <= label.width
"""


@pytest.mark.parametrize(
    ("size", "scales", "font"),
    [
        ((800, 600), [1, 1, 1], 12.5),
        ((1200, 600), [1.5, 1.5, 1], 18.75),
        ((1200, 450), [0.75, 1.5, 0.75], 9.375),
        ((400, 900), [0.5, 0.5, 1.5], 6.25),
    ],
)
def test_the_table_follows_the_window(game, size, scales, font):
    game.run("GameScreen.update_hand_display(deck[:3])")
    game.run(f"Window.size = {size}")
    game.wait_until(f"root.message_label.font_size == {font}")
    scale, scale_x, scale_y = scales
    card = game.run("list(hand_buttons()[0].parent.size)")
    assert card == pytest.approx([65 * scale_x, 100 * scale_y])
    assert game.run("[w.font_size for w in root.translatable_widgets]") == [font] * 15
    if size != (800, 600):  # The table was built at that size, and then nothing changed.
        deck = game.run("list(root.deck_img.size)")
        assert deck == pytest.approx([65 * scale_x * 0.64, 100 * scale_y * 0.64])
    assert scale * 12.5 == font


def test_a_hand_is_centred_in_trump_order_and_a_rebuilt_row_keeps_its_selection(game):
    hand = "[('7', '♥'), ('7', '♠'), ('7', '♣'), ('7', '♦'), ('7', '♣')]"
    game.run(f"GameScreen.update_hand_display({hand}, trump_suit='♣')")
    assert game.run("[b.card for b in hand_buttons()]") == [
        ["7", "♣"],
        ["7", "♣"],
        ["7", "♠"],
        ["7", "♥"],
        ["7", "♦"],
    ]
    assert game.run("root.hand_layout.children[0].x") == 0.5 * (800 - (4 * 15 + 65))
    game.run("GameScreen.update_selection([3, 0])")
    lifted = game.run("[b.y for b in hand_buttons()]")
    assert lifted == [20, 0, 0, 20, 0]
    game.run("Window.size = (800, 1200)")
    game.wait_until("root.message_label.font_size == 25")
    assert game.run("[b.y for b in hand_buttons()]") == [40, 0, 0, 40, 0]


def test_the_trick_boxes_draw_rows_and_columns_beside_the_middle(game):
    game.run(
        "trick = [(0, deck[0:3]), (1, deck[4:6]), (2, [deck[8]]), (3, [deck[10]])]\n"
        "[GameScreen.update_trick_display(trick, seat) for seat in range(4)]"
    )
    step, card = 15 * 0.8, (52, 80)
    total = 2 * step + card[0]
    x0 = (800 - total) * 0.5 - card[0] * 0.5
    assert game.run("pictures(0)") == [
        [round(x0 + i * step, 1), round(600 * 0.5 - 80 * 0.8, 1)] for i in range(3)
    ]
    middle = game.run("root.bottom_card_box.width")
    assert game.run("pictures(1)")[0][0] == round((800 + middle) * 0.5, 1)
    assert game.run("pictures(3)")[0][0] == round((800 - middle) * 0.4 - 52 * 0.8, 1)
    game.run("GameScreen.update_trick_display([], 2, called_card=('7', '♠'), card_status=0)")
    assert game.run(
        "[p.source.endswith('cardback.png') for p in root.player_trick_box[2].children[0].children]"
    ) == [True]
    game.run("GameScreen.update_trick_display([], 2, called_card=('7', '♠'), card_status=2)")
    assert game.run("len(root.player_trick_box[2].children[0].children)") == 2
    # A seat that has not played keeps what it shows.
    game.run("GameScreen.update_trick_display([(1, deck[:1])], 2)")
    assert game.run("len(root.player_trick_box[2].children[0].children)") == 2
    game.run("GameScreen.clear_trick_display()")
    assert game.run("[len(box.children) for box in root.player_trick_box]") == [0, 0, 0, 0]


def test_the_bottom_lies_face_down_or_face_up(game):
    game.run("GameScreen.update_bottom_display(1)")
    assert game.run(
        "[(p.x, p.source.split('/')[-1]) for p in root.bottom_card_box.children[0].children]"
    ) == [[0.44 * 800, "cardback.png"]]
    game.run("GameScreen.update_bottom_display(3)")
    game.run("GameScreen.update_bottom_display(2, [('10', '♦'), ('RJ', 'RJ')])")
    assert game.run(
        "[p.source.split('/')[-1] for p in reversed(root.bottom_card_box.children[0].children)]"
    ) == ["104.png", "RJ.png"]
    game.run("GameScreen.update_bottom_display(2, [])")
    assert game.run("root.bottom_card_box.children") == []


def test_labels_and_icons_of_the_round(game):
    game.run("GameScreen.update_player_score([10, 25, 0, 40], host_player=2)")
    assert game.run("[label.text for label in root.player_host_label]") == ["10", "25", "", "40"]
    game.run("GameScreen.update_host_label(3)")
    assert game.run("root.player_host_label[3].text") == "Host"
    game.run("GameScreen.update_trump_display(called_suit='♥')")
    game.run("GameScreen.update_trump_display(trump_suit='RJ')")
    assert game.run(
        "[root.called_img.source.split('/')[-1], root.trump_img.source.split('/')[-1]]"
    ) == ["heart.png", "RJ2.png"]
    game.run("GameScreen.clear_host_label()")
    assert game.run(
        "[[l.text for l in root.player_host_label], root.trump_img.source.split('/')[-1],"
        " root.play_button.disabled, root.auto_play_button.text]"
    ) == [["", "", "", ""], "empty.png", True, "Auto Play"]


NAMES = [
    "Alexandra Konstantinopoulou",
    "emailfresh.player",
    "Maximiliana Wiśniewska-Łukasiewicz von Konstantinopoulou-Çağlaya",  # 64 characters
]


@pytest.mark.parametrize(("size", "font"), [((800, 600), 12.5), ((1280, 800), 20)])
def test_a_name_wider_than_its_seat_shows_from_its_start(game, size, font):
    game.run(f"Window.size = {size}")
    game.wait_until(f"root.message_label.font_size == {font}")
    names_before = game.run("[label.text for label in root.player_name_label]")
    for seat in range(4):
        label = f"root.player_name_label[{seat}]"
        for name in NAMES:
            [line], fits = game.run(f"drawn_lines({label}, {name!r})")
            start = line.removesuffix("...").rstrip()
            assert (fits, line.endswith("..."), name.startswith(start)) == (True, True, True)
            assert len(start) >= 8, (seat, line)
        assert game.run(f"drawn_lines({label}, 'Ann')") == [["Ann"], True]
    game.run(f"for label, name in zip(root.player_name_label, {names_before}): label.text = name")


def test_a_flying_card_ends_where_the_seat_is_and_is_gone(game):
    game.run("GameScreen.animate_pickup_bottom(0, 0.1, 'linear')")
    start = game.run(
        "[c for c in root.children if getattr(c, 'source', '').endswith('cardback.png')][0].x"
    )
    game.wait_until(
        "not [c for c in root.children if getattr(c, 'source', '').endswith('cardback.png')]"
    )
    assert start == 0.5 * 800 - 52


def test_the_message_box_closes_and_says_that_play_goes_on(game):
    game.run("quenvalor.open_warning_popup('Title', 'Message', True)")
    assert game.run("[popups()[0].title, quenvalor.warning_popup_OK.disabled]") == ["Title", True]
    game.run("popups()[0].dismiss()")
    game.wait_until("not popups()")
    assert game.run("[root.message_label.text, quenvalor.warning_popup_OK.disabled]") == [
        "Now you can continue.",
        False,
    ]
    game.run("quenvalor.open_warning_popup('Soon', 'gone', dismiss_timer=0.2)")
    game.wait_until("not popups()")


def test_redraws_and_message_boxes_leave_nothing_behind(game):
    game.run("GameScreen.update_hand_display(deck[:33]); quenvalor.open_warning_popup('a', 'b')")
    game.run("[p.dismiss() for p in popups()]")
    game.wait_until("not popups()")
    game.frames(5)
    before = game.run("live_widgets()")
    for _ in range(10):
        game.run("[GameScreen.update_hand_display(deck[:33]) for _ in range(20)]")
    for _ in range(50):
        game.run("quenvalor.open_warning_popup('Title', 'Message')")
        game.run("[p.dismiss() for p in popups()]")
    game.wait_until("not popups()")
    game.frames(30)
    assert game.run("live_widgets()") == before
