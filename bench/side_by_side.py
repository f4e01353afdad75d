#!/usr/bin/env python3
"""The game's window beside its own frame drawn plainly (build/plain-gl) and beside the least an
SDL2 + GL ES 3.0 program costs (build/minimal-gl).

The plain program draws the frame the game recorded of each closet open (closet --record-frame):
the same geometry and UI quads from static buffers, in the fewest draws; its first frame is
compared with the game's picture and the difference printed before the figures.
All run on one virtual display of their own (Xvfb, Mesa's software renderer), one after the
other, each figure measured on each program in turn so that a busy machine weighs on them alike;
each figure is the median of --runs, with its range. Printed as game, plain, minimal and the
game's ratios to both (the plain program has only the per-frame figures):

  CPU per rendered frame   all threads (Mesa draws on its own), each closet of --closet open
  main-thread CPU          per rendered frame, the same runs
  CPU while nothing moves  the game's closet waiting for a tap, --idle seconds, in % of a core
  cold start               from the start of the process to its first frame on the screen, as a
                           player starts it again (its data folder made by an earlier run)
  peak resident memory     of the rendered-frame runs

Per-frame figures are differences between a short and a long run of the same script, so the
start and the end of the process cancel out. CPU and peak memory come from /usr/bin/time, the
main thread's CPU from the programs' own --report, the idle CPU from /proc.

  python3 bench/side_by_side.py [--build DIR] [--before DIR] [--runs N] [--closet N [N ...]]
                                [--frames N] [--idle S] [--size WxH]

--before DIR measures the game of another build (before a change) in the same runs, against the
same plain and minimal programs: its per-frame figures are printed under the game's.
"""
import argparse
import os
import pathlib
import re
import select
import signal
import statistics
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The closet tapped open and left to settle (doors, camera blend) before frames are counted.
OPEN_CLOSET = "wait 1\ntap @closet\nwait 2\n"


class Xvfb:
    def __init__(self, size):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24", "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.display = ":" + f.readline().strip()

    def env(self):
        env = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
        env["DISPLAY"] = self.display
        return env

    def close(self):
        self.process.terminate()
        self.process.wait()


class Programs:
    """Command lines of the programs for each kind of run."""

    def __init__(self, args, folder):
        self.args, self.folder = args, pathlib.Path(folder)
        self.build = pathlib.Path(args.build)
        self.runs = 0

    def script(self, text):
        self.runs += 1
        path = self.folder / f"script{self.runs}.txt"
        path.write_text(text)
        return path

    def game(self, script, *extra, data=None, closet=None, build=None):
        """`closet` on `script`: in a fresh data folder, or in `data`; on `closet` if given; the
        game of `build` if given."""
        closet = ["--closet", str(closet)] if closet else []
        return [str(pathlib.Path(build or self.build) / "closet"), "--data", str(data or self.folder / f"data{self.runs}"),
                *closet, "--size", self.args.size, "--replay", str(script), "--report", *extra]

    def plain(self, frame, frames, *extra):
        return [str(self.build / "plain-gl"), str(frame), "--frames", str(frames), "--report",
                *extra]

    def minimal(self, frames, *extra):
        return [str(self.build / "minimal-gl"), "--size", self.args.size, "--frames", str(frames),
                "--report", *extra]


def record(p, closet, env):
    """The frame of `closet` open, as the game draws it, recorded for the plain program; and the
    plain program's line comparing its picture with the game's."""
    frame = p.folder / f"closet{closet}.frame"
    timed(p.game(p.script(OPEN_CLOSET), "--record-frame", str(frame), closet=closet), env)
    _, _, err = timed(p.plain(frame, 1), env)
    compared = re.search(r"against the game's picture: (.*)", err)
    drawn = re.search(r"plain-gl: (\d+ draws.*)", err)
    print(f"closet {closet}, plain: {drawn.group(1) if drawn else '?'}; "
          f"{compared.group(1) if compared else err}", file=sys.stderr)
    return frame


