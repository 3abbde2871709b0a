"""The game's own widgets, each made and used in one real Kivy window."""

import time

import pytest
from PIL import Image

from support.driver import Session


@pytest.fixture(autouse=True)
def empty_window(window):
    yield
    window.run("root.clear_widgets()")


# The pause of the password field's eye, and a little more.
EYE_PAUSE = 0.2

HELPERS = """
import logging, os, time, webbrowser
from kivy.tests.common import UnitTestTouch

def placed(widget, pos=(100, 100)):
    widget.pos_hint = {}
    widget.size_hint = (None, None)
    widget.pos = pos
    root.add_widget(widget)
    return widget

def rgba(instruction):
    return [round(part, 4) for part in instruction.rgba]

def drawn(canvas):
    # Kivy puts in the binding of a texture by itself.
    return [type(i).__name__ for i in canvas.children if type(i).__name__ != "BindTexture"]

class Records(logging.Handler):
    def __init__(self):
        super().__init__()
        self.messages = []
    def emit(self, record):
        self.messages.append(record.getMessage())

records = Records()
logging.getLogger("quenvalor").addHandler(records)
logging.getLogger("quenvalor").setLevel(logging.INFO)
"""


def test_a_rounded_button_shows_its_plate_pressed_and_disabled(window):
    window.run("button = RoundedButton(text='Go'); root.add_widget(button)")
    window.frames(2)
    assert window.run(
        "[button.size, button.size_hint, button.pos_hint, list(button.color), button.font_size,"
        " rgba(button.bg_color), [r.radius for r in (button.shadow_rect, button.bg_rect,"
        " button.highlight_rect)]]"
    ) == [
        [100, 50],
        [None, None],
        {"center_x": 0.5, "center_y": 0.5},
        [1, 1, 1, 1],
        20,
        [0.3, 0.6, 0.9, 1],
        [[[20, 20]] * 4] * 3,
    ]

    window.run("button.set_bg_color([1, 0, 0, 0.5])")
    assert window.run("rgba(button.bg_color)") == [1, 0, 0, 0.5]
    window.point_at("button")
    window.display.xdotool("mousedown", 1)
    window.wait_until("button.state == 'down'")
    assert window.run(
        "[rgba(button.bg_color), button.shadow_rect.pos == (button.x + 1, button.y - 1)]"
    ) == [
        [0.85, 0, 0, 1],
        True,
    ]
    window.display.xdotool("mouseup", 1)
    window.wait_until("button.state == 'normal'")
    assert window.run(
        "[rgba(button.bg_color), button.shadow_rect.pos == (button.x + 5, button.y - 5)]"
    ) == [
        [1, 0, 0, 0.5],
        True,
    ]

    # The plate dims from the next frame on.
    assert window.run(
        "button.set_text_color([0, 1, 0, 1]); button.disabled = True; rgba(button.bg_color)"
    ) == [1, 0, 0, 0.5]
    window.frames(1)
    assert window.run("[rgba(button.bg_color), list(button.color)]") == [
        [0.5, 0, 0, 1],
        [0, 1, 0, 1],
    ]
    window.run("button.disabled = False")
    window.frames(1)
    assert window.run("[rgba(button.bg_color), list(button.color)]") == [
        [1, 0, 0, 0.5],
        [0, 1, 0, 1],
    ]


def test_a_rounded_button_keeps_its_shape_in_step_with_radius_and_size(window):
    window.run("button = placed(RoundedButton(text='Go'))")
    window.run("button.corner_radius = 12.9")
    assert (
        window.run(
            "[r.radius for r in (button.shadow_rect, button.bg_rect, button.highlight_rect)]"
        )
        == [[[12, 12]] * 4] * 3
    )
    window.run("button.size = (200, 90)")
    assert window.run(
        "[button.highlight_rect.pos, button.highlight_rect.size, button.shadow_rect.pos,"
        " button.shadow_rect.size]"
    ) == [[100, 160], [200, 30], [105, 95], [200, 90]]
    window.run("button.scale = 0.5; button.size = (201, 91)")
    assert window.run("[button.bg_rect.size, button.bg_rect.pos]") == [[100, 45], [100, 100]]


