"""Drives a real Quarn under a real X server, as a user would.

Each session gets an X server of its own (Xvfb picks a free display number and
reports it), the openbox window manager, a private copy of the program folder
and a private home, configuration and runtime folder, so sessions never meet
each other, other test programs or the user's own settings. Keys and mouse
clicks go through the X server (XTest, by xdotool), so the program sees the
keyboard state, focus and window manager a user's copy sees.

What the user reads is checked through window titles (xdotool), the files the
program writes, and the program's probe (QUARN_PROBE): on standard input it
answers "status", "output" and "document" with the status bar text, the Output
list and the active document's path.

    with Session(app_dir) as s:
        s.start([s.program_file("Projects/HelloWorld.js")])
        s.wait_for_title(r"HelloWorld\\.js")
        s.key("ctrl+F5")
        s.wait_until(lambda: "Hello, World!" in s.output(), "the script's output")
"""

import json
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

# The programs of the build folder: linked, not copied, into the private folder.
PROGRAMS = ("Quarn", "Pavilo", "Tamble")


class JourneyError(AssertionError):
    pass


class Session:
    def __init__(self, app_dir, artifacts_dir=None, screen="1400x900x24"):
        self.app_dir = os.path.abspath(app_dir)
        self.screen = screen
        self.root = tempfile.mkdtemp(prefix="quarn-e2e-")
        self.artifacts_dir = artifacts_dir or os.path.join(self.root, "artifacts")
        os.makedirs(self.artifacts_dir, exist_ok=True)
        self.program_dir = os.path.join(self.root, "program")
        self.home = os.path.join(self.root, "home")
        self.work = os.path.join(self.root, "work")
        # Journeys write their files before the program starts.
        for d in (self.home, self.work, os.path.join(self.home, ".config"), os.path.join(self.root, "runtime")):
            os.makedirs(d, exist_ok=True)
        os.chmod(os.path.join(self.root, "runtime"), 0o700)
        self.desktop = os.path.join(self.root, "desktop")
        self.opened_log = os.path.join(self.root, "opened.txt")
        self._prepare_desktop()
        self.display = None
        self._procs = []  # (name, Popen), started in order, stopped in reverse
        self._quarn = None
        self._probe_buffer = b""
        self._logs = {}
        self.main_window = None

    # ----- start and stop -------------------------------------------------

    def __enter__(self):
        return self

    def __exit__(self, kind, value, tb):
        if kind is not None and self.display:
            try:
                self.screenshot("failure")
            except Exception:
                pass
        self.stop()
        return False

    def start(self, args=(), env=None, wait_shown=60):
        """Starts the X server, the window manager and Quarn with args."""
        self._prepare_folders()
        self._start_x()
        self._start_wm()
        self.start_quarn(args, env, wait_shown)

    def _prepare_folders(self):
        os.makedirs(self.program_dir)
        for name in os.listdir(self.app_dir):
            source = os.path.join(self.app_dir, name)
            target = os.path.join(self.program_dir, name)
            if name in PROGRAMS:
                os.symlink(source, target)
            elif os.path.isdir(source):
                shutil.copytree(source, target, symlinks=True)
            else:
                shutil.copy2(source, target)

    def _prepare_desktop(self):
        """A browser that writes each address it is given as a line of opened.txt,
        registered as the desktop's handler of pages and web addresses."""
        bin_dir = os.path.join(self.desktop, "bin")
        apps = os.path.join(self.desktop, "share", "applications")
        for d in (bin_dir, apps):
            os.makedirs(d, exist_ok=True)
        recorder = os.path.join(bin_dir, "quarn-e2e-browser")
        with open(recorder, "w") as f:
            f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%%s\\n' \"$a\" >> '%s'; done\n" % self.opened_log)
        os.chmod(recorder, 0o755)
        # The program asks xdg-open; this one is found before the machine's.
        os.symlink(recorder, os.path.join(bin_dir, "xdg-open"))
        with open(os.path.join(apps, "quarn-e2e-browser.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recording browser\nExec=%s %%u\n"
                    "MimeType=text/html;application/xhtml+xml;x-scheme-handler/http;x-scheme-handler/https;\n"
                    % recorder)
        defaults = ("[Default Applications]\n" + "".join(
            "%s=quarn-e2e-browser.desktop\n" % m for m in
            ("text/html", "application/xhtml+xml", "x-scheme-handler/http", "x-scheme-handler/https")))
        for folder in (apps, os.path.join(self.home, ".config")):
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "mimeapps.list"), "w") as f:
                f.write(defaults)

    def opened(self):
        """What the desktop's browser was asked to open, in order."""
        try:
            with open(self.opened_log, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def _spawn(self, name, argv, env=None, **kw):
        log = open(os.path.join(self.artifacts_dir, name + ".log"), "wb")
        self._logs[name] = log
        proc = subprocess.Popen(argv, env=env or self.environment(), stdout=kw.pop("stdout", log), stderr=log,
                                start_new_session=True, **kw)
        self._procs.append((name, proc))
        return proc

    def _start_x(self):
        read_end, write_end = os.pipe()
        self._spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten", "tcp",
                             "-noreset"], env=dict(os.environ), pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.time() + 30
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.1, deadline - time.time()))
            if not ready:
                raise JourneyError("the X server did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise JourneyError("the X server ended at start")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    def _start_wm(self):
        self._spawn("openbox", ["openbox", "--sm-disable"])
        # The window manager is up when it names itself on the root window.
        self.wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self._run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False), "the window manager", timeout=30)

    def environment(self):
        # Nothing of the user's desktop session: which desktop it is decides what
        # xdg-open starts.
        desktop_vars = ("QT_", "XDG_", "DBUS_", "WAYLAND", "KDE_", "GNOME_", "MATE_", "DESKTOP_SESSION", "BROWSER",
                        "DEFAULT_BROWSER", "GIO_", "GTK_")
        env = {k: v for k, v in os.environ.items() if not k.startswith(desktop_vars)}
        env.update({
            "DISPLAY": self.display or "",
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            # The session's applications first (the machine's still give the file types).
            "XDG_DATA_DIRS": os.path.join(self.desktop, "share") + ":/usr/local/share:/usr/share",
            "PATH": os.path.join(self.desktop, "bin") + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
            "BROWSER": os.path.join(self.desktop, "bin", "quarn-e2e-browser"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            "QT_QPA_PLATFORM": "xcb",
            "QUARN_APP_FOLDER": self.program_dir,
            "QUARN_NO_SPLASH": "1",
            "QUARN_PROBE": "1",
            "LANG": "C.UTF-8",
        })
        return env

    def start_quarn(self, args=(), env=None, wait_shown=60):
        full = self.environment()
        full.update(env or {})
        self._quarn = self._spawn("quarn", [os.path.join(self.program_dir, "Quarn")] + list(args), env=full,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=self.work)
        self._probe_buffer = b""
        line = self._probe_line(wait_shown)
        if line != "shown":
            raise JourneyError("Quarn did not show its window (probe said %r)" % line)
        self.main_window = self.wait_for_title(r"Tolvane", timeout=30)

    def stop_quarn(self, timeout=10):
        if self._quarn and self._quarn.poll() is None:
            self._signal_group(self._quarn, signal.SIGTERM)
            try:
                self._quarn.wait(timeout)
            except subprocess.TimeoutExpired:
                self._signal_group(self._quarn, signal.SIGKILL)
                self._quarn.wait(5)
        self._quarn = None

    def stop(self):
        """Ends every process of the session (always: also after a failure)."""
        for name, proc in reversed(self._procs):
            if proc.poll() is None:
                self._signal_group(proc, signal.SIGTERM)
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    self._signal_group(proc, signal.SIGKILL)
                    try:
                        proc.wait(5)
                    except subprocess.TimeoutExpired:
                        pass
        self._procs = []
        self._end_strays()
        for log in self._logs.values():
            log.close()
        self._logs = {}

    def _end_strays(self):
        """Ends what the program started on its own and detached (a browser, a
        PHP run): every process whose environment names this session's folder."""
        marker = ("QUARN_APP_FOLDER=" + self.program_dir).encode() + b"\0"
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open("/proc/%s/environ" % entry, "rb") as f:
                    if marker not in f.read() + b"\0":
                        continue
                os.kill(int(entry), signal.SIGKILL)
            except (OSError, ValueError):
                pass

    def cleanup(self, keep_artifacts=False):
        self.stop()
        if keep_artifacts:
            shutil.rmtree(self.program_dir, ignore_errors=True)
        else:
            shutil.rmtree(self.root, ignore_errors=True)

    @staticmethod
    def _signal_group(proc, sig):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            pass

    # ----- the probe ------------------------------------------------------

    def _probe_line(self, timeout):
        deadline = time.time() + timeout
        out = self._quarn.stdout
        while b"\n" not in self._probe_buffer:
            left = deadline - time.time()
            if left <= 0:
                raise JourneyError("no answer from Quarn's probe")
            ready, _, _ = select.select([out], [], [], left)
            if not ready:
                continue
            chunk = os.read(out.fileno(), 4096)
            if not chunk:
                raise JourneyError("Quarn ended (exit code %s)" % self._quarn.poll())
            self._probe_buffer += chunk
        line, self._probe_buffer = self._probe_buffer.split(b"\n", 1)
        return line.decode("utf-8", "replace")

    def _ask(self, what, timeout=20):
        self._quarn.stdin.write(what.encode() + b"\n")
        self._quarn.stdin.flush()
        # A modal loop (a message box) keeps the probe answering: it runs on the
        # event loop like every other part of the program.
        while True:
            line = self._probe_line(timeout)
            if line.startswith("["):
                return json.loads(line)

    def command(self, command_id, timeout=20):
        """Runs a command by its id, as its menu item or toolbar button does (for
        commands that open no dialog: the probe answers when the command is done)."""
        self._quarn.stdin.write(b"cmd %d\n" % command_id)
        self._quarn.stdin.flush()
        while not self._probe_line(timeout).startswith("ok"):
            pass
        self.settle()

    def status(self):
        """The status bar's message pane."""
        return self._ask("status")[0]

    def output(self):
        """The lines of the Output list."""
        return self._ask("output")

    def caret(self):
        """The screen point of the active code view's caret, or None."""
        values = self._ask("caret")
        return tuple(values) if values else None

    def control(self, name):
        """The screen rectangle (x, y, width, height) of the visible control of that
        object name (dialog controls carry their id as name), or None."""
        values = self._ask("widget " + str(name))
        return tuple(values) if values else None

    def click_control(self, name, button=1, double=False):
        """Clicks the middle of a control, found by its object name."""
        # A new window may still be moved by the window manager: wait for the
        # control to stay where it is.
        seen = []

        def settled():
            seen.append(self.control(name))
            return len(seen) >= 3 and seen[-1] is not None and seen[-1] == seen[-2] == seen[-3]

        self.wait_until(settled, lambda: "the control %r to settle (at %r)" % (name, seen[-3:]), interval=0.25)
        x, y, w, h = seen[-1]
        self.click(x + w // 2, y + h // 2, button, double)

    def doc_title(self):
        """The active document window's title (its tab text), or None."""
        values = self._ask("title")
        return values[0] if values else None

    def documents(self):
        """The paths of the documents of every document window."""
        return self._ask("documents")

    def message(self):
        """The message box shown as (caption, text), or None."""
        values = self._ask("message")
        return tuple(values) if values else None

    def bars(self):
        """The screen rectangles of the menu bar and the toolbars shown."""
        return [tuple(r) for r in self._ask("bars")]

    def pane(self, name):
        """The text of a status bar pane, found by its object name (its id)."""
        values = self._ask("text " + str(name))
        return values[0] if values else None

    @property
    def pid(self):
        return self._quarn.pid if self._quarn else None

    def wait_quarn_end(self, timeout=20):
        """Waits for Quarn to end on its own; returns its exit code."""
        code = self._quarn.wait(timeout)
        self._quarn = None
        return code

    def document(self):
        """The active document's path, or None."""
        values = self._ask("document")
        return values[0] if values else None

    # ----- the user's hands -----------------------------------------------

    def _run(self, argv, check=True):
        result = subprocess.run(argv, env=self.environment(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=60)
        if check and result.returncode != 0:
            raise JourneyError("%s failed: %s" % (" ".join(argv), result.stderr.decode(errors="replace")))
        return result.stdout.decode("utf-8", "replace")

    def key(self, *combos, delay_ms=60):
        """Presses and releases each key combination, e.g. key("ctrl+F5"), key("Return")."""
        self._run(["xdotool", "key", "--delay", str(delay_ms)] + list(combos))
        self.settle()

    def hold(self, *keys):
        """Holds keys down (e.g. hold("ctrl")) until release(...)."""
        self._run(["xdotool", "keydown"] + list(keys))

    def release(self, *keys):
        self._run(["xdotool", "keyup"] + list(keys))
        self.settle()

    def type(self, text, delay_ms=30):
        self._run(["xdotool", "type", "--delay", str(delay_ms), "--", text])
        self.settle()

    def click(self, x, y, button=1, double=False):
        """Clicks at screen coordinates."""
        self._run(["xdotool", "mousemove", "--sync", str(x), str(y)])
        self._run(["xdotool", "click"] + (["--repeat", "2", "--delay", "80"] if double else []) + [str(button)])
        self.settle()

    def click_in_window(self, window, x, y, button=1, double=False):
        """Clicks at a place relative to a window's top left corner."""
        wx, wy, _, _ = self.geometry(window)
        self.click(wx + x, wy + y, button, double)

    def settle(self, seconds=0.15):
        time.sleep(seconds)

    # ----- what the user sees ---------------------------------------------

    def windows(self, pattern=".*"):
        """Ids of the visible windows whose title matches pattern."""
        out = self._run(["xdotool", "search", "--onlyvisible", "--name", pattern], check=False)
        return [w for w in out.split() if w.strip()]

    def title(self, window):
        return self._run(["xdotool", "getwindowname", window], check=False).strip()

    def titles(self):
        return [self.title(w) for w in self.windows()]

    def active_title(self):
        window = self._run(["xdotool", "getactivewindow"], check=False).strip()
        return self.title(window) if window else ""

    def geometry(self, window):
        out = self._run(["xdotool", "getwindowgeometry", "--shell", window])
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def activate(self, window):
        self._run(["xdotool", "windowactivate", "--sync", window], check=False)
        self.settle()

    def wait_for_title(self, pattern, timeout=20):
        """Waits for a visible window whose title matches pattern; returns its id."""
        found = []

        def seen():
            for w in self.windows():
                if re.search(pattern, self.title(w)):
                    found.append(w)
                    return True
            return False

        self.wait_until(seen, "a window titled /%s/ (have: %s)" % (pattern, "; ".join(self.titles())), timeout)
        return found[0]

    def wait_for_active_title(self, pattern, timeout=20):
        self.wait_until(lambda: re.search(pattern, self.active_title()) is not None,
                        "the active window titled /%s/" % pattern, timeout)

    def wait_until(self, predicate, what, timeout=20, interval=0.2):
        deadline = time.time() + timeout
        last_error = None
        while time.time() < deadline:
            try:
                if predicate():
                    return
                last_error = None
            except JourneyError:
                raise
            except Exception as error:  # a probe answer that was not there yet
                last_error = error
            time.sleep(interval)
        if callable(what):
            what = what()
        raise JourneyError("timed out waiting for %s%s" % (what, " (%s)" % last_error if last_error else ""))

    def screenshot(self, name):
        """Writes the whole screen to <artifacts>/<name>.png and returns the path."""
        raw = subprocess.run(["xwd", "-root", "-silent"], env=self.environment(), stdout=subprocess.PIPE,
                             timeout=60).stdout
        path = os.path.join(self.artifacts_dir, name + ".png")
        with open(path, "wb") as f:
            f.write(xwd_to_png(raw))
        return path

    # ----- files ----------------------------------------------------------

    def program_file(self, relative):
        return os.path.join(self.program_dir, relative)

    def write_file(self, name, data):
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())
        return path

    def read_file(self, path):
        with open(path, "rb") as f:
            return f.read()


def xwd_to_png(data):
    """A TrueColor xwd dump of 3 or 4 bytes a pixel (what Xvfb gives at depth 24) as PNG bytes."""
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask = header[14:17]
    ncolors = header[19]
    pixels = data[header_size + 12 * ncolors:]
    # Pixels are packed at their own size (3 bytes at 24 bits); a line may hold
    # padding after them (Xvfb pads a 24-bit line to 4 bytes a pixel).
    step = bits_per_pixel // 8
    if bits_per_pixel not in (24, 32) or step not in (3, 4):
        raise JourneyError("unexpected xwd pixel format %d/%d" % (bits_per_pixel, step))

    def offset(mask):
        # The byte of a 32-bit pixel that holds the channel.
        index = ((mask & -mask).bit_length() - 1) // 8
        return index if byte_order == 0 else step - 1 - index

    r, g, b = offset(red_mask), offset(green_mask), offset(blue_mask)
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + step * width]
        rgb = bytearray(3 * width)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[r::step], line[g::step], line[b::step]
        rows.append(b"\0" + bytes(rgb))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))