def number_after(text, words):
    m = re.search(re.escape(words) + r" ([0-9.]+)", text)
    if not m:
        raise RuntimeError(f"no '{words}' in:\n{text}")
    return float(m.group(1))


def timed(command, env):
    """Runs `command` under /usr/bin/time: (CPU seconds of all threads, peak KiB, stderr)."""
    with tempfile.NamedTemporaryFile("r") as out:
        run = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", out.name, *command],
                             env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            raise RuntimeError(f"{command[0]} failed ({run.returncode}):\n{run.stderr}")
        user, system, peak = out.read().split()[-3:]
    return float(user) + float(system), int(peak), run.stderr


def per_frame(short, long, frames, env):
    """CPU and main-thread CPU per frame (ms), and the long run's peak memory (MB)."""
    cpu0, _, err0 = timed(short, env)
    cpu1, peak, err1 = timed(long, env)
    main0, main1 = number_after(err0, "main thread"), number_after(err1, "main thread")
    return 1000 * (cpu1 - cpu0) / frames, 1000 * (main1 - main0) / frames, peak / 1024


def first_frame(command, env):
    """Milliseconds from starting `command` to its line saying the first frame is shown."""
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    seen, shown = b"", None
    while shown is None:
        ready, _, _ = select.select([process.stderr], [], [], 60)
        chunk = os.read(process.stderr.fileno(), 4096) if ready else b""
        if not chunk:
            break
        seen += chunk
        if b"first frame shown" in seen:
            shown = time.monotonic()
    process.stderr.read()
    process.wait()
    if shown is None:
        raise RuntimeError(f"{command[0]} showed no frame:\n{seen.decode()}")
    return 1000 * (shown - start)


