"""Rounds at the real table: a deck on which a computer player calls and nobody can anti-call, so
that a round plays out with nobody pressing anything, and what the table shows as the tests read
it in the game's window.

    game.run(table.HELPERS)
    game.run(f"quenvalor._stack_deck({table.computer_host_deck()!r})")
"""

from Quen5Code import cardrules

# Runs once in the game's window.
HELPERS = """
root = GameScreen.game_app.root

def hand():
    if not root.hand_layout.children:
        return []
    return [tuple(slot.children[0].card) for slot in root.hand_layout.children[0].children]

def shown(seat):
    # The pictures in the seat's trick box, by their names.
    box = root.player_trick_box[seat]
    if not box.children:
        return []
    return sorted(p.source.rsplit('/', 1)[-1] for p in box.children[0].children)
"""


def computer_host_deck():
    """Seat i is dealt the cards at i, 4 + i, 8 + i and so on. The human holds no seven and no
    joker; the others hold all of them and no seat a pair, so a computer player calls and nobody
    can anti-call."""
    sevens_and_jokers = [
        [],
        [("7", "♠"), ("7", "♥"), ("7", "♣"), ("BJ", "BJ")],
        [("7", "♠"), ("7", "♥"), ("7", "♦"), ("RJ", "RJ")],
        [("7", "♣"), ("7", "♦"), ("BJ", "BJ"), ("RJ", "RJ")],
    ]
    rest = cardrules.create_deck()
    for card in (card for cards in sevens_and_jokers for card in cards):
        rest.remove(card)
    hands = [cards + [rest.pop() for _ in range(25 - len(cards))] for cards in sevens_and_jokers]
    return [hands[seat][step] for step in range(25) for seat in range(4)] + rest
