"""What of a server's text the game shows: "?" for what UTF-8 cannot hold, a space for each
control, line separator and paragraph separator, and a text longer than its place cut to its
length, ending in "…"."""

import re

BREAKS = re.compile("[\x00-\x1f\x7f-\x9f\u2028\u2029]")


def cut(text, length):
    text = BREAKS.sub(" ", text.encode("utf-8", "replace").decode())
    return text if len(text) <= length else text[: length - 1] + "…"