def test_a_rounded_label_is_bold_and_shows_its_background_once_coloured(window):
    window.run("label = placed(RoundedLabel(text='Level', bold=False, corner_radius=[8]))")
    assert window.run(
        "[label.bold, rgba(label.bg_color), label.bg_rect.radius, label.shorten]"
    ) == [
        True,
        [0, 0, 0, 0],
        [[8, 8]] * 4,
        True,
    ]
    window.run("label.set_bg_color([0.2, 0.4, 0.6, 1]); label.set_text_color([1, 0, 0, 1])")
    window.run("label.size = (150, 40)")
    assert window.run(
        "[rgba(label.bg_color), list(label.color), list(label.disabled_color), label.bg_rect.size]"
    ) == [[0.2, 0.4, 0.6, 1], [1, 0, 0, 1], [1, 1, 1, 0.3], [150, 40]]


def test_a_widget_refuses_positional_arguments(window):
    for made in ("RoundedButton('Go')", "RoundedLabel('Level')", "StyledSpinner('A')"):
        with pytest.raises(AssertionError, match="TypeError"):
            window.run(made)


@pytest.mark.parametrize(
    ("made", "name", "value"),
    [
        ("RoundedButton()", "text_color", [0, 0, 0, 1]),
        ("RoundedButton()", "bg_color_value", [1, 0, 0, 1]),
        ("RoundedButton()", "scale", 0.5),
        ("RoundedLabel()", "corner_radius", [4]),
        ("LabeledProgressBar()", "value", 35),
        ("LabeledProgressBar()", "bar_color", [1, 0, 0, 1]),
        ("ColoredSwitch()", "active", True),
        ("StyledSpinner()", "dropdown_bg_color", [0, 0, 0, 1]),
        ("StyledSpinner()", "touch_min_interval", 1),
        ("CustomTabbedPanel(tab_names=['A'])", "selected_tab_index", 3),
        ("PasswordField()", "revealed", True),
        ("PasswordField()", "mask_char", "*"),
        ("ImageButton()", "hovered", True),
        ("AvatarPicker()", "preview_visible", True),
        ("AvatarPicker()", "info_text", "[b]a.png[/b]"),
    ],
)
def test_a_property_notifies_its_observers_once_per_change(window, made, name, value):
    window.run(f"widget = {made}; seen = []")
    window.run(f"widget.bind({name}=lambda widget, value: seen.append(value))")
    window.run(f"widget.{name} = {value!r}; widget.{name} = {value!r}")
    assert window.run("seen") == [value]


def test_a_progress_bar_fills_by_its_share_and_captions_it(window):
    window.run("bar = placed(LabeledProgressBar())")
    window.frames(1)
    assert window.run("[bar.label.text, bar.bar_rect.size[0]]") == ["0/100", 0]
    window.run("bar.size = (300, 30); bar.value = 35; bar.max = 150")
    assert window.run(
        "[bar.bar_rect.size, bar.bg_rect.size, bar.label.text, bar.label.font_size,"
        " bar.label.halign, bar.bar_rect.pos]"
    ) == [[70, 30], [300, 30], "35/150", 12, "right", [100, 100]]
    window.run("bar.value = 35.5")
    assert window.run("bar.label.text") == "35.5/150"
    for value, width in ((-5, 0), (150, 300), (300, 600)):
        window.run(f"bar.value = {value}")
        assert window.run("bar.bar_rect.size[0]") == width
    window.run("bar.bar_color = [1, 0, 0, 1]")
    assert window.run("rgba(bar.bar_color_instr)") == [0.1, 0.7, 0.1, 1]  # Only a redraw paints.
    window.run("bar.max = 0")
    assert window.run("[bar.bar_rect.size[0], bar.label.text, rgba(bar.bar_color_instr)]") == [
        0,
        "300/0",
        [1, 0, 0, 1],
    ]