def process_cpu(pid):
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle(command, env, seconds, settle=3):
    """% of a core used by `command` while it stands still, after `settle` seconds of start."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        before, start = process_cpu(process.pid), time.monotonic()
        time.sleep(seconds)
        used, wall = process_cpu(process.pid) - before, time.monotonic() - start
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait()
    return 100 * used / wall


def package_size(build):
    """Bytes of the stripped binary plus content: as files, zipped (as a phone's package is)
    and as tar.xz."""
    with tempfile.TemporaryDirectory() as folder:
        binary = pathlib.Path(folder) / "closet"
        subprocess.run(["strip", "-o", str(binary), str(build / "closet")], check=True)
        content = sorted(p for p in (ROOT / "content").rglob("*") if p.is_file())
        raw = binary.stat().st_size + sum(p.stat().st_size for p in content)
        zipped = pathlib.Path(folder) / "package.zip"
        with zipfile.ZipFile(zipped, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
            z.write(binary, "closet")
            for p in content:
                z.write(p, p.relative_to(ROOT))
        packed = pathlib.Path(folder) / "package.tar.xz"
        with tarfile.open(packed, "w:xz") as tar:
            tar.add(binary, "closet")
            tar.add(ROOT / "content", "content")
        return raw, zipped.stat().st_size, packed.stat().st_size


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--before", help="another build whose game is measured beside")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--closet", type=int, nargs="+", default=[58, 63],
                        help="the closets opened (58 has the most triangles)")
    parser.add_argument("--frames", type=int, default=300)
    parser.add_argument("--idle", type=float, default=20)
    parser.add_argument("--size", default="1080x1920")
    args = parser.parse_args()

    display = Xvfb(args.size)
    env = display.env()
    framed = [(k, c) for c in args.closet for k in ("cpu", "main", "peak")]
    results = {k: {"game": [], "before": [], "plain": [], "minimal": []}
               for k in framed + [("idle", 0), ("start", 0)]}
    try:
        with tempfile.TemporaryDirectory() as folder:
            p = Programs(args, folder)
            # The data folder a returning player has: made once, by a first run.
            returning = pathlib.Path(folder) / "returning"
            timed(p.game(p.script("frames 1\n"), data=returning), env)
            frames = {closet: record(p, closet, env) for closet in args.closet}
            for run in range(args.runs):
                # Each figure on the game, the plain and the minimal program, before the next.
                for closet in args.closet:
                    for name, short, long in [
                        ("game", p.game(p.script(OPEN_CLOSET), closet=closet),
                         p.game(p.script(OPEN_CLOSET + f"frames {args.frames}\n"), closet=closet)),
                        ("plain", p.plain(frames[closet], 1),
                         p.plain(frames[closet], 1 + args.frames)),
                        ("minimal", p.minimal(1), p.minimal(1 + args.frames))] + ([
                        ("before", p.game(p.script(OPEN_CLOSET), closet=closet, build=args.before),
                         p.game(p.script(OPEN_CLOSET + f"frames {args.frames}\n"), closet=closet,
                                build=args.before))] if args.before else []):
                        for key, value in zip(("cpu", "main", "peak"),
                                              per_frame(short, long, args.frames, env)):
                            # The plain program holds the whole recording: its memory says
                            # nothing of a renderer's.
                            if not (name == "plain" and key == "peak"):
                                results[(key, closet)][name].append(value)

                results[("idle", 0)]["game"].append(
                    idle(p.game(p.script("wait 1\n"), "--stay", closet=args.closet[0]), env,
                         args.idle))
                results[("idle", 0)]["minimal"].append(
                    idle(p.minimal(1, "--stay"), env, args.idle))

                results[("start", 0)]["game"].append(
                    first_frame(p.game(p.script("frames 1\n"), data=returning), env))
                results[("start", 0)]["minimal"].append(first_frame(p.minimal(1), env))
                print(f"run {run + 1}: " + "; ".join(
                    f"{k[0]}{' ' + str(k[1]) if k[1] else ''} " +
                    " / ".join(f"{v[n][-1]:.2f}" for n in ("game", "before", "plain", "minimal")
                               if v[n])
                    for k, v in results.items()), file=sys.stderr)
    finally:
        display.close()

    def spread(values):
        return f"{statistics.median(values):.2f} ({min(values):.2f}-{max(values):.2f})"

    rows = []
    for closet in args.closet:
        rows += [(f"whole-process CPU per rendered frame, closet {closet} open", ("cpu", closet),
                  "ms", "ratio"),
                 (f"main-thread CPU per frame, closet {closet}", ("main", closet), "ms", "ratio"),
                 (f"peak resident memory, closet {closet}", ("peak", closet), "MB", "difference")]
    rows += [(f"CPU while nothing moves ({args.idle:g} s)", ("idle", 0), "% of a core", None),
             ("cold start to first frame", ("start", 0), "ms", "ratio")]
    print(f"{args.size}, median (range) of {args.runs} alternating runs on {display.display}; "
          f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores\n")
    print("| Figure | Game | Plain program | Minimal program | Game / plain | Game / minimal |\n"
          "|---|---|---|---|---|---|")
    for title, key, unit, compare in rows:
        for name, label in [("game", ""), ("before", f", the game of {args.before}")]:
            game = results[key][name]
            if not game:
                continue
            cells = [f"{spread(results[key][n])} {unit}" if results[key][n] else "—"
                     for n in (name, "plain", "minimal")]
            versus = []
            for other in ("plain", "minimal"):
                base = results[key][other]
                if not base or compare is None:
                    versus.append("—")
                elif compare == "ratio":
                    ratios = [g / b for g, b in zip(game, base) if b > 0]
                    versus.append(spread(ratios) if ratios else "—")
                else:
                    versus.append(spread([g - b for g, b in zip(game, base)]) + " MB")
            print("| " + " | ".join([title + label] + cells + versus) + " |")
    raw, zipped, packed = package_size(pathlib.Path(args.build))
    print(f"\npackage (stripped binary + content): {raw / 1e6:.2f} MB as files, "
          f"{zipped / 1e6:.2f} MB zipped, {packed / 1e6:.2f} MB as tar.xz")


if __name__ == "__main__":
    main()
