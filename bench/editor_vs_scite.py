#!/usr/bin/env python3
"""Quarn side by side with SciTE, both started as a user starts them.

Each program runs as its own process on a private X server (Xvfb with openbox),
with a fresh profile and the file on the command line. From the launch the
benchmark measures:
  shown    the program's main window mapped (not a splash screen nor a tool window);
  settled  the start of the first 300 ms in which the process used no more than
           one clock tick (10 ms) of processor time, read from /proc/PID/stat;
  peak     the peak resident memory, VmHWM of /proc/PID/status;
and for typing, after the program has settled, the way a person types: keys one
second apart through XTest, at a middle line (the one holding the function
`qbmiddle`, reached with the program's find) and at the end of the text; for each
key the time until the main window's first drawing after it (X Damage), and the
processor time of every thread of the process (/proc/PID/task/*/schedstat, and the
process's own total, which keeps the threads that ended) from the first key until
one second after the last, per key: the work each pause after a key starts counts.
The burst figure types the keys as fast as they are drawn (the next key when no
drawing came for 150 ms) and counts the processor time until the process settled.
Peers: `scite FILE` (SciTE_HOME and HOME an empty folder) and `Quarn FILE`
(XDG_CONFIG_HOME, XDG_DATA_HOME and the program's data folder fresh copies).
Both include process start. Inputs are real library code (Debian's node-typescript,
libjs-jquery, libjs-lodash, libjs-moment, libjs-d3), each wrapped in
`;(function(){ ... }).call(this);` and concatenated to size; the one-line script is
their minified forms with the line ends made spaces; the XML file holds those
libraries' lines as elements.
Each line prints both programs' medians and the ratio Quarn / SciTE (below 1 is
Quarn ahead).
Usage: editor_vs_scite.py [--quarn PATH] [--runs N] [--huge-runs N] [--only CASE,...]
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TYPESCRIPT = "/usr/share/nodejs/typescript/lib/typescript.js"
LIBS = ["/usr/share/javascript/jquery/jquery.js", "/usr/share/javascript/lodash/lodash.js",
        "/usr/share/javascript/moment/moment.js", "/usr/share/javascript/d3/d3.js"]
MINIFIED = ["/usr/share/javascript/jquery/jquery.min.js", "/usr/share/javascript/lodash/lodash.min.js",
            "/usr/share/javascript/moment/moment.min.js", "/usr/share/javascript/d3/d3.min.js"]
TICK = os.sysconf("SC_CLK_TCK")
MB = 1 << 20


# ---- inputs ---------------------------------------------------------------------

def read_all(paths):
    out = []
    for p in paths:
        with open(p, "rb") as f:
            out.append(f.read())
    return out


def to_size(parts, size, sep=b"\n"):
    out = bytearray()
    while len(out) < size:
        for p in parts:
            out += p
            out += sep
            if len(out) >= size:
                break
    # End on a whole line so that the file is a plausible script.
    del out[size:]
    cut = out.rfind(sep)
    if cut > size // 2:
        del out[cut + 1:]
    return bytes(out)


def one_line(size):
    parts = [p.replace(b"\r", b"").replace(b"\n", b" ").strip() + b";" for p in read_all(MINIFIED)]
    out = bytearray()
    while len(out) < size:
        for p in parts:
            out += p
            if len(out) >= size:
                break
    return bytes(out[:size])


def xml_file(size):
    def esc(b):
        return b.replace(b"&", b"&amp;").replace(b"<", b"&lt;").replace(b">", b"&gt;")
    out = bytearray(b'<?xml version="1.0" encoding="UTF-8"?>\n<sources>\n')
    n = 0
    while len(out) < size:
        for path, text in zip(LIBS, read_all(LIBS)):
            out += b'  <file name="%s" copy="%d">\n' % (os.path.basename(path).encode(), n)
            for i, line in enumerate(text.split(b"\n")):
                out += b'    <line n="%d">%s</line>\n' % (i + 1, esc(line.rstrip(b"\r")))
            out += b"  </file>\n"
            n += 1
            if len(out) >= size:
                break
    out += b"</sources>\n"
    return bytes(out)


MIDDLE_LINE = 500000
MIDDLE_NAME = "qbmiddle"


def wrapped(paths):
    return [b";(function(){\n" + p.rstrip(b"\n") + b"\n}).call(this);" for p in read_all(paths)]


def with_middle(text):
    """The text with a function declared on its own line after the wrapped library
    that ends nearest MIDDLE_LINE: the line typed at, found by its name."""
    lines = text.split(b"\n")
    ends = [i for i, l in enumerate(lines) if l == b"}).call(this);"]
    at = min(ends, key=lambda i: abs(i + 1 - MIDDLE_LINE)) if ends else min(MIDDLE_LINE, len(lines) - 1)
    lines.insert(at + 1, b"function %s(a, b) { return a + b; }" % MIDDLE_NAME.encode())
    return b"\n".join(lines)


def write_inputs(folder):
    libs = read_all(LIBS)
    big = wrapped(([TYPESCRIPT] if os.path.exists(TYPESCRIPT) else []) + LIBS)
    files = {
        "start.js": to_size(libs, 1 * MB),
        "big.js": with_middle(to_size(big, 50 * MB)),
        "oneline.js": one_line(30 * MB),
        "big.xml": xml_file(52 * MB),
    }
    paths = {}
    for name, data in files.items():
        paths[name] = os.path.join(folder, name)
        with open(paths[name], "wb") as f:
            f.write(data)
    return paths


# ---- the X server -----------------------------------------------------------------

def free_display():
    for n in range(64, 200):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return ":%d" % n
    raise SystemExit("no free X display number")


class XServer:
    def __init__(self, display):
        self.display = display
        self.xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        sock = "/tmp/.X11-unix/X" + display[1:]
        for _ in range(500):
            if os.path.exists(sock):
                break
            time.sleep(0.01)
        env = dict(os.environ, DISPLAY=display)
        self.wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)

    def close(self):
        for p in (self.wm, self.xvfb):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


# ---- one run of one program ---------------------------------------------------------

def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def thread_ns(pid):
    """Processor nanoseconds of each live thread of the process, by thread id."""
    out = {}
    try:
        tids = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return out
    for tid in tids:
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                out[tid] = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return out


def cpu_ms_between(pid, before_ns, before_ticks):
    """Processor milliseconds of all threads since the two readings: the threads'
    schedstat, or the process total when threads that ended meanwhile used more."""
    after = thread_ns(pid)
    ns = sum(v - before_ns.get(t, 0) for t, v in after.items())
    ticks_ms = (cpu_ticks(pid) - before_ticks) * 1000.0 / TICK
    return max(ns / 1e6, ticks_ms)


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def wait_settled(pid, since, timeout):
    """Seconds from since to the start of the first quiet 300 ms stretch."""
    samples = []  # (time, ticks)
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        now = time.monotonic()
        samples.append((now, cpu_ticks(pid)))
        # The earliest sample at least 300 ms back from now.
        while len(samples) > 1 and samples[1][0] <= now - 0.3:
            samples.pop(0)
        if samples[0][0] <= now - 0.3 and samples[-1][1] - samples[0][1] <= 1:
            return samples[0][0] - since
        time.sleep(0.01)
    return float("nan")


class Run:
    def __init__(self, program, env, argv, xwatch, display):
        self.xwatch = xwatch
        self.display = display
        self.started = time.monotonic()
        self.proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, start_new_session=True)
        self.window = None
        self.program = program

    def shown(self, timeout=180):
        out = subprocess.run([self.xwatch, "shown", str(self.proc.pid), str(timeout)], capture_output=True,
                             text=True, env=dict(os.environ, DISPLAY=self.display)).stdout.split()
        self.window = int(out[0])
        return float(out[1]) - self.started if self.window else float("nan")

    def settled(self, timeout=300):
        return wait_settled(self.proc.pid, self.started, timeout)

    def keys(self, keys, timeout=120):
        """Milliseconds from each key to its drawing, and processor ms per key."""
        before = cpu_ticks(self.proc.pid)
        out = subprocess.run([self.xwatch, "keys", str(self.window), "150", str(timeout)] + keys,
                             capture_output=True, text=True, env=dict(os.environ, DISPLAY=self.display)).stdout.split()
        wait_settled(self.proc.pid, time.monotonic(), 300)
        cpu = (cpu_ticks(self.proc.pid) - before) * 1000.0 / TICK
        # The first drawing after each key: the key shown.
        return [float(x) for x in out[0::2]], cpu / max(1, len(keys))

    def command(self, *args):
        """xdotool on the program's window, then a wait until it settled."""
        subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=self.display),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.3)
        wait_settled(self.proc.pid, time.monotonic(), 120)

    def go_to_middle(self):
        """The program's find (Ctrl+F), the middle function's name, Return, Escape,
        then the end of that line."""
        subprocess.run(["xdotool", "windowactivate", "--sync", str(self.window)],
                       env=dict(os.environ, DISPLAY=self.display), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.command("key", "--clearmodifiers", "ctrl+f")
        time.sleep(0.5)
        self.command("type", "--delay", "30", MIDDLE_NAME)
        self.command("key", "Return")
        self.command("key", "Escape")
        self.command("key", "End")

    def paced_keys(self, keys, pace_ms=1000, timeout=120):
        """Milliseconds from each key to its drawing with keys pace_ms apart, and the
        processor ms of all threads per key from the first key until pace_ms after
        the last."""
        before_ns, before_ticks = thread_ns(self.proc.pid), cpu_ticks(self.proc.pid)
        out = subprocess.run([self.xwatch, "pace", str(self.window), str(pace_ms), str(timeout)] + keys,
                             capture_output=True, text=True, env=dict(os.environ, DISPLAY=self.display)).stdout.split()
        cpu = cpu_ms_between(self.proc.pid, before_ns, before_ticks)
        return [float(x) for x in out], cpu / max(1, len(keys))

    def peak_mib(self):
        return peak_kib(self.proc.pid) / 1024.0

    def close(self):
        try:
            os.killpg(self.proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()


def launcher(name, quarn, scratch, display):
    """A function that starts the program on a file with a fresh profile."""
    def start(path):
        # Apart from the inputs' folder, which a program's folder view may watch.
        os.makedirs(os.path.join(scratch, "homes"), exist_ok=True)
        home = tempfile.mkdtemp(prefix=name + "-", dir=os.path.join(scratch, "homes"))
        env = {k: v for k, v in os.environ.items() if not k.startswith(("QUARN_", "SciTE_", "XDG_"))}
        env.update(DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        if name == "scite":
            env["SciTE_HOME"] = home
            argv = ["scite", path]
        else:
            # The program's data folder as installed, copied so that each run starts fresh.
            app = os.path.join(home, "app")
            shutil.copytree(os.path.dirname(quarn), app, ignore=shutil.ignore_patterns("Quarn", "Pavilo", "Tamble"))
            env["QUARN_APP_FOLDER"] = app
            argv = [quarn, path]
        return Run(name, env, argv, XWATCH, display)
    return start


# ---- the cases ------------------------------------------------------------------------

def case_start(start, path):
    r = start(path)
    try:
        shown = r.shown()
        settled = r.settled()
        return {"shown s": shown, "settled s": settled, "peak MiB": r.peak_mib()}
    finally:
        r.close()


def case_open(start, path):
    r = start(path)
    try:
        r.shown()
        settled = r.settled()
        return {"settled s": settled, "peak MiB": r.peak_mib()}
    finally:
        r.close()


def case_type(keys_before, keys):
    def run(start, path):
        r = start(path)
        try:
            r.shown()
            r.settled()
            if keys_before:
                r.keys(keys_before)
            times, cpu = r.keys(keys)
            drawn = [t for t in times if t >= 0]
            return {"key median ms": statistics.median(drawn) if drawn else float("nan"),
                    "key worst ms": max(times) if drawn and len(drawn) == len(times) else float("inf"),
                    "CPU/key ms": cpu}
        finally:
            r.close()
    return run


def case_paced(where, keys):
    """Keys a second apart at the middle line ("middle") or the end ("end")."""
    def run(start, path):
        r = start(path)
        try:
            shown = r.shown()
            if shown != shown or not r.window:
                # No window (the program ended): nothing to type into.
                return {"key shown median ms": float("nan"), "worst ms": float("nan"), "CPU/key ms": float("nan")}
            r.settled()
            if where == "middle":
                r.go_to_middle()
            else:
                r.command("key", "--window", str(r.window), "ctrl+End")
            times, cpu = r.paced_keys(keys)
            drawn = [t for t in times if t >= 0]
            return {"key shown median ms": statistics.median(drawn) if drawn else float("nan"),
                    "worst ms": max(times) if drawn and len(drawn) == len(times) else float("inf"),
                    "CPU/key ms": cpu}
        finally:
            r.close()
    return run


TEN = ["a", "b", "c", "d", "e", "f", "g", "h", "i", "j"]
CASES = [
    # name, line label, input, function, big input
    ("start", "start with a 1 MB script", "start.js", case_start, False),
    ("open50", "open a 50 MB script", "big.js", case_open, True),
    ("oneline", "open a 30 MB one-line script", "oneline.js", case_start, True),
    ("type50", "type a key a second in the 50 MB script at a middle line", "big.js",
     case_paced("middle", TEN), True),
    ("type50end", "type a key a second at the end of the 50 MB script", "big.js", case_paced("end", TEN), True),
    ("type50burst", "type 10 characters in the 50 MB script (burst)", "big.js", case_type(None, TEN), True),
    ("typeoneline", "type at the end of the 30 MB one-line script", "oneline.js",
     case_type(["End"], ["a", "b", "c"]), True),
    ("xml", "open a 52 MB XML file", "big.xml", case_open, True),
]


def fmt(v, key):
    if v != v:
        return "n/a"
    if v == float("inf"):
        return "timeout"
    if key.endswith(" s"):
        return "%.2f s" % v
    if key.endswith("MiB"):
        return "%.0f MiB" % v
    return "%.1f ms" % v


def main():
    global XWATCH
    ap = argparse.ArgumentParser()
    ap.add_argument("--quarn", default=os.path.join(ROOT, "build", "app", "Quarn"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--huge-runs", type=int, default=5, help="runs for the cases on 30 MB and larger files")
    ap.add_argument("--only", default="")
    ap.add_argument("--display", default="")
    args = ap.parse_args()
    if not shutil.which("scite"):
        print("editor_vs_scite: SciTE is not installed (apt-get install scite); skipped")
        return 0
    if not os.access(args.quarn, os.X_OK):
        print("editor_vs_scite: %s is missing" % args.quarn)
        return 1
    # Not under /tmp: a program's folder view watches the folders on the way to its
    # files, and a busy /tmp would measure the machine's other work.
    cache = os.path.join(os.path.expanduser("~"), ".cache")
    os.makedirs(cache, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="quarn-vs-scite-", dir=cache)
    XWATCH = os.path.join(scratch, "xwatch")
    subprocess.run(["cc", "-O2", "-o", XWATCH, os.path.join(HERE, "xwatch.c"), "-lX11", "-lXdamage", "-lXtst"],
                   check=True)
    os.makedirs(os.path.join(scratch, "inputs"))
    inputs = write_inputs(os.path.join(scratch, "inputs"))
    x = XServer(args.display or free_display())
    only = set(filter(None, args.only.split(",")))
    try:
        programs = {"quarn": launcher("quarn", args.quarn, scratch, x.display),
                    "scite": launcher("scite", args.quarn, scratch, x.display)}
        for name, label, inp, fn, big in CASES:
            if only and name not in only:
                continue
            runs = args.huge_runs if big else args.runs
            results = {"quarn": [], "scite": []}
            for _ in range(runs):
                # Alternated, so that neither program has the warmer machine.
                for prog in ("quarn", "scite"):
                    results[prog].append(fn(programs[prog], inputs[inp]))
            keys = list(results["quarn"][0].keys())
            parts = []
            for k in keys:
                q = statistics.median(r[k] for r in results["quarn"])
                s = statistics.median(r[k] for r in results["scite"])
                ratio = q / s if s and s == s and q == q and s != float("inf") else float("nan")
                parts.append("%s Quarn %s SciTE %s (%.2fx)" % (k, fmt(q, k), fmt(s, k), ratio))
            print("%-46s %s; median of %d" % (label + ":", "; ".join(parts), runs), flush=True)
    finally:
        x.close()
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


XWATCH = None
if __name__ == "__main__":
    sys.exit(main())
