#!/usr/bin/env python3
"""Writes the shipped language files res/<language>.lang from their UTF-8 sources res/lang/<language>.txt.

The program reads UTF-16LE with a byte-order mark and CR LF line ends; the sources are kept in UTF-8 so that
they diff and review like any other text. Every source line is a comment ("//"), blank, or an entry "NNNN=text".
Both languages must define the same numbers.

Usage: scripts/make-lang.py           write the .lang files
       scripts/make-lang.py --check   only report whether the .lang files are up to date (exit 1 if not)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LANGUAGES = ("english", "deutsch")
ENTRY = re.compile(r"^(\d{4})=(.+)$")


def read_source(language):
    """Returns (lines, numbers) of a source file; exits with a message on the first malformed line."""
    path = ROOT / "res" / "lang" / f"{language}.txt"
    lines = path.read_text(encoding="utf-8").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    numbers = set()
    for line_number, line in enumerate(lines, start=1):
        where = f"{path.relative_to(ROOT)}:{line_number}"
        if "\r" in line:
            sys.exit(f"{where}: carriage return; the source uses LF line ends")
        if not line.strip() or line.lstrip().startswith("//"):
            continue
        match = ENTRY.match(line)
        if not match:
            sys.exit(f"{where}: not an entry of the form NNNN=text")
        if line != line.rstrip():
            sys.exit(f"{where}: white space at the end would become part of the text")
        number = int(match.group(1))
        if number in numbers:
            sys.exit(f"{where}: number {number} is defined twice")
        numbers.add(number)
    return lines, numbers


def encode(language, lines):
    header = f"// Generated from res/lang/{language}.txt by scripts/make-lang.py; edit that file, not this one."
    return "\ufeff".encode("utf-16-le") + "\r\n".join([header, *lines, ""]).encode("utf-16-le")


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.exit(__doc__)
    sources = {language: read_source(language) for language in LANGUAGES}
    first, *others = LANGUAGES
    for other in others:
        missing = sources[first][1] ^ sources[other][1]
        if missing:
            sys.exit(f"numbers defined in only one of {first} and {other}: {sorted(missing)}")
    stale = []
    for language, (lines, _) in sources.items():
        target = ROOT / "res" / f"{language}.lang"
        data = encode(language, lines)
        if target.exists() and target.read_bytes() == data:
            continue
        stale.append(target.relative_to(ROOT))
        if not check:
            target.write_bytes(data)
    if check and stale:
        sys.exit("out of date, run scripts/make-lang.py: " + ", ".join(map(str, stale)))
    for path in stale:
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
