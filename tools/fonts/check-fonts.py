#!/usr/bin/env python3
"""Checks the icon glyph maps the app relies on before the fonts are copied into the assets.

Usage: check-fonts.py <node_modules> <stamp-file>
Fails (exit 1) when a glyph map lacks a glyph the app draws or gives it another code point.
"""
import json
import pathlib
import sys

# Glyphs named by the app's icon rules, with the code points it draws them at.
EXPECTED = {
    "Ionicons": {
        "close": 60235,
        "arrow-back": 59944, "arrow-back-outline": 59948, "arrow-forward": 59956, "arrow-forward-outline": 59960,
        "caret-back": 60139, "caret-forward": 60151,
        "chevron-back": 60202, "chevron-back-circle": 60203, "chevron-back-circle-outline": 60204,
        "chevron-forward": 60220, "chevron-forward-circle": 60221, "chevron-forward-circle-outline": 60222,
    },
    "Feather": {},
}
FEATHER_CODE_POINTS = [61712, 61713, 61714, 61715, 61729, 61743, 61744, 61747, 61748]


def main() -> int:
    modules = pathlib.Path(sys.argv[1])
    glyphmaps = modules / "react-native-vector-icons" / "glyphmaps"
    errors = []
    for family, glyphs in EXPECTED.items():
        table = json.loads((glyphmaps / f"{family}.json").read_text())
        for name, code in glyphs.items():
            if table.get(name) != code:
                errors.append(f"{family} glyph {name!r} is {table.get(name)}, the app draws {code}")
        if family == "Feather":
            present = set(table.values())
            for code in FEATHER_CODE_POINTS:
                if code not in present:
                    errors.append(f"Feather has no glyph at {code}")
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    pathlib.Path(sys.argv[2]).write_text("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
