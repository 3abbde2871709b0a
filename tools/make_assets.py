"""Makes the game's pictures, sounds and fonts: `python -m tools.make_assets [group ...]`.

A second run writes the same bytes. The language files and the version file are written by hand.
"""

import argparse
from pathlib import Path

from tools import animations, avatars, cards, emblems, fonts, music, sounds

ASSETS = Path(__file__).resolve().parent.parent / "Quen5Code" / "assets"

GROUPS = {
    "fonts": fonts.write,
    "cards": cards.write,
    "avatars": avatars.write,
    "emblems": emblems.write,
    "animations": animations.write,
    "sounds": sounds.write,
    "music": music.write,
}


def main() -> None:
    parser = argparse.ArgumentParser(description="Makes the game's pictures, sounds and fonts.")
    parser.add_argument("groups", nargs="*", metavar="group", help=f"any of {', '.join(GROUPS)}")
    parser.add_argument("--output", type=Path, default=ASSETS, help="the folder to write into")
    arguments = parser.parse_args()
    if unknown := set(arguments.groups) - set(GROUPS):
        parser.error(f"no such group: {', '.join(sorted(unknown))}")

    for folder in ("avatars", "bgmusic", "cards", "fonts", "images", "sound"):
        (arguments.output / folder).mkdir(parents=True, exist_ok=True)
    for group in arguments.groups or GROUPS:
        print(f"Making the {group}")
        GROUPS[group](arguments.output)


if __name__ == "__main__":
    main()
