"""The colours that the cards, emblems and animations share, as "#rrggbb" or "#rrggbbaa"."""

INK = "#1d2238"
WHITE = "#ffffff"
PAPER = "#fffdf7"
IVORY = "#f7efdc"
CRIMSON = "#c8202f"
WINE = "#7c1424"
ROYAL = "#27509f"
NAVY = "#172a5a"
JADE = "#1f7f69"
PLUM = "#6d3486"
GOLD = "#f0bb45"
PALE_GOLD = "#ffe9a6"
BRONZE = "#a06a1c"
STEEL = "#d3dce8"


def channels(colour: str) -> tuple[int, ...]:
    """Red, green, blue and alpha, from 0 to 255."""
    return tuple(bytes.fromhex(colour[1:].ljust(8, "f")))


def mix(colour: str, other: str, amount: float) -> str:
    pairs = zip(channels(colour), channels(other), strict=True)
    return "#" + bytes(round(a + (b - a) * amount) for a, b in pairs).hex()


def lighter(colour: str, amount: float = 0.25) -> str:
    return mix(colour, WHITE, amount)


def darker(colour: str, amount: float = 0.2) -> str:
    # A shadow that leans to violet looks less muddy than a black one.
    return mix(colour, "#2a1030", amount)


def faded(colour: str, opacity: float) -> str:
    return f"{colour[:7]}{round(255 * opacity):02x}"
