"""The launcher behind `python -m Quen5Code` and the `quenvalor` command."""

import sys


def main():
    try:
        # Importing the module configures the process, which can fail on a bad setting.
        from Quen5Code import quenvalor
    except ImportError as error:
        sys.exit(f"quenvalor: {error.__cause__ or error}")
    quenvalor.main()


if __name__ == "__main__":
    main()
