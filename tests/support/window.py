"""The child of a driver Session: a Kivy window that runs the test's code on its UI thread.

    python -m support.window TITLE WIDTH HEIGHT

Each line on standard input is a request, {"id": 1, "source": "..."} in JSON. Its source runs
between two frames, in one namespace for the whole session that starts with the application
`app`, its root layout `root`, the window, the clock, the widgets of Quen5Code.widgetry and the
helpers below. The reply is a line on standard output, {"id": 1, "value": ...} or
{"id": 1, "error": "traceback"}: the value of the last statement when it is an expression,
else None. Anything else that the child prints goes to standard error, where the test sees it.
The end of standard input stops the application.
"""

import ast
import gc
import json
import os
import sys
import threading
import traceback
import weakref

from Quen5Code import layoutprep, resfinder

# The game's own child (support.game) imports this module for its protocol, once the game has
# configured Kivy its own way.
if __name__ == "__main__":
    layoutprep.apply()
    resfinder.init_kivy_resources()

    title, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])

    from kivy.config import Config

    Config.set("graphics", "width", str(width))
    Config.set("graphics", "height", str(height))

from kivy.app import App  # noqa: E402  (Kivy must be configured first)
from kivy.clock import Clock  # noqa: E402
from kivy.core.window import Window  # noqa: E402
from kivy.uix.floatlayout import FloatLayout  # noqa: E402
from kivy.uix.widget import Widget  # noqa: E402

from Quen5Code import widgetry  # noqa: E402
from Quen5Code.callpacer import bind_debounced_once  # noqa: E402

replies = os.fdopen(os.dup(sys.stdout.fileno()), "w", buffering=1)
sys.stdout = sys.stderr


class Later:
    """A value that a request gives once the clock has called `resolve`."""

    def __init__(self):
        self.request = None

    def resolve(self, value=None):
        reply(self.request, value=value)


def await_frames(count):
    """Resolves once `count` more frames have passed."""
    later = Later()

    def tick(_, left=count):
        if left <= 1:
            later.resolve(count)
        else:
            Clock.schedule_once(lambda dt: tick(dt, left - 1), 0)

    Clock.schedule_once(tick, 0)
    return later


def screen_point(widget, at=(0.5, 0.5)):
    """A point of the widget, as fractions of its size, in the window's X coordinates."""
    x, y = widget.to_window(widget.x + widget.width * at[0], widget.y + widget.height * at[1])
    scale_x = Window.system_size[0] / Window.width
    scale_y = Window.system_size[1] / Window.height
    return x * scale_x, (Window.height - y) * scale_y


def live_widgets():
    """How many widgets are alive, once the collector has run."""
    gc.collect()
    # `type`, since asking a dead weak proxy for its class raises.
    return sum(issubclass(type(thing), Widget) for thing in gc.get_objects())


namespace = {name: value for name, value in vars(widgetry).items() if not name.startswith("__")} | {
    "Clock": Clock,
    "Later": Later,
    "Window": Window,
    "await_frames": await_frames,
    "bind_debounced_once": bind_debounced_once,
    "gc": gc,
    "live_widgets": live_widgets,
    "screen_point": screen_point,
    "weakref": weakref,
}


def plain(value):
    """The value as JSON can hold it."""
    try:
        return json.loads(json.dumps(value))
    except (TypeError, ValueError):
        return repr(value)


def reply(request, **answer):
    if request is not None:
        replies.write(json.dumps({"id": request, **{k: plain(v) for k, v in answer.items()}}))
        replies.write("\n")


def run(source):
    """Runs the statements, and gives the value of the last one when it is an expression."""
    tree = ast.parse(source, "<test>")
    last = tree.body.pop() if tree.body and isinstance(tree.body[-1], ast.Expr) else None
    exec(compile(tree, "<test>", "exec"), namespace)
    if last is not None:
        return eval(compile(ast.Expression(last.value), "<test>", "eval"), namespace)
    return None


def handle(request):
    try:
        value = run(request["source"])
    except Exception:
        reply(request["id"], error=traceback.format_exc())
        return
    if isinstance(value, Later):
        value.request = request["id"]
    else:
        reply(request["id"], value=value)


def read_requests(app):
    for line in sys.stdin:
        request = json.loads(line)
        Clock.schedule_once(lambda dt, request=request: handle(request), 0)
    Clock.schedule_once(lambda dt: app.stop(), 0)


class UnderTest(App):
    def build(self):
        self.title = title
        namespace.update(app=self, root=FloatLayout())
        return namespace["root"]

    def on_start(self):
        threading.Thread(target=read_requests, args=(self,), daemon=True).start()


if __name__ == "__main__":
    UnderTest().run()
