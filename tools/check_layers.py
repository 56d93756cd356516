#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder it may not use.

The folders form layers; a folder may include its own headers and those of the
folders below it, never one above or beside it:

    platform <- foundation <- editor <- {langtools, designer} <- shell <- Quarn's main()
    platform <- foundation <- {browser, runner}

Two things are read: includes written as "folder/..." (or <folder/...>) of a code folder, and the
libraries each code folder's CMakeLists.txt links (the *_DEPS lists of quarn_folder() and
target_link_libraries), where quarn_<folder>, quarn_<folder>_core, quarn_<folder>_late and
quarn_<folder>_core_late name a code folder's libraries: a link against the order lets code call
a folder it may not include. tests/ and the other folders of the tree are not looked at. Each
offending include or link is printed as "path:line: ..." and the exit status is 1; 2 when the
tree has no code folder.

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


# A library name of a code folder, as the CMake files spell it.
LIBRARY = re.compile(r"\bquarn_([a-z]+?)(?:_core)?(?:_late)?\b")
# The calls whose arguments are libraries linked: quarn_folder()'s dependency lists and
# target_link_libraries().
LINK_CALL = re.compile(r"\b(quarn_folder|target_link_libraries)\s*\(", re.IGNORECASE)
DEPS_KEYWORD = re.compile(r"^[A-Z_]*DEPS$")
KEYWORD = re.compile(r"^[A-Z_]+$")


def cmake_calls(text):
    """Yields (line number, call name, [(line number, argument)]) of each link call in a CMake text."""
    text = re.sub(r"#[^\n]*", lambda m: " " * len(m.group(0)), text)
    for match in LINK_CALL.finditer(text):
        depth, end = 1, match.end()
        while end < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        body_start = match.end()
        arguments = []
        for arg in re.finditer(r"[^\s()]+", text[body_start:end - 1]):
            line = text.count("\n", 0, body_start + arg.start()) + 1
            arguments.append((line, arg.group(0)))
        yield text.count("\n", 0, match.start()) + 1, match.group(1).lower(), arguments


def link_violations(root):
    """Yields (relative path, line number, library, reason) of every link against the order."""
    for folder in sorted(ALLOWED):
        path = os.path.join(root, folder, "CMakeLists.txt")
        if not os.path.isfile(path):
            continue
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        for _, call, arguments in cmake_calls(text):
            if call == "quarn_folder":
                # Only the dependency lists name libraries; the rest are file names.
                linked, in_deps = [], False
                for line, arg in arguments[1:]:
                    if KEYWORD.match(arg):
                        in_deps = bool(DEPS_KEYWORD.match(arg))
                    elif in_deps:
                        linked.append((line, arg))
            else:
                linked = arguments[1:]
            for line, arg in linked:
                match = LIBRARY.fullmatch(arg)
                if not match:
                    continue
                target = match.group(1)
                if target == folder or target not in ALLOWED or target in ALLOWED[folder]:
                    continue
                yield rel, line, arg, "%s/ may not link %s/" % (folder, target)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    if not any(os.path.isdir(os.path.join(root, folder)) for folder in ALLOWED):
        print("check_layers: no code folder under %s" % root, file=sys.stderr)
        return 2
    found = 0
    for rel, number, included, reason in violations(root):
        print('%s:%d: includes "%s": %s' % (rel, number, included, reason))
        found += 1
    for rel, number, library, reason in link_violations(root):
        print('%s:%d: links "%s": %s' % (rel, number, library, reason))
        found += 1
    if found:
        print("check_layers: %d include(s) or link(s) against the layer order" % found, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