def test_a_switch_draws_its_knob_at_the_end_that_active_says(window):
    window.run("switch = placed(ColoredSwitch(size_hint=(None, None), size=(100, 40)))")

    def drawing():
        return window.run(
            "[(type(i).__name__, getattr(i, 'pos', None), getattr(i, 'size', None),"
            " getattr(i, 'radius', None)) for i in switch.canvas.children"
            " if type(i).__name__ in ('RoundedRectangle', 'Ellipse')]"
        )

    track, knob = drawing()
    assert track == ["RoundedRectangle", [100, 100], [100, 40], [[20, 20]] * 4]
    assert knob[:3] == ["Ellipse", [100, 102], [36, 36]]
    window.click("switch")
    window.wait_until("switch.state == 'down'")
    assert window.run("switch.active") is False
    window.run("switch.active = True")
    assert drawing()[1][1] == [164, 102]
    window.run("switch.size = (30, 40)")
    assert drawing()[1][2] == [27, 27]


def test_a_divider_is_a_thin_line_that_follows_its_widget(window):
    window.run("divider = placed(CustomDivider())")
    window.run("divider.pos = (10, 20); divider.width = 300")
    assert window.run(
        "[divider.height, divider.size_hint_y, divider.rect.pos, divider.rect.size,"
        " [rgba(i) for i in divider.canvas.before.children if type(i).__name__ == 'Color']]"
    ) == [2, None, [10, 20], [300, 2], [[0.9, 0.1, 0.1, 1]]]


def test_a_link_opens_once_however_quickly_it_is_pressed_again(window):
    window.run(
        "opened = []; webbrowser.open = lambda url, *_, **__: opened.append(url)\n"
        "link = placed(HyperlinkLabel(markup=False, text='[ref=https://quenvalor.example]Site[/ref]'))"
    )
    window.run("link.dispatch('on_ref_press', 'https://quenvalor.example')\n" * 2)
    assert window.run("[link.markup, opened]") == [True, ["https://quenvalor.example"]]


def test_an_image_button_shows_its_overlay_while_the_real_pointer_is_over_it(window):
    window.run(
        "button = placed(ImageButton(source='images/icon.png'), (300, 300))\n"
        "before = drawn(button.canvas.after)\n"
        "entered = []\n"
        "button.on_enter = lambda: (entered.append(True), type(button).on_enter(button))"
    )
    window.point_away()
    window.point_at("button")
    window.wait_until("button.hovered")
    assert window.run(
        "[drawn(button.canvas.after)[len(before):], button.hover_border.pos,"
        " button.hover_border.size, rgba(button._hover_color), entered]"
    ) == [["Color", "Rectangle"], [300, 300], [50, 50], [1, 1, 0, 0.5], [True]]
    window.run("button.pos = (310, 300)")
    assert window.run("button.hover_border.pos") == [310, 300]
    window.point_away()
    window.wait_until("not button.hovered")
    assert window.run("[drawn(button.canvas.after) == before, button.hover_border]") == [
        True,
        None,
    ]

    window.run(
        "inside = button.to_window(*button.center)\n"
        "for _ in range(100):\n"
        "    button.on_mouse_pos(Window, inside)\n"
        "    button.on_mouse_pos(Window, (0, 0))"
    )
    assert window.run("[drawn(button.canvas.after) == before, len(entered)]") == [True, 101]


def test_an_image_button_fades_while_disabled_and_hovers_all_the_same(window):
    window.run("button = placed(ImageButton(width=80, disabled=True))")
    assert window.run("[button.size, button.size_hint, button.fit_mode, button.source]") == [
        [50, 50],
        [None, None],
        "contain",
        "",
    ]
    window.frames(1)
    assert window.run("button.opacity") == 0.1
    window.run("button.on_mouse_pos(Window, button.to_window(*button.center))")
    assert window.run("button.hover_border is not None") is True
    window.run("button.disabled = False")
    window.frames(1)
    assert window.run("button.opacity") == 1

    window.run("loose = ImageButton(); loose.on_mouse_pos(Window, (0, 0))")
    assert window.run("loose.hovered") is False


