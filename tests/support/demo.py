"""`make demo`: the game against the stand-in server on loopback, to try the account by hand.

The game runs with a HOME of its own that goes when it closes, so nothing of the demo stays in
the developer's own settings or keyring. One player is there already, and any other may register.
"""

import os
import subprocess
import sys
import tempfile

from support.server import PASSWORD, Server

EMAIL = "demo@example.com"


def main():
    with Server() as server, tempfile.TemporaryDirectory(prefix="quenvalor-demo-") as home:
        server.world.add_account(
            EMAIL, nickname="Demo", current_level=6, current_exp=300, total_winning_rounds=12
        )
        print(f"The stand-in server is at {server.url}")
        print(f"Log in as {EMAIL} with the password {PASSWORD}, or register anew.")
        env = {name: value for name, value in os.environ.items() if not name.startswith("XDG_")}
        env.update(server.env, HOME=home)
        return subprocess.call([sys.executable, "-m", "Quen5Code"], env=env)


if __name__ == "__main__":
    sys.exit(main())
