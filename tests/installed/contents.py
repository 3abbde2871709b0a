"""Checks what a wheel holds: every extension module that the build made, every asset of the
checkout, the package's own Python, and nothing else of the checkout.

    python tests/installed/contents.py dist/quenvalor-*.whl
"""

import subprocess
import sys
import zipfile
from pathlib import Path

ROOT = Path(__file__).parents[2]
EXTENSIONS = (".so", ".pyd")


def package_files():
    """The package's files that are kept in the checkout: its Python and its assets."""
    listed = subprocess.run(
        ["git", "ls-files", "Quen5Code"], cwd=ROOT, capture_output=True, text=True, check=True
    )
    return set(listed.stdout.split())


def built_modules():
    return {
        str(path.relative_to(ROOT))
        for path in (ROOT / "Quen5Code").rglob("*")
        if path.suffix in EXTENSIONS
    }


def main(wheel):
    held = {name for name in zipfile.ZipFile(wheel).namelist() if not name.endswith("/")}
    ours = {name for name in held if name.startswith("Quen5Code/")}
    modules = {name for name in ours if Path(name).suffix in EXTENSIONS}
    faults = []
    if len(modules) != 12 or modules != built_modules():
        faults.append(f"extension modules: {sorted(modules)}")
    if missing := package_files() - ours:
        faults.append(f"missing: {sorted(missing)}")
    if extra := ours - package_files() - modules:
        faults.append(f"not of the package: {sorted(extra)}")
    if others := {name for name in held - ours if ".dist-info/" not in name}:
        faults.append(f"outside the package: {sorted(others)}")
    for fault in faults:
        print(f"{wheel}: {fault}", file=sys.stderr)
    if not faults:
        print(f"{wheel}: {len(modules)} extension modules and {len(ours) - len(modules)} files")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