def test_the_password_field_shows_and_hides_the_typed_text(window):
    window.run(
        "field = placed(PasswordField(size_hint=(None, None), size=(300, 40)))\n"
        "input = field.password_input"
    )
    assert window.run(
        "[field.revealed, input.password, input.password_mask, field.toggle_btn.source, field.text,"
        " field.toggle_btn.hover_enabled, [c is input for c in reversed(field.children)]]"
    ) == [False, True, "•", "images/eye_closed.png", "", False, [True, False]]
    window.click("input")
    window.wait_until("input.focus")
    window.display.xdotool("type", "--delay", 20, "s3cret")
    window.wait_until("field.text == 's3cret'")

    window.click("field.toggle_btn")
    window.wait_until("field.revealed")
    assert window.run("[input.password, field.toggle_btn.source, field.text]") == [
        False,
        "images/eye_open.png",
        "s3cret",
    ]
    # A double click on the eye, once the pause after the first click has passed, counts once.
    window.run("presses = []; field.toggle_btn.bind(on_press=lambda *_: presses.append(1))")
    time.sleep(EYE_PAUSE)
    window.click("field.toggle_btn", times=2)
    window.wait_until("len(presses) == 2")
    assert window.run("[field.revealed, input.password, field.toggle_btn.source, field.text]") == [
        False,
        True,
        "images/eye_closed.png",
        "s3cret",
    ]
    with pytest.raises(AssertionError, match="AttributeError"):
        window.run("field.text = 'other'")
    with pytest.raises(AssertionError, match="multiple values for keyword argument 'spacing'"):
        window.run("PasswordField(spacing=3)")


def test_a_spinner_sends_its_chosen_text_through_a_debounced_binding(window):
    window.run(
        "spinner = placed(StyledSpinner(text='One', values=['One', 'Two', 'Three'],"
        " size_hint=(None, None), size=(160, 40), dropdown_height=30,"
        " dropdown_bg_color=(0.1, 0.1, 0.1, 1)), (100, 400))\n"
        "chosen = []\n"
        "bind_debounced_once(spinner, 'text', lambda *args: chosen.append(args[1:]), 0.3, 'extra')"
    )
    assert window.run(
        "[[b.text, b.height, list(b.background_color), b.font_size]"
        " for b in reversed(spinner._dropdown.container.children)]"
    ) == [[text, 30, [0.1, 0.1, 0.1, 1], 20] for text in ("One", "Two", "Three")]
    assert window.run("[list(spinner.background_color), spinner.background_normal]") == [
        [0.3, 0.8, 0.3, 1],
        "",
    ]
    window.click("spinner")
    window.wait_until("spinner.is_open")
    window.frames(2)
    window.run("two = list(reversed(spinner._dropdown.container.children))[1]")
    window.click("two")
    window.wait_until("chosen and not spinner.is_open")
    assert window.run("[chosen, spinner.text, spinner.is_open]") == [
        [["Two", "extra"]],
        "Two",
        False,
    ]

    window.run("spinner.dropdown_bg_color = (0, 0, 1, 1)")
    assert window.run("list(spinner._dropdown.container.children[0].background_color)") == [
        0.1,
        0.1,
        0.1,
        1,
    ]
    window.run("spinner.values = ['A']")
    assert window.run(
        "[[b.text, list(b.background_color)] for b in spinner._dropdown.container.children]"
    ) == [["A", [0, 0, 1, 1]]]
    window.run("spinner.values = []")
    assert window.run("spinner._dropdown.container.children") == []


@pytest.mark.parametrize(
    ("interval", "taps", "accepted"),
    [
        (0.15, [0.0, 0.1, 0.2], [True, False, True]),
        (0.15, [0.0, 0.1, 0.14, 0.16], [True, False, False, True]),
        (0.25, [0.0, 0.25], [True, True]),  # Exactly the interval is enough.
        (0.15, [0.0, -5.0], [True, True]),  # A clock set back does not lock the spinner.
    ],
)
def test_a_spinner_swallows_a_touch_that_comes_too_soon(window, interval, taps, accepted):
    window.run(
        f"spinner = placed(StyledSpinner(values=['A'], touch_min_interval={interval}))\n"
        "records.messages.clear()"
    )
    found = window.run(
        f"""
real_time, found = time.time, []
try:
    for tap in {taps!r}:
        time.time = lambda: 1000.0 + tap
        before = spinner._last_touch_ts
        touch = UnitTestTouch(*spinner.to_window(*spinner.center))
        touch.scale_for_screen(*Window.size)
        spinner.on_touch_down(touch)
        spinner.on_touch_up(touch)
        found.append(spinner._last_touch_ts != before)
finally:
    time.time = real_time
spinner._dropdown.dismiss()
found
"""
    )
    assert found == accepted
    swallowed = accepted.count(False)
    assert (
        window.run("records.messages") == ["StyledSpinner: debounced extra touch_down"] * swallowed
    )
    window.run("spinner.on_touch_down(UnitTestTouch(0, 0))")
    assert window.run("spinner._last_touch_ts") == 1000.0 + taps[-1]


