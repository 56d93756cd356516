#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder it may not use.

The folders form layers; a folder may include its own headers and those of the
folders below it, never one above or beside it:

    platform <- foundation <- editor <- {langtools, designer} <- shell <- Quarn's main()
    platform <- foundation <- {browser, runner}

Only includes written as "folder/..." (or <folder/...>) of a code folder are read; tests/ and the
other folders of the tree are not looked at. Each offending include is printed as
"path:line: ..." and the exit status is 1; 2 when the tree has no code folder.

Usage: check_layers.py [SOURCE_ROOT]   (default: the folder above this script)
"""
import os
import re
import sys

# What each code folder may include besides itself.
ALLOWED = {
    "platform": set(),
    "foundation": {"platform"},
    "editor": {"platform", "foundation"},
    "langtools": {"platform", "foundation", "editor"},
    "designer": {"platform", "foundation", "editor"},
    "shell": {"platform", "foundation", "editor", "langtools", "designer"},
    "browser": {"platform", "foundation"},
    "runner": {"platform", "foundation"},
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
# "folder/file.h" or <folder/file.h>; other includes name no code folder.
INCLUDE = re.compile(r'^\s*#\s*include\s*["<](([^"<>/]+)/[^">]*)[">]')


def violations(root):
    """Yields (relative path, line number, included path, reason) of every bad include."""
    for folder in sorted(ALLOWED):
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, text in enumerate(source, 1):
                        match = INCLUDE.match(text)
                        if not match:
                            continue
                        included, target = match.group(1), match.group(2)
                        if target == folder or target not in ALLOWED or target in ALLOWED[folder]:
                            continue
                        yield rel, number, included, "%s/ may not include %s/" % (folder, target)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    if not any(os.path.isdir(os.path.join(root, folder)) for folder in ALLOWED):
        print("check_layers: no code folder under %s" % root, file=sys.stderr)
        return 2
    found = 0
    for rel, number, included, reason in violations(root):
        print('%s:%d: includes "%s": %s' % (rel, number, included, reason))
        found += 1
    if found:
        print("check_layers: %d include(s) against the layer order" % found, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
