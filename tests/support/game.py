"""The child of a driver GameSession: the game itself, started as its launcher starts it.

    python -m support.game

Requests come and go as for support.window, and their namespace holds the same helpers, with
`app` the game's application, `quenvalor` its module and `GameScreen` its table class. The first
reply comes once the application has started, before the table is shown.
"""

import threading

from Quen5Code import quenvalor
from support import window


class GameUnderTest(quenvalor.MarlowinApp):
    def on_start(self):
        super().on_start()
        window.namespace.update(app=self, quenvalor=quenvalor, GameScreen=quenvalor.GameScreen)
        threading.Thread(target=window.read_requests, args=(self,), daemon=True).start()


# The module's `main` makes the application by this name.
quenvalor.MarlowinApp = GameUnderTest
quenvalor.main()