def test_the_tabbed_panel_shows_the_tab_that_was_released(window):
    window.run(
        "panel = placed(CustomTabbedPanel(tab_names=['A', 'B', 'C'], font_size=20,"
        " size_hint=(None, None), size=(600, 300)))\n"
        "def state():\n"
        "    return [panel.selected_tab_index, [c.text for c in panel.content_area.children],"
        " [list(b.background_color) for b in panel.tab_buttons]]"
    )
    orange, blue = [1, 0.5, 0, 1], [0.2, 0.6, 1, 1]
    assert window.run(
        "[[b.text, b.font_size, b.size_hint] for b in panel.tab_buttons]"
        " + [panel.content_area.children[0].font_size]"
    ) == [["A", 18, [1 / 3, 1]], ["B", 18, [1 / 3, 1]], ["C", 18, [1 / 3, 1]], 20]
    assert window.run("state()") == [0, ["Content for A"], [orange, blue, blue]]
    window.frames(2)
    window.click("panel.tab_buttons[2]")
    window.wait_until("panel.selected_tab_index == 2")
    assert window.run("state()") == [2, ["Content for C"], [blue, blue, orange]]

    window.run("mine = RoundedLabel(text='Mine'); panel.set_tab_content(1, mine)")
    assert window.run("state()")[1] == ["Content for C"]
    window.click("panel.tab_buttons[1]")
    window.wait_until("panel.selected_tab_index == 1")
    assert window.run("state()") == [1, ["Mine"], [blue, orange, blue]]
    window.run("panel.set_tab_content(1, RoundedLabel(text='Now'))")
    assert window.run("state()")[1] == ["Now"]
    for outside in (3, -1):
        window.run(f"panel.set_tab_content({outside}, RoundedLabel(text='Never'))")
    assert window.run("[len(panel.tab_contents), state()[1]]") == [3, ["Now"]]
    window.run("panel.build_tabs()")
    assert window.run("state()") == [1, ["Content for B"], [blue, orange, blue]]

    window.run("panel.set_content_background_color((0.2, 0.4, 0.6, 0.4)); panel.size = (400, 200)")
    window.frames(1)
    assert window.run(
        "[rgba(panel._bg_color), list(panel._bg_rect.pos) == list(panel.content_area.pos),"
        " list(panel._bg_rect.size) == list(panel.content_area.size)]"
    ) == [[0.2, 0.4, 0.6, 0.4], True, True]

    window.run("empty = CustomTabbedPanel()")
    assert window.run("[empty.tab_buttons, empty.content_area.children]") == [[], []]


def test_a_tab_button_shows_only_its_rounded_plate(window):
    window.run("tab = placed(RoundedButtonSimple(text='Tab', background_color=(1, 0, 0, 1)))")
    assert window.run(
        "[list(tab.background_color), rgba(tab.bg_color), tab.rect.radius, tab.rect.pos]"
    ) == [
        [0, 0, 0, 0],
        [0.3, 0.6, 0.9, 1],
        [[12, 12]] * 4,
        [100, 100],
    ]
    window.run("tab.set_active(True)")
    assert window.run("rgba(tab.bg_color)") == [1, 0.5, 0, 1]
    window.run("tab.set_active(False)")
    assert window.run("rgba(tab.bg_color)") == [0.3, 0.6, 0.9, 1]


# A name that would change what the label shows, were it read as markup.
MARKUP_NAME = "me [b]&[ref=x]you [color=ff0000]so.png"


@pytest.fixture
def pictures(tmp_path):
    Image.new("RGB", (64, 48), "orange").save(tmp_path / MARKUP_NAME)
    (tmp_path / "notes.png.txt").write_text("no picture")
    (tmp_path / "album.png").mkdir()
    (tmp_path / "PHOTO.PNG").write_bytes((tmp_path / MARKUP_NAME).read_bytes())
    return tmp_path


