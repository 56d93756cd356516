#!/usr/bin/env python3
"""End-to-end journeys: a user at a real X server with a window manager.

    journeys.py --app build/app [--keep] [-k NAME] [--list]

Every journey gets a session of its own (see quarn_e2e.Session): a private X
server, window manager, program folder and profile. A journey is a function
taking the session, registered with @journey; add new ones at the end.
"""

import argparse
import os
import re
import signal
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


class SkipJourney(Exception):
    """The journey cannot be made real on this machine; it says why."""


def answer_message(s, pattern, key, then_closed=True):
    """Waits for a message box whose text matches pattern and answers it with a key
    (then_closed: and waits for it to close, for an answer that opens no other box)."""
    s.wait_until(lambda: s.message() and re.search(pattern, s.message()[1]),
                 lambda: "a message box saying /%s/ (shown: %r)" % (pattern, s.message()))
    caption, text = s.message()
    # The box is the smallest window of its caption (the main window may share it).
    boxes = sorted(s.windows("^%s$" % re.escape(caption)), key=lambda w: s.geometry(w)[2] * s.geometry(w)[3])
    expect(boxes, "no window for the message box %r" % caption)
    s.activate(boxes[0])
    s.key(key)
    if then_closed:
        s.wait_until(lambda: s.message() is None, "the message box to close after %s" % key)
    else:
        s.wait_until(lambda: not s.message() or s.message()[1] != text, "the message box to close after %s" % key)
    return text


