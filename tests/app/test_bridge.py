"""The bridge to Python, proved end to end: a Kivy class defined in C++, pressed in a real window
with the real pointer, freed once it is gone, and a process that ends cleanly after it."""

from support.driver import Display, Session


def test_a_button_from_cpp_is_pressed_then_freed_and_the_process_ends_cleanly(tmp_path):
    with Display() as display, Session(display, tmp_path) as session:
        session.run(
            """
button = RoundedButton(text="Press me")
presses, releases = [], []
bind_debounced_once(button, "on_release", lambda pressed: presses.append(pressed.text), 0.5)
button.bind(on_release=lambda pressed: releases.append(pressed))
root.add_widget(button)
"""
        )
        session.frames(2)
        # A double click: the handler runs once.
        session.click("button", times=2)
        session.wait_until("len(releases) == 2")
        assert session.run("presses") == ["Press me"]
        display.screenshot(tmp_path / "pressed.png")

        session.run("gone = weakref.ref(button); root.remove_widget(button); del button")
        session.run("releases.clear()")
        assert session.wait_until("gc.collect() >= 0 and gone() is None")
        assert session.stop() == 0
    assert session.stderr == ""