def test_the_avatar_picker_chooses_a_picture_whose_name_holds_markup(window, pictures):
    window.run(
        f"picker = AvatarPicker(start_path={str(pictures)!r})\n"
        "chosen = []\n"
        "picker.bind(on_choose=lambda picker, path: chosen.append(path))\n"
        "picker.open()"
    )
    window.frames(2)
    assert window.run(
        "[picker.title, picker.fc.path, picker.btn_use.disabled, picker.preview_img.opacity,"
        " picker.info_label.text, picker.auto_dismiss]"
    ) == [
        "Choose an avatar image",
        str(pictures),
        True,
        0.25,
        "Select an image file to preview.",
        False,
    ]

    picture = str(pictures / MARKUP_NAME)
    size = (pictures / MARKUP_NAME).stat().st_size
    window.run(f"picker.fc.selection = [{picture!r}]")
    window.wait_until("picker.info_text.endswith('64x48 px')")
    escaped = MARKUP_NAME.replace("&", "&amp;").replace("[", "&bl;").replace("]", "&br;")
    assert window.run("[picker.info_text, picker.selected_path, picker.btn_use.disabled]") == [
        f"[b]{escaped}[/b]\n{round(size / 1024)} KB\n64x48 px",
        picture,
        False,
    ]
    window.run("picker.info_label.texture_update()")
    assert window.run("[picker.info_label.refs, picker.preview_img.opacity]") == [{}, 1]

    window.click("picker.btn_use")
    window.wait_until("chosen")
    window.run(f"picker.fc.dispatch('on_submit', [{picture!r}], None)")
    window.run(f"picker.fc.dispatch('on_submit', [{str(pictures / 'notes.png.txt')!r}], None)")
    assert window.run("[chosen, picker.parent is not None]") == [[picture, picture], True]

    window.run("picker.fc.selection = []")
    assert window.run(
        "[picker.selected_path, picker.preview_source, picker.btn_use.disabled,"
        " picker.preview_img.opacity, picker.info_text]"
    ) == ["", "", True, 0.25, "Select an image file to preview."]

    cancel = "picker.btn_use.parent.children[1]"
    window.frames(1)
    window.click(cancel)
    window.wait_until("picker.parent is None")
    assert window.run("chosen") == [picture, picture]


@pytest.mark.parametrize(
    ("language", "refusal"),
    [
        (
            "ENG",
            "This file cannot be used: an avatar is a PNG, JPEG, GIF or WebP picture of at most"
            " 8192 by 8192 pixels.",
        ),
        ("CHN", "无法使用这个文件：头像须为 PNG、JPEG、GIF 或 WebP 图片，不超过 8192×8192 像素。"),
    ],
)
def test_the_avatar_picker_refuses_a_file_that_is_no_picture_and_keeps_the_one_before(
    window, pictures, language, refusal
):
    page = str(pictures / "page.png")
    (pictures / "page.png").write_text("<html>Not found</html>")
    window.run(
        f"picker = AvatarPicker(start_path={str(pictures)!r}, language={language!r})\n"
        "chosen = []\n"
        "picker.bind(on_choose=lambda picker, path: chosen.append(path))\n"
        f"picker.fc.selection = [{str(pictures / 'PHOTO.PNG')!r}]\n"
        "before = picker.preview_img.texture\n"
        f"picker.fc.selection = [{page!r}]"
    )
    window.run(f"picker.fc.dispatch('on_submit', [{page!r}], None)")
    assert window.run(
        "[picker.info_text.splitlines()[-1], before is not None,"
        " picker.preview_img.texture is before, picker.preview_img.opacity,"
        " picker.btn_use.disabled, chosen]"
    ) == [refusal, True, True, 0.25, True, []]