def intersects(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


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


@journey
def enter_in_a_crlf_file_writes_crlf(s):
    """A Windows file keeps CR LF at every line end after Enter; only the edited line changes."""
    before = b"var a = 1;\r\nvar b = 2;\r\nvar c = 3;\r\n"
    path = s.write_file("windows.js", before)
    s.start()
    open_document(s, path)
    s.activate(s.main_window)
    s.key("ctrl+Home", "Down", "End", "Return")
    s.type("word")
    s.key("Escape", "ctrl+s")
    s.wait_until(lambda: s.read_file(path) != before, "the save")
    after = s.read_file(path)
    expect(after == b"var a = 1;\r\nvar b = 2;\r\nword\r\nvar c = 3;\r\n", "saved %r" % after)


ENCODING_PANE = 59143  # the status bar's encoding pane


@journey
def typing_into_a_single_byte_file_keeps_its_encoding(s):
    """A Windows-1252 page takes "é" as one byte; a UTF-8 file takes it as two."""
    cases = [
        # name, bytes on disk, what the encoding pane shows, what one "é" adds
        ("latin.txt", b"caf\xe9\nna\xefve gar\xe7on\n", "Windows-1252", b"\xe9"),
        ("utf8.txt", b"caf\xc3\xa9\nna\xc3\xafve\n", "UTF-8", b"\xc3\xa9"),
    ]
    paths = [s.write_file(name, data) for name, data, _, _ in cases]
    s.start()
    for (name, data, encoding, added), path in zip(cases, paths):
        open_document(s, path)
        s.wait_until(lambda: s.pane(ENCODING_PANE) == encoding,
                     lambda: "the encoding pane to show %s for %s (shows %r)" % (encoding, name, s.pane(ENCODING_PANE)))
        s.activate(s.main_window)
        s.key("ctrl+Home", "End", "eacute", "Escape", "ctrl+s")
        first = data.index(b"\n")
        expected = data[:first] + added + data[first:]
        s.wait_until(lambda: s.read_file(path) != data, "the save of %s" % name)
        after = s.read_file(path)
        expect(after == expected, "%s: saved %r, expected %r" % (name, after, expected))


@journey
def a_read_only_file_says_so_and_why_it_cannot_be_saved(s):
    """A file the user may not write shows "[Read-Only]" in its title; Ctrl+S says why it fails."""
    source = os.path.join(s.work, "site")
    os.makedirs(source)
    folder = os.path.join(s.work, "readonly")
    os.makedirs(folder)
    path = os.path.join(folder, "page.js")
    with open(os.path.join(source, "page.js"), "wb") as f:
        f.write(b"var a = 1;\n")
    mounted = False
    if os.geteuid() == 0:
        # Root writes through any permission: a read-only mount is what refuses it.
        bind = subprocess.run(["mount", "--bind", source, folder], stderr=subprocess.PIPE)
        if bind.returncode != 0:
            raise SkipJourney("no read-only mount can be made here: %s" % bind.stderr.decode(errors="replace"))
        mounted = True
    else:
        os.rmdir(folder)
        os.rename(source, folder)
        os.chmod(path, 0o444)
    try:
        if mounted:
            remount = subprocess.run(["mount", "-o", "remount,bind,ro", folder], stderr=subprocess.PIPE)
            if remount.returncode != 0:
                raise SkipJourney("the mount cannot be made read-only: %s" % remount.stderr.decode(errors="replace"))
        s.start()
        open_document(s, path)
        s.wait_until(lambda: s.doc_title() == "page.js [Read-Only]", lambda: "the title (is %r)" % s.doc_title())
        s.activate(s.main_window)
        # The text takes no typing: nothing can be lost at the save.
        s.key("ctrl+End")
        s.type("x")
        expect(s.doc_title() == "page.js [Read-Only]", "typing went in: title %r" % s.doc_title())
        s.key("ctrl+s")
        text = answer_message(s, "^Unable to write to ", "Return")
        expect(text.startswith("Unable to write to %s, it is read-only" % path), "the message: %r" % text)
        expect(text.split("\n")[-1] in ("Read-only file system", "Permission denied"), "no reason given: %r" % text)
        # Then it offers another name; the user declines.
        save_as = s.wait_for_title(r"^Save As$")
        s.activate(save_as)
        s.key("Escape")
        s.wait_until(lambda: not s.windows(r"^Save As$"), "the Save As dialog to close")
        expect(s.read_file(path) == b"var a = 1;\n", "the file changed: %r" % s.read_file(path))
        expect(s.doc_title() == "page.js [Read-Only]", "the title after the failed save: %r" % s.doc_title())
    except Exception:
        s.screenshot("failure")
        raise
    finally:
        # The mount goes once nothing of the session holds it.
        s.stop()
        if mounted and subprocess.run(["umount", folder]).returncode != 0:
            subprocess.run(["umount", "-l", folder])


def runtime_leftovers(s):
    folder = os.path.join(s.root, "runtime")
    return [n for n in os.listdir(folder) if n in (".lock", ".instance") or n.startswith("ostrany-link-")]


@journey
def sigterm_keeps_the_typed_text_for_the_next_start(s):
    """kill -TERM with a modified document: nothing is left in the runtime folder and the
    next start offers the typed text back."""
    path = s.write_file("kept.js", "var a = 1;\n")
    s.start()
    open_document(s, path)
    s.activate(s.main_window)
    s.key("ctrl+End")
    s.type("typed")
    s.wait_until(lambda: s.doc_title() == "kept.js *", lambda: "the modified mark (title %r)" % s.doc_title())
    expect(runtime_leftovers(s), "the running program holds nothing in its runtime folder")
    os.kill(s.pid, signal.SIGTERM)
    code = s.wait_quarn_end()
    expect(code == 0, "Quarn ended with %r on SIGTERM" % code)
    expect(runtime_leftovers(s) == [], "left in the runtime folder: %r" % runtime_leftovers(s))
    expect(s.read_file(path) == b"var a = 1;\n", "the file was written: %r" % s.read_file(path))

    s.start_quarn()
    text = answer_message(s, r"Restore the changes\?", "Return")
    expect(path in text, "the offer does not name the document: %r" % text)
    s.wait_until(lambda: s.document() == path, lambda: "the restored document (active: %r)" % s.document())
    s.wait_until(lambda: s.doc_title() == "kept.js *", lambda: "the restored mark (title %r)" % s.doc_title())
    s.activate(s.main_window)
    s.key("ctrl+s")
    s.wait_until(lambda: s.read_file(path) == b"var a = 1;\ntyped", lambda: "the restored text (%r)" % s.read_file(path))


@journey
def quick_help_covers_no_menu_or_toolbar(s):
    """The Quick Help popup shown by a run sits beside the menus, also at the next start."""
    hello = s.program_file("Projects/HelloWorld.js")
    s.start([hello])
    for run in ("first start", "next start"):
        s.wait_until(lambda: s.document() == hello, "HelloWorld.js to be the active document")
        s.activate(s.main_window)
        s.key("ctrl+F5")
        help_window = s.wait_for_title(r"^Quick Help$")
        seen = []

        def settled():
            seen.append(s.geometry(help_window))
            return len(seen) >= 3 and seen[-1] == seen[-2] == seen[-3]

        s.wait_until(settled, "the Quick Help window to settle", interval=0.25)
        popup = seen[-1]
        bars = s.bars()
        expect(len(bars) >= 2, "menu bar and toolbars not found: %r" % bars)
        covered = [b for b in bars if intersects(popup, b)]
        expect(not covered, "%s: Quick Help at %r covers %r" % (run, popup, covered))
        caret = s.caret()
        expect(caret is None or not intersects(popup, (caret[0], caret[1], 1, 1)),
               "%s: Quick Help at %r covers the caret at %r" % (run, popup, caret))
        expect(intersects(popup, s.geometry(s.main_window)), "%s: Quick Help at %r is away from the window" % (run, popup))
        if run == "first start":
            s.stop_quarn()
            s.start_quarn()


@journey
def a_file_named_at_start_is_the_active_document(s):
    """The file on the command line is active after start, over a stored workspace."""
    others = [s.write_file(name, "var %s;\n" % name[0]) for name in ("a.js", "b.js")]
    named = s.write_file("named.js", "var n;\n")
    s.start()
    for path in others:
        open_document(s, path)
    s.stop_quarn()  # as at logout: the workspace is stored

    s.start_quarn([named])
    s.wait_until(lambda: s.document() == named, lambda: "named.js to be active (active: %r)" % s.document())
    # Late restores must not bury it either.
    s.settle(2)
    expect(s.document() == named, "named.js was buried by %r" % s.document())
    expect(s.doc_title() == "named.js", "the title: %r" % s.doc_title())
    # The workspace's documents are there behind it.
    expect(set(others) <= set(s.documents()), "the stored workspace was not restored: %r" % s.documents())


def recovery_files(s):
    folder = os.path.join(s.home, ".config", "Ostrany", "Recovery")
    return folder, sorted(os.listdir(folder)) if os.path.isdir(folder) else []


@journey
def the_first_start_shows_the_welcome_page_in_the_desktops_browser(s):
    """The welcome page goes to the session's recording browser; the editor keeps the focus."""
    s.start()
    s.wait_until(lambda: any(a.endswith("Welcome.htm") for a in s.opened()),
                 lambda: "the welcome page in the browser (opened: %r)" % s.opened())
    s.wait_for_active_title(r"Tolvane")


@journey
def export_over_the_page_itself_is_asked_then_refused(s):
    """Export proposes the page's own name; Enter completes it to page.html, asks before
    replacing it, and the page itself is never replaced by its export."""
    original = b"<p>a &amp; b</p>\n"
    page = s.write_file("page.html", original)
    s.start()
    open_document(s, page)
    s.activate(s.main_window)
    s.key("alt+f", "e")
    dialog = s.wait_for_title(r"^Save file as\.\.\.$")
    s.activate(dialog)
    s.key("Return")
    text = answer_message(s, r"already exists", "y", then_closed=False)
    expect("page.html" in text, "the question does not name page.html: %r" % text)
    text = answer_message(s, r"is the document being exported", "Return")
    expect(page in text, "the refusal does not name the page: %r" % text)
    s.settle(1)
    expect(s.read_file(page) == original, "the page was replaced: %r" % s.read_file(page))
    expect(s.doc_title() == "page.html", "the page's window: %r" % s.doc_title())

    # Another name typed without extension is completed and written.
    s.activate(s.main_window)
    s.key("alt+f", "e")
    dialog = s.wait_for_title(r"^Save file as\.\.\.$")
    s.activate(dialog)
    s.key("ctrl+a")
    s.type("copy")
    s.key("Return")
    exported = os.path.join(s.work, "copy.html")
    s.wait_until(lambda: os.path.exists(exported), "copy.html to be written")
    s.wait_until(lambda: b"<title>copy.html</title>" in s.read_file(exported),
                 lambda: "the export (%r)" % s.read_file(exported))
    expect(s.read_file(page) == original, "the page changed: %r" % s.read_file(page))


@journey
def typing_survives_sigkill_and_stays_kept_until_saved(s):
    """SIGKILL 35 s after typing: the next start offers the typing back; killed again
    after Yes, it is offered again; saved, nothing is left in Recovery/."""
    path = s.write_file("kept.js", "var a = 1;\n")
    s.start()
    open_document(s, path)
    s.activate(s.main_window)
    s.key("ctrl+End")
    s.type("typed")
    s.wait_until(lambda: s.doc_title() == "kept.js *", lambda: "the modified mark (title %r)" % s.doc_title())
    time.sleep(35)
    folder, names = recovery_files(s)
    expect(names, "nothing kept in %s" % folder)
    expect(os.stat(folder).st_mode & 0o777 == 0o700, "Recovery/ is %o" % (os.stat(folder).st_mode & 0o777))
    for name in names:
        mode = os.stat(os.path.join(folder, name)).st_mode & 0o777
        expect(mode == 0o600, "%s is %o" % (name, mode))
    os.kill(s.pid, signal.SIGKILL)
    s.wait_quarn_end()

    for run in ("after the first kill", "after a kill of the restored text"):
        s.start_quarn()
        text = answer_message(s, r"Restore the changes\?", "Return")
        expect(path in text, "%s: the offer does not name the document: %r" % (run, text))
        s.wait_until(lambda: s.doc_title() == "kept.js *", lambda: "the restored mark (title %r)" % s.doc_title())
        if run.startswith("after the first"):
            os.kill(s.pid, signal.SIGKILL)
            s.wait_quarn_end()
    expect(s.read_file(path) == b"var a = 1;\n", "the file was written: %r" % s.read_file(path))
    s.activate(s.main_window)
    s.key("ctrl+s")
    s.wait_until(lambda: s.read_file(path) == b"var a = 1;\ntyped", lambda: "the restored text (%r)" % s.read_file(path))
    s.wait_until(lambda: recovery_files(s)[1] == [], lambda: "Recovery/ to be emptied (%r)" % (recovery_files(s),))


@journey
def closing_without_saving_leaves_no_copy(s):
    path = s.write_file("dropped.js", "var a = 1;\n")
    s.start()
    open_document(s, path)
    s.activate(s.main_window)
    s.key("ctrl+End")
    s.type("typed")
    s.wait_until(lambda: recovery_files(s)[1], "the copy of the typing")
    s.key("alt+f", "c")  # File / Close
    answer_message(s, r"Save changes to", "n")
    s.wait_until(lambda: recovery_files(s)[1] == [], lambda: "Recovery/ to be emptied (%r)" % (recovery_files(s),))
    expect(s.read_file(path) == b"var a = 1;\n", "the file was written: %r" % s.read_file(path))


@journey
def every_file_named_goes_to_the_running_copy(s):
    first = s.write_file("a.html", "<p>a</p>\n")
    second = s.write_file("b.htm", "<p>b</p>\n")
    s.start()
    subprocess.run([s.program_file("Quarn"), "a.html", "b.htm"], env=s.environment(), cwd=s.work, timeout=60,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    s.wait_until(lambda: {first, second} <= set(s.documents()), lambda: "both files open (have %r)" % s.documents())


ID_EDIT_COMMENT = 108  # the Comment Selected Lines button


@journey
def comment_keeps_the_line_ends_of_an_lf_file(s):
    path = s.write_file("unix.js", b"var a = 1;\nvar b = 2;\nvar c = 3;\n")
    s.start()
    open_document(s, path)
    s.activate(s.main_window)
    s.key("ctrl+Home", "shift+Down", "shift+Down")
    s.command(ID_EDIT_COMMENT)
    s.key("ctrl+s")
    s.wait_until(lambda: s.read_file(path) != b"var a = 1;\nvar b = 2;\nvar c = 3;\n", "the save")
    after = s.read_file(path)
    expect(after == b"//var a = 1;\n//var b = 2;\nvar c = 3;\n", "saved %r" % after)


@journey
def xml_formatted_on_opening_shows_as_changed_and_undo_gives_the_file(s):
    original = b'<?xml version="1.0" encoding="UTF-8"?>\n<list><item a="1">x</item><item>y</item></list>\n'
    path = s.write_file("feed.xml", original)
    s.start()
    open_document(s, path)
    s.wait_until(lambda: s.doc_title() == "feed.xml *", lambda: "the modified mark (title %r)" % s.doc_title())
    wait_status(s, lambda t: "feed.xml was formatted on opening" in t, "the note on the format")
    s.activate(s.main_window)
    s.key("ctrl+z")
    s.wait_until(lambda: s.doc_title() == "feed.xml", lambda: "the file's own text (title %r)" % s.doc_title())
    s.key("ctrl+End")
    s.type("x")
    s.key("ctrl+s")
    s.wait_until(lambda: s.read_file(path) != original, "the save")
    expect(s.read_file(path) == original + b"x", "saved %r" % s.read_file(path))


IDC_FIND_WHAT, IDC_REPLACE_WITH, IDC_FIND_REGEXP, IDC_REPLACE_ALL = 1152, 1153, 2000, 1025


@journey
def a_regular_expression_replace_puts_its_groups_back(s):
    """Edit > Replace with a script's regular expression and \\1 or $1: the saved file
    holds the groups; a search that finds nothing says so in the status bar."""
    before = b"log(a);\nlog(bc); // log(x y)\nwarn(d);\n"
    path = s.write_file("calls.js", before)
    s.start()
    open_document(s, path)
    s.activate(s.main_window)
    s.key("ctrl+h")
    s.wait_for_title(r"^Replace$")
    s.click_control(IDC_FIND_WHAT)
    s.key("ctrl+a")
    s.type(r"log\((\w+)\)")
    s.click_control(IDC_REPLACE_WITH)
    s.key("ctrl+a")
    s.type(r"info(\1)")
    s.click_control(IDC_FIND_REGEXP)
    s.click_control(IDC_REPLACE_ALL)
    wait_status(s, lambda t: t == "2 occurrences replaced", "the count of replacements")
    # The same with $1, and a search that finds nothing.
    s.click_control(IDC_FIND_WHAT)
    s.key("ctrl+a")
    s.type(r"(warn)\((\w)\)")
    s.click_control(IDC_REPLACE_WITH)
    s.key("ctrl+a")
    s.type("$1($2, $2)")
    s.click_control(IDC_REPLACE_ALL)
    wait_status(s, lambda t: t == "1 occurrence replaced", "the second replacement")
    s.click_control(IDC_FIND_WHAT)
    s.key("ctrl+a")
    s.type(r"error\(")
    s.click_control(IDC_REPLACE_ALL)
    wait_status(s, lambda t: t == 'Cannot find "error\\(": nothing replaced', "the word that nothing was found")
    s.key("Escape")
    s.wait_until(lambda: not s.windows(r"^Replace$"), "the Replace dialog to close")
    s.activate(s.main_window)
    s.key("ctrl+s")
    s.wait_until(lambda: s.read_file(path) != before, "the save")
    after = s.read_file(path)
    expect(after == b"info(a);\ninfo(bc); // log(x y)\nwarn(d, d);\n", "saved %r" % after)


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
        skipped = ""
        try:
            with s:
                j(s)
            ok = True
        except SkipJourney as why:
            ok, skipped = True, str(why)
        except Exception:
            traceback.print_exc()
        finally:
            s.cleanup(keep_artifacts=args.keep or not ok)
        print("%s %s (%.1f s)%s" % (("SKIP" if skipped else "PASS") if ok else "FAIL", j.__name__, time.time() - started,
                                    ("; " + skipped if skipped else "") if ok else "; logs and screenshots in " + s.artifacts_dir), flush=True)
        if not ok:
            failed.append(j.__name__)
    print("%d of %d journeys passed" % (len(selected) - len(failed), len(selected)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
