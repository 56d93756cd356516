#!/usr/bin/env python3
"""End-to-end journeys: a user at a real X server with a window manager.

    journeys.py --app build/app [--keep] [-k NAME] [--list]

Every journey gets a session of its own (see quarn_e2e.Session): a private X
server, window manager, program folder and profile. A journey is a function
taking the session, registered with @journey; add new ones at the end.
"""

import argparse
import os
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from quarn_e2e import JourneyError, Session  # noqa: E402

JOURNEYS = []
IDCANCEL = 2  # dialog controls carry their ids as object names


def journey(function):
    JOURNEYS.append(function)
    return function


def expect(condition, message):
    if not condition:
        raise JourneyError(message)


def open_document(s, path):
    """Opens a file the way a file manager does: a second Quarn hands it over."""
    env = s.environment()
    subprocess.run([s.program_file("Quarn"), path], env=env, cwd=s.work, timeout=60,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    s.wait_until(lambda: s.document() == path, lambda: "%s to be the active document (is %s)" % (path, s.document()))
    s.settle(0.5)


def wait_status(s, predicate, what):
    s.wait_until(lambda: predicate(s.status()), lambda: "%s; the status bar says %r" % (what, s.status()))


def new_windows(s, before):
    """Titles of the titled windows that appeared since before (a list of window ids)."""
    return [t for t in (s.title(w) for w in s.windows() if w not in before) if t]


# ----- the journeys --------------------------------------------------------------

@journey
def hello_world_runs_in_the_engine_with_ctrl_f5(s):
    """The shipped sample says "Press Ctrl+F5": its output appears in the Output list."""
    hello = s.program_file("Projects/HelloWorld.js")
    s.start([hello])
    main = s.main_window
    s.wait_until(lambda: s.document() == hello, "HelloWorld.js to be the active document")
    s.activate(main)
    before = s.windows()
    s.key("ctrl+F5")
    s.wait_until(lambda: "Hello, World!" in s.output(),
                 lambda: "the script's output (Output: %r, new windows: %r)" % (s.output(), new_windows(s, before)))
    out = s.output()
    expect(any(line.startswith("Counting down: 5, 4, 3, 2, 1") for line in out), "countdown missing: %r" % out)
    wait_status(s, lambda t: t.startswith("Script returned: "), "the script's result")
    expect(new_windows(s, before) in ([], ["Quick Help"]), "unexpected windows: %r" % new_windows(s, before))
    s.screenshot("hello_world")


@journey
def ctrl_f8_checks_a_script_as_javascript(s):
    good = s.write_file("good.js", "var a = 1;\nfunction f(x) { return x * 2; }\n")
    s.start()
    main = s.main_window
    open_document(s, good)
    s.activate(main)
    before = s.windows()
    s.key("ctrl+F8")
    wait_status(s, lambda t: t == "No errors found", "the JavaScript check")
    expect("Initializing..." not in s.output(), "a console (PHP) run started: %r" % s.output())
    expect(new_windows(s, before) in ([], ["Quick Help"]), "unexpected windows: %r" % new_windows(s, before))

    # An error in the same file is found by Ctrl+F8 too.
    s.key("ctrl+End")
    s.type("var b = = 2;")
    s.key("ctrl+F8")
    wait_status(s, lambda t: t.startswith("SyntaxError"), "the syntax error")


@journey
def shift_f8_reports_the_error_of_a_script(s):
    bad = s.write_file("bad.js", "var a = 1;\nvar b = = 2;\nvar c = 3;\n")
    s.start()
    main = s.main_window
    open_document(s, bad)
    s.activate(main)
    s.key("shift+F8")
    wait_status(s, lambda t: t.startswith("SyntaxError"), "the syntax error")

    # The same key on a page checks the page's script blocks, at their lines.
    page = s.write_file("page.html", "<html>\n<body>\n<script>\nvar ok = 1;\n</script>\n</body>\n</html>\n")
    open_document(s, page)
    s.activate(main)
    s.key("shift+F8")
    wait_status(s, lambda t: t == "No errors found", "the page's script check")


@journey
def ctrl_f8_checks_xml_and_php_by_their_type(s):
    xml = s.write_file("feed.xml", '<?xml version="1.0"?>\n<a>\n<b></a>\n')
    php = s.write_file("page.php", "<?php\necho 'a';\n$b = ;\n")
    s.start()
    open_document(s, xml)
    s.activate(s.main_window)
    s.key("ctrl+F8")
    s.wait_until(lambda: any(xml + "(3)" in line for line in s.output()),
                 lambda: "the XML check's error at line 3 (Output: %r)" % s.output())
    open_document(s, php)
    s.activate(s.main_window)
    s.key("ctrl+F8")
    s.wait_until(lambda: any(line.startswith("PHP Parse error:") and line.endswith("on line 3") for line in s.output()),
                 lambda: "the PHP lint's error at line 3 (Output: %r)" % s.output())


@journey
def the_spell_dialog_opened_by_double_click_takes_the_mouse(s):
    page = s.write_file("spell.html", "<html><body>\nfine wrld here\n</body></html>\n")
    s.start()
    open_document(s, page)
    s.activate(s.main_window)
    s.key("ctrl+shift+s")  # Edit / Spell Check: squiggles under "wrld"
    s.key("ctrl+Home", "Down", "End", "ctrl+Left", "ctrl+Left", "Right")
    s.wait_until(lambda: s.caret() is not None, "the caret's place")
    x, y = s.caret()
    s.click(x, y, double=True)
    s.wait_for_title(r"^Spell Checker$")
    # A click on Cancel closes it: the dialog has the mouse.
    s.click_control(IDCANCEL)
    s.wait_until(lambda: not s.windows(r"^Spell Checker$"), "the dialog to close after a click on Cancel")


@journey
def enter_after_a_word_keeps_the_typed_word(s):
    """Typing "alpha" while the word list offers "alert", then Enter: the file gets "alpha"."""
    path = s.write_file("words.js", "")
    s.start()
    open_document(s, path)
    s.activate(s.main_window)
    s.type("al", delay_ms=120)
    s.settle(0.5)
    s.type("pha", delay_ms=120)
    s.key("Return")
    s.type("ale", delay_ms=120)
    s.settle(0.5)
    s.key("Return")
    s.key("ctrl+s")
    s.wait_until(lambda: s.read_file(path).startswith(b"alpha"), lambda: "the saved text (%r)" % s.read_file(path))
    text = s.read_file(path)
    expect(text.replace(b"\r\n", b"\n") == b"alpha\nalert", "saved %r" % text)


# ----- the runner ----------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True, help="the build's program folder (build/app)")
    parser.add_argument("--keep", action="store_true", help="keep the logs and screenshots of every journey")
    parser.add_argument("-k", dest="only", default="", help="run the journeys whose name contains this")
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    selected = [j for j in JOURNEYS if args.only in j.__name__]
    if args.list:
        for j in selected:
            print(j.__name__)
        return 0
    failed = []
    for j in selected:
        started = time.time()
        s = Session(args.app)
        ok = False
        try:
            with s:
                j(s)
            ok = True
        except Exception:
            traceback.print_exc()
        finally:
            s.cleanup(keep_artifacts=args.keep or not ok)
        print("%s %s (%.1f s)%s" % ("PASS" if ok else "FAIL", j.__name__, time.time() - started,
                                    "" if ok else "; logs and screenshots in " + s.artifacts_dir), flush=True)
        if not ok:
            failed.append(j.__name__)
    print("%d of %d journeys passed" % (len(selected) - len(failed), len(selected)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