@pytest.mark.parametrize(
    ("size", "format_", "shown"),
    [((4000, 3000), "JPEG", "4000x3000 px"), ((8193, 8192), "PNG", None)],
    ids=["a-cameras-photo", "over-8192-by-8192"],
)
def test_the_avatar_picker_previews_a_photo_of_a_cameras_size_but_not_beyond(
    window, tmp_path, size, format_, shown
):
    """A player's own picture may be larger than a server's; a JPEG is unpacked at the scale of
    its preview."""
    path = tmp_path / f"photo.{format_.lower()}"
    Image.new("RGB", size, "teal").save(path, format_)
    window.run(f"picker = AvatarPicker(start_path={str(tmp_path)!r})")
    window.run(f"picker.fc.selection = [{str(path)!r}]")
    texture = window.run("t = picker.preview_img.texture; t and (t.width, t.height)")
    last_line = window.run("picker.info_text.splitlines()[-1]")
    if shown:
        assert (texture, last_line) == ([512, 384], shown)
    else:
        assert (texture, last_line.startswith("This file cannot be used")) == (None, True)


def test_the_avatar_picker_speaks_its_language(window):
    texts = (
        "[picker.title, picker.info_text,"
        " [b.text for b in reversed(picker.btn_use.parent.children)]]"
    )
    window.run("picker = AvatarPicker(language='CHN', title='')")
    assert window.run(texts) == [
        "Choose an avatar image",
        "请选择一个图片文件以预览。",
        ["取消", "选用"],
    ]
    for language in ("ENG", None, "", "FRA"):
        window.run(f"picker = AvatarPicker(language={language!r}, title='Avatar')")
        assert window.run(texts) == [
            "Avatar",
            "Select an image file to preview.",
            ["Cancel", "Select"],
        ]


def test_the_avatar_picker_lists_pictures_whatever_the_case_of_their_extension(window, tmp_path):
    for name in ("IMG_0001.JPG", "photo.PNG", "a.png", "b.Jpeg"):
        Image.new("RGB", (8, 8), "teal").save(tmp_path / name, format="PNG")
    (tmp_path / "notes.TXT").write_text("no picture")
    window.run(f"picker = AvatarPicker(start_path={str(tmp_path)!r}); picker.open()")
    listed = "sorted(os.path.basename(f) for f in picker.fc.files if not os.path.isdir(f))"
    window.wait_until(f"len({listed}) == 4")
    assert window.run(listed) == ["IMG_0001.JPG", "a.png", "b.Jpeg", "photo.PNG"]
    window.run("picker.dismiss()")


def test_a_picture_is_known_by_its_extension_and_by_being_a_file(window, pictures):
    found = window.run(
        f"[_is_image(f'{pictures}/' + name) for name in"
        f" ({MARKUP_NAME!r}, 'PHOTO.PNG', 'notes.png.txt', 'album.png', 'x.jpg', '.png')]"
    )
    assert found == [True, True, False, False, False, False]
    with pytest.raises(AssertionError, match="TypeError"):
        window.run("_is_image(None)")


def test_widgets_that_are_dropped_are_freed(display, tmp_path):
    with Session(display, tmp_path) as window:
        window.run(
            "makers = [RoundedButton, RoundedLabel, ImageButton, HyperlinkLabel,\n"
            "          LabeledProgressBar, ColoredSwitch, StyledSpinner, CustomDivider,\n"
            "          RoundedButtonSimple, lambda: CustomTabbedPanel(tab_names=['A', 'B']),\n"
            f"          lambda: AvatarPicker(start_path={str(tmp_path)!r}), PasswordField]\n"
            "def make_and_drop(count):\n"
            "    for number in range(count):\n"
            "        widget = makers[number % len(makers)]()\n"
            "        root.add_widget(widget)\n"
            "        widget.disabled = True\n"
            "        if hasattr(widget, 'on_enter'):\n"
            "            widget.on_enter()\n"
            "    return await_frames(2)"
        )
        # Kivy holds on to the last text input that was disabled, so one round takes that place
        # first. Kivy lets go of some widgets only after a while, a file chooser once it has
        # listed its folder, so the count may still fall a little below where it was.
        window.run("make_and_drop(len(makers))")
        window.run("root.clear_widgets()")
        window.run("before = live_widgets()")
        window.run("make_and_drop(200)")
        window.run("root.clear_widgets()")
        window.wait_until("live_widgets() <= before")
    assert window.returncode == 0
