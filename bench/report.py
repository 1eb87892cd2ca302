"""Turns one run of bench/run into its table: prints it and writes BENCHMARKS.md.

Every ratio is ours / theirs, both medians taken from the same round of hyperfine runs.
The table shows, for each comparison, the round whose median for our program is the
median of the rounds; the ratios of every round are listed below it.
"""
import argparse
import datetime
import json
import os
import platform
import re
import statistics
import sys

def groups(sizes):
    """(group, title) of every comparison, in the order of the report."""
    out = []
    for w, h in sizes:
        out.append((f"compose{w}", f"Compose: {w} x {h} JPEG, box, BMP"))
    for w, h in sizes:
        out.append((f"install{w}", f"Install: {w} x {h} BMP on a {w} x {h} screen"))
    out.append(("stretch1024", "Install: 1024 x 768 BMP stretched over 1440 x 900"))
    return out


INSTALLED = (
    "**ours** is `install BMP`, the program's X11 host calling "
    "`SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, SPIF_UPDATEINIFILE | "
    "SPIF_SENDWININICHANGE)` with the Stretch style in its settings store (read the BMP's rows "
    "band by band, stretch them over the screen, set the root window's background and its pixmap "
    "properties, record the path in the store); **ours, whole SetWallpaper** also writes the two "
    "style values first, as each refresh does; "
)
OTHERS = (
    "**feh** is `feh --no-fehbg --bg-scale BMP`, **hsetroot** is `hsetroot -fill BMP`, "
    "**xwallpaper** is `xwallpaper --stretch PNG` (the same picture as PNG, since it reads no BMP)."
)
WHAT = {
    "compose": (
        "What each command does: **ours** is `compose`, the X11 layer's `pic01` loading the JPEG, "
        "drawing the red box and saving the BMP (temporary file, fsync, rename, fsync of the folder); "
        "**floor** decodes with TurboJPEG straight into BMP rows, paints the box and replaces the "
        "file as ours does: a new file, flushed to the disk, renamed over the old one, the folder "
        "flushed (the two variants below it leave out the flushes, and then the rename too, so "
        "that their cost can be told apart); **djpeg -bmp** only decodes and writes (no box); "
        "**ImageMagick** is `convert IN -fill none -stroke red -strokewidth 2 -draw 'rectangle …' "
        "BMP3:OUT`; **Pillow** is `bench/pillow_compose.py` (open, RGB, two-pixel rectangle, save as BMP)."
    ),
    "install": (
        "What each command does: " + INSTALLED + "**floor** is `install-floor BMP`: the BMP's rows "
        "read a piece at a time straight into one band's pixels, each band put into a pixmap of the "
        "screen's size, the pixmap made the root window's background and named in both properties "
        "(no stretch, no store); " + OTHERS
    ),
    "stretch": "What each command does: " + INSTALLED + OTHERS,
}

# (group prefix, theirs, goal for ours / theirs, what the goal says)
RATIO_GOALS = [
    ("compose", "floor", 1.05),
    ("compose", "ImageMagick convert", 0.5),
    ("install", "floor", 1.3),
    ("install", "feh --bg-scale", 1.0),
    ("install", "hsetroot -fill", 1.0),
    ("install", "xwallpaper --stretch", 1.0),
    ("stretch", "feh --bg-scale", 1.0),
    ("stretch", "hsetroot -fill", 1.0),
    ("stretch", "xwallpaper --stretch", 1.0),
]


def load_rounds(results, group, rounds):
    out = []
    for r in range(1, rounds + 1):
        path = os.path.join(results, f"{group}.round{r}.json")
        if not os.path.exists(path):
            continue
        with open(path) as f:
            data = json.load(f)
        out.append({res["command"]: res for res in data["results"]})
    return out


def reference(round_results):
    return "ours" if "ours" in round_results else next(iter(round_results))


def chosen_round(rounds):
    """Index of the round whose reference median is the median of the rounds."""
    meds = [rr[reference(rr)]["median"] for rr in rounds]
    order = sorted(range(len(meds)), key=lambda i: meds[i])
    return order[(len(order) - 1) // 2]


def load_rss(results):
    rss = {}
    path = os.path.join(results, "rss.tsv")
    if os.path.exists(path):
        for line in open(path):
            key, kb, faults = line.rstrip("\n").split("\t")
            rss[key] = (int(kb), int(faults or 0))
    return rss


def load_kv(path):
    kv = {}
    if os.path.exists(path):
        for line in open(path):
            if "=" in line:
                k, v = line.strip().split("=", 1)
                kv[k] = v
    return kv


def mb(kb):
    return f"{kb / 1024:.1f} MB" if kb else "–"



def cpu_model():
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            return line.split(":", 1)[1].strip()
    return platform.processor() or "unknown"


def steps_table(results):
    path = os.path.join(results, "steps.json")
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        return []
    with open(path) as f:
        data = json.load(f)
    rows = []
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        rows.append((b["run_name"], b["real_time"] * unit, b["cpu_time"] * unit))
    return rows


def profile_summary(results, name, top=8):
    """Total instructions and the functions with the most of them, from callgrind_annotate.

    Lines of one function that the compiler inlined from several files are added up;
    code of a library without symbols counts under the library's name."""
    path = os.path.join(results, "callgrind", f"{name}.txt")
    if not os.path.exists(path):
        return None
    total, funcs, listing = None, {}, False
    for line in open(path):
        m = re.match(r"\s*([\d,]+)\s+\(100\.0%\)\s+PROGRAM TOTALS", line)
        if m:
            total = int(m.group(1).replace(",", ""))
            continue
        if "file:function" in line:
            listing = True
            continue
        if listing and not line.strip():
            break  # the function list ends; annotated source lines may follow
        if not listing:
            continue
        m = re.match(r"\s*([\d,]+)\s+\(\s*[\d.]+%\)\s+(\S.*?)(?:\s+\[([^\]]*)\])?\s*$", line)
        if not m or total is None:
            continue
        where, obj = m.group(2), m.group(3)
        fn = where.split(":", 1)[1] if ":" in where else where
        if fn.startswith("0x"):
            fn = os.path.basename(obj or "?").split(".so")[0] + " (no symbols)"
        fn = re.sub(r"\[abi:cxx11\]", "", fn).replace("(anonymous namespace)::", "")
        fn = fn.split("(", 1)[0] if not fn.endswith("(no symbols)") else fn
        funcs[fn] = funcs.get(fn, 0) + int(m.group(1).replace(",", ""))
    ranked = sorted(funcs.items(), key=lambda kv: -kv[1])[:top]
    return total, [(ir, 100.0 * ir / total, fn) for fn, ir in ranked]


def shipped_section(prog, perpetual, idle_goal):
    """The program that ships (the perpetual calendar) beside the 2011 build and the floor,
    and the goals that the shipped program is held to."""
    md, goals = [], []
    if not perpetual or not prog:
        return md, goals
    builds = [("perpetual (ships)", perpetual), ("2011 build", prog)]

    def num(kv, key):
        v = kv.get(key, "")
        try:
            return float(v)
        except ValueError:
            return None

    md.append("## The program that ships: the perpetual calendar beside the 2011 build")
    md.append("")
    md.append(
        "`calendar-tevorin` as the packages build it (`TEVORIN_CALENDAR_YEAR=any`: month pictures "
        "without days, the month's days and the year stamped from the layout's sheet) and as the "
        "default 2011 build, both built by `bench/run` alike, each with its own May picture for "
        "1440 × 900 on the same X server, under faketime (1 May 2011). The floor is the compose "
        "floor's whole process (decode, box, durable replacement of the file) on the same "
        "build's picture, run under the same faked clock (the `env` program's exec and "
        "libfaketime's start-up, which cost each of them the same). Times are medians of starts run in turn with the floor's; instructions "
        "are callgrind's, from the exec to the end of the save (the program is ended there), "
        "which repeat exactly from run to run.")
    md.append("")
    md.append("| Figure | " + " | ".join(n for n, _ in builds) + " |")
    md.append("|---|" + "---:|" * len(builds))

    def row(label, cells):
        md.append(f"| {label} | " + " | ".join(cells) + " |")

    row("Exec → currwall.bmp saved and its folder flushed, median ms (ratio to the floor run in turn)",
        [f"{num(kv, 'start_to_save_median_ms'):.1f} ({num(kv, 'start_to_save_vs_floor'):.2f})"
         if num(kv, "start_to_save_median_ms") else "–" for _, kv in builds])
    row("… the floor's process, median ms",
        [f"{num(kv, 'floor_process_median_ms'):.1f}" if num(kv, "floor_process_median_ms") else "–" for _, kv in builds])
    cells = []
    for _, kv in builds:
        ours, floor = num(kv, "instructions_to_save"), num(kv, "floor_instructions")
        cells.append(f"{ours / 1e6:.1f} M ({ours / floor:.2f})" if ours and floor else "–")
    row("Instructions from the exec to the end of the save (ratio to the floor's)", cells)
    row("… the floor's whole process", [f"{num(kv, 'floor_instructions') / 1e6:.1f} M" if num(kv, "floor_instructions")
                                        else "–" for _, kv in builds])
    row("Peak RSS through the 1440 × 900 refresh (VmHWM when the wallpaper is recorded)",
        [mb(int(kv["peak_rss_kb"])) if kv.get("peak_rss_kb") else "–" for _, kv in builds])
    row("… its own memory (RssAnon) / mapped files (RssFile) at the refresh's end",
        [f"{mb(int(kv['rss_anon_after_refresh_kb']))} / {mb(int(kv['rss_file_after_refresh_kb']))}"
         if kv.get("rss_anon_after_refresh_kb") else "–" for _, kv in builds])
    cells = []
    for _, kv in builds:
        idle, sleeper = num(kv, "idle_cpu_percent"), num(kv, "sleeper_cpu_percent")
        cells.append(f"{idle:.4f} % ÷ {sleeper:.4f} % = {idle / sleeper:.2f}" if idle is not None and sleeper else "–")
    row("Idle CPU over the idle ticks ÷ that of a process that only wakes every 800 ms", cells)
    row("Wake-ups over the first idle minute (voluntary context switches of its threads)",
        [kv["idle_minute_wakeups"] if kv.get("idle_minute_wakeups") else "–" for _, kv in builds])
    row("Idle wake-ups per minute / per day (returns from its waits after the first refresh)",
        [f"{num(kv, 'idle_wakeups_per_minute'):.2f} / {num(kv, 'idle_wakeups_per_day'):,.0f} "
         f"({kv['idle_wakeups']} in {num(kv, 'idle_wake_span_s'):.0f} s)"
         if kv.get("idle_wakeups_per_minute") else "–" for _, kv in builds])
    row("Wake-ups in the 3000 ms wait, refresh after refresh (from the saved file, its folder flushed)",
        [kv.get("wait_wakeups_runs", "–").replace(",", ", ") or "–" for _, kv in builds])
    md.append("")

    per = dict(perpetual)
    r = num(per, "start_to_save_vs_floor")
    if r:
        goals.append(("perpetual: exec → currwall.bmp ≤ 1.3 × the compose floor's process",
                      f"{num(per, 'start_to_save_median_ms'):.1f} ms ÷ {num(per, 'floor_process_median_ms'):.1f} ms = {r:.2f}",
                      r <= 1.3))
    ours, floor = num(per, "instructions_to_save"), num(per, "floor_instructions")
    if ours and floor:
        goals.append(("perpetual: instructions up to the save ≤ 1.3 × the floor's",
                      f"{ours / 1e6:.1f} M ÷ {floor / 1e6:.1f} M = {ours / floor:.2f}", ours / floor <= 1.3))
    if per.get("peak_rss_kb") and prog.get("peak_rss_kb"):
        d = (int(per["peak_rss_kb"]) - int(prog["peak_rss_kb"])) / 1024
        goals.append(("perpetual: peak RSS within 1 MB of the 2011 build's",
                      f"{mb(int(per['peak_rss_kb']))} against {mb(int(prog['peak_rss_kb']))} ({d:+.1f} MB)", d <= 1))
    for name, kv in builds:
        short = name.split(" ")[0]
        idle, sleeper = num(kv, "idle_cpu_percent"), num(kv, "sleeper_cpu_percent")
        if idle is not None and sleeper:
            goals.append((f"{short}: idle ≤ {idle_goal} × a process that only wakes every 800 ms",
                          f"{idle / sleeper:.2f}", idle / sleeper <= idle_goal))
        if kv.get("idle_wakeups_per_minute"):
            w = num(kv, "idle_wakeups_per_minute")
            goals.append((f"{short}: idle wake-ups ≤ 1 a minute", f"{w:.2f} a minute", w <= 1))
        if kv.get("wait_wakeups_runs"):
            runs = [int(v) for v in kv["wait_wakeups_runs"].split(",") if v]
            goals.append((f"{short}: 3000 ms wait ≤ 10 wake-ups in every refresh",
                          f"{min(runs)}–{max(runs)} over {len(runs)} refreshes", max(runs) <= 10))
    return md, goals


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--results", required=True)
    ap.add_argument("--rounds", type=int, required=True)
    ap.add_argument("--runs", type=int, required=True)
    ap.add_argument("--warmup", type=int, required=True)
    ap.add_argument("--idle", type=int, required=True)
    ap.add_argument("--load", nargs=2, type=float, required=True)
    ap.add_argument("--quiet", default="auto")
    ap.add_argument("--out", required=True)
    ap.add_argument("--date", help="when the run was made, UTC (default: now)")
    ap.add_argument("--sizes", default="1440x900 1024x768", help="the sizes compared, WxH ...")
    a = ap.parse_args()

    sizes = [tuple(int(v) for v in sz.split("x")) for sz in a.sizes.split()]
    rss = load_rss(a.results)
    prog = load_kv(os.path.join(a.results, "program.txt"))
    prog8k = load_kv(os.path.join(a.results, "program8k.txt"))
    perpetual = load_kv(os.path.join(a.results, "program-any.txt"))
    now = datetime.datetime.now(datetime.timezone.utc)
    samples = []
    mpath = os.path.join(a.results, "machine.tsv")
    if os.path.exists(mpath):
        for line in open(mpath):
            when, load, others = line.rstrip("\n").split("\t")
            samples.append((when, float(load), int(others)))
    busiest = max((n for _, _, n in samples), default=0)
    quiet = a.quiet == "yes" or (a.quiet == "auto" and a.load[0] < 1.0 and busiest == 0)

    md = []
    table = []  # (group title, rows) for stdout
    md.append("# Benchmarks")
    md.append("")
    md.append(
        "What the program does for its user, side by side with the tools a user would "
        "otherwise use for the same steps, all measured in one run of `bench/run` on one machine. "
        "Ratios are ours ÷ theirs: below 1 means ours is faster."
    )
    md.append("")
    md.append(f"- Date: {a.date or format(now, '%Y-%m-%d %H:%M')} UTC")
    md.append(f"- CPU: {cpu_model()}, {os.cpu_count()} logical cores; Linux {platform.release()}")
    md.append(
        f"- Load average (1 min) {a.load[0]:.2f} at the start of the run, {a.load[1]:.2f} at the end "
        f"(this run itself keeps about one core busy). Compilers, linkers and test runners of other "
        f"work seen running at the start of each comparison: "
        + ", ".join(str(n) for _, _, n in samples) + ". "
        + ("Nothing else runs on the machine during the run." if quiet else
           "**Not a quiet machine**: other developers built and tested on it during the run, so "
           "absolute times are noisier than on an idle desktop; ratios come from runs "
           "made back to back within one round.")
    )
    md.append(
        f"- hyperfine: {a.warmup} warm-up runs, then {a.runs} timed runs of each tool, without a shell "
        f"(`-N`), in {a.rounds} rounds; the table shows the round whose median for our program is the "
        "median of the rounds. User and system ms are hyperfine's means for that round. Peak RSS: "
        "the largest of three runs under `/usr/bin/time -v`, with the minor page faults of that run."
    )
    md.append(
        "- The X server is Xvnc (depth 24, `-noreset`) of the picture's size for each install "
        "comparison, and 1440 × 900 for the stretch and the running program, with one other client "
        "connected all the while, so the server keeps each wallpaper that is set. The times of the "
        "setters are those of their own processes, for ours as for the others."
    )
    md.append("")

    shipped, shipped_goals = shipped_section(prog, perpetual, 1.0)
    md.extend(shipped)
    if shipped_goals:
        md.append("| Goal of the shipped program | Measured | Reached |")
        md.append("|---|---:|---|")
        for goal, measured, reached in shipped_goals:
            md.append(f"| {goal} | {measured} | {'yes' if reached else 'no'} |")
        md.append("")

    ratio_by_round = {}
    medians = {}  # group -> our median in the chosen round, s
    for group, title in groups(sizes):
        rounds = load_rounds(a.results, group, a.rounds)
        if not rounds:
            continue
        ci = chosen_round(rounds)
        rr = rounds[ci]
        ref = reference(rr)
        medians[group] = rr[ref]["median"]
        md.append(f"## {title}")
        md.append("")
        md.append(f"Round {ci + 1} of {len(rounds)}. " + WHAT[group.rstrip("0123456789")])
        md.append("")
        md.append("| Tool | Median ms | Ours ÷ tool | User ms | System ms | Peak RSS | Minor page faults |")
        md.append("|---|---:|---:|---:|---:|---:|---:|")
        rows = []
        for name, res in rr.items():
            ratio = rr[ref]["median"] / res["median"] if ref == "ours" else None
            kb, faults = rss.get(f"{group}:{name}", (0, 0))
            rows.append((name, res["median"] * 1e3, ratio, kb))
            md.append(
                f"| {name} | {res['median'] * 1e3:.1f} | "
                f"{'%.2f' % ratio if ratio is not None else '–'} | {res['user'] * 1e3:.1f} | "
                f"{res['system'] * 1e3:.1f} | {mb(kb)} | {faults} |"
            )
        table.append((title, rows))
        md.append("")
        if ref == "ours":
            per = {}
            for name in rr:
                if name == "ours":
                    continue
                per[name] = [r["ours"]["median"] / r[name]["median"] for r in rounds
                             if name in r and "ours" in r]
            ratio_by_round[group] = per
            md.append("Ours ÷ tool in every round: " + "; ".join(
                f"{n}: " + ", ".join(f"{v:.2f}" for v in vals) for n, vals in per.items()) + ".")
        else:
            md.append("Our program is not built in this run, so there are no ratios.")
        md.append("")

    stretch = os.path.join(a.results, "stretch.tsv")
    if os.path.exists(stretch) and os.path.getsize(stretch):
        md.append("## Smoothness of the stretch")
        md.append("")
        md.append(
            "The 1024 × 768 picture set by each tool over the 1440 × 900 screen, captured from the "
            "root window and compared with ImageMagick's bilinear (Triangle filter) and nearest-pixel "
            "(Point filter) stretches of the same picture. Higher PSNR is closer; a stretch at least "
            "as smooth as bilinear is far closer to the bilinear one than to the nearest-pixel one."
        )
        md.append("")
        md.append("| Tool | PSNR to bilinear, dB | PSNR to nearest pixel, dB |")
        md.append("|---|---:|---:|")
        for line in open(stretch):
            name, bil, near = line.rstrip("\n").split("\t")
            md.append(f"| {name} | {bil} | {near} |")
        md.append("")

    steps = steps_table(a.results)
    if steps:
        md.append("## The steps in process (Google Benchmark)")
        md.append("")
        md.append("Medians of 5 repetitions, through the same X11-layer code the program runs.")
        md.append("")
        md.append("| Step | Wall ms | CPU ms |")
        md.append("|---|---:|---:|")
        for name, real, cpu in steps:
            md.append(f"| {name} | {real:.3g} | {cpu:.3g} |")
        md.append("")

    md.append("## The running program (2011 build)")
    md.append("")
    if prog:
        md.append(
            f"`calendar-tevorin`, with {prog.get('picture', 'its May picture')}, on the same X server "
            f"under faketime (1 May 2011, 12:00, clock running), "
            f"watched from outside by `refresh-probe` through `/proc`. The idle window is "
            f"{float(prog['idle_s']):.0f} s of ticks (the goal speaks of 10 minutes; this run measured "
            f"{float(prog['idle_s']):.0f} s and scales nothing)."
        )
        md.append("")
        md.append("| Figure | Value |")
        md.append("|---|---:|")
        md.append(f"| CPU over {float(prog['idle_s']):.0f} s of idle ticks | {float(prog['idle_cpu_ms']):.1f} ms = "
                  f"{float(prog['idle_cpu_percent']):.4f} % of one core |")
        md.append(f"| CPU during the post-save wait ({float(prog['wait_ms']):.0f} ms, from the saved "
                  f"file to SetWallpaper's first opening of the store, or of the picture) | {float(prog['wait_cpu_ms']):.1f} ms = "
                  f"{float(prog['wait_cpu_percent']):.2f} % of one core |")
        md.append(f"| … of it user / system time (clock ticks) | {float(prog['wait_user_ms']):.0f} ms / "
                  f"{float(prog['wait_system_ms']):.0f} ms |")
        md.append(f"| CPU over the idle ticks, user / system time (clock ticks) | {float(prog['idle_user_ms']):.0f} ms / "
                  f"{float(prog['idle_system_ms']):.0f} ms |")
        md.append(f"| Peak RSS through the first 1440 × 900 refresh (VmHWM when the wallpaper is recorded) | "
                  f"{mb(int(prog['peak_rss_kb']))} |")
        md.append(f"| … of it before the installation began (VmHWM at the end of the wait) | "
                  f"{mb(int(prog['peak_rss_before_install_kb']))} |")
        md.append(f"| Peak RSS once the window is shown (VmHWM 3 s after the refresh) | "
                  f"{mb(int(prog['peak_rss_window_shown_kb']))} |")
        md.append(f"| RSS at the end of the refresh (VmRSS) | {mb(int(prog['rss_after_refresh_kb']))} |")
        if prog.get("rss_anon_after_refresh_kb"):
            md.append(f"| … of it the program's own memory (RssAnon) / mapped files: libraries, font cache (RssFile) | "
                      f"{mb(int(prog['rss_anon_after_refresh_kb']))} / {mb(int(prog['rss_file_after_refresh_kb']))} |")
        if prog.get("peak_rss_no_refresh_kb"):
            md.append(f"| Peak RSS of the program shown without a refresh (a date in 2012) | "
                      f"{mb(int(prog['peak_rss_no_refresh_kb']))} |")
        if prog.get("wait_wakeups"):
            md.append(f"| Wake-ups during the wait (voluntary context switches of its threads) | {prog['wait_wakeups']} |")
            md.append(f"| Wake-ups over the first {float(prog['idle_minute_s']):.0f} s of idle ticks | "
                      f"{prog['idle_minute_wakeups']} |")
            md.append(f"| CPU of a process that only wakes every 800 ms, over the same idle ticks | "
                      f"{float(prog['sleeper_cpu_ms']):.1f} ms = {float(prog['sleeper_cpu_percent']):.4f} % of one core |")
        if prog8k.get("peak_rss_kb"):
            md.append(f"| Peak RSS through a 7680 × 4320 refresh on a screen of that size (VmHWM when the "
                      f"wallpaper is recorded) | {mb(int(prog8k['peak_rss_kb']))} |")
            md.append(f"| … of it before the installation began | {mb(int(prog8k['peak_rss_before_install_kb']))} |")
            if prog8k.get("rss_anon_after_refresh_kb"):
                md.append(f"| … RSS at its end: the program's own memory / mapped files | "
                          f"{mb(int(prog8k['rss_anon_after_refresh_kb']))} / {mb(int(prog8k['rss_file_after_refresh_kb']))} |")
            md.append(f"| 7680 × 4320: start to saved file, installation in the program | "
                      f"{float(prog8k['start_to_save_ms']):.0f} ms, {float(prog8k['install_ms']):.0f} ms |")
        if prog.get("wait_polls"):
            md.append(f"| Wake-ups during the wait: waits (poll, epoll_wait; timed out), second refresh under strace | "
                      f"{prog['wait_polls']} ({prog['wait_polls_timed_out']}) |")
        md.append(f"| Start to saved file | {float(prog['start_to_save_ms']):.0f} ms |")
        if prog.get("start_to_save_median_ms"):
            md.append(f"| Exec to saved currwall.bmp, median of {prog['start_runs']} starts (lowest – highest) | "
                      f"{float(prog['start_to_save_median_ms']):.1f} ms ({float(prog['start_to_save_min_ms']):.1f} – "
                      f"{float(prog['start_to_save_max_ms']):.1f}) |")
            md.append(f"| … the compose floor's whole process on the same picture, run in turn with it | "
                      f"{float(prog['floor_process_median_ms']):.1f} ms ({float(prog['floor_process_min_ms']):.1f} – "
                      f"{float(prog['floor_process_max_ms']):.1f}) |")
        if prog.get("store_writes_fresh"):
            md.append(f"| Store writes of a refresh (renames onto user.reg) and fsyncs of the store, from a store "
                      f"without the values / holding them all already | {prog['store_writes_fresh']} and "
                      f"{prog['store_fsyncs_fresh']} / {prog['store_writes_current']} and {prog['store_fsyncs_current']} |")
        md.append(f"| Installation in the program (end of the wait to the recorded wallpaper) | "
                  f"{float(prog['install_ms']):.0f} ms |")
    else:
        md.append("Not measured in this run: the program is not built.")
    md.append("")

    # Cost per megapixel of ours at each size, and whether it ever rises by more than a
    # quarter from one size to the next: the mark of a cliff.
    linear = {}
    if len(sizes) > 1:
        md.append("## Cost per megapixel")
        md.append("")
        md.append("Our median of each same-size comparison (the chosen round) divided by the picture's "
                  "megapixels. A fixed cost (starting the process, the X connection) weighs more on "
                  "small pictures, so the figure should fall or stay level as the pictures grow.")
        md.append("")
        md.append("| Size | Megapixels | Compose ms | Compose ms / Mpx | Install ms | Install ms / Mpx |")
        md.append("|---|---:|---:|---:|---:|---:|")
        for w, h in sizes:
            mpx = w * h / 1e6
            c, i = medians.get(f"compose{w}"), medians.get(f"install{w}")
            md.append(f"| {w} × {h} | {mpx:.2f} | " + (f"{c * 1e3:.1f} | {c * 1e3 / mpx:.2f}" if c else "– | –")
                      + " | " + (f"{i * 1e3:.1f} | {i * 1e3 / mpx:.2f}" if i else "– | –") + " |")
        md.append("")
        for kind in ("compose", "install"):
            per = [medians[f"{kind}{w}"] / (w * h) for w, h in sizes if f"{kind}{w}" in medians]
            if len(per) > 1:
                linear[kind] = max(b / a for a, b in zip(per, per[1:]))

    md.append("## Goals")
    md.append("")
    md.append("| Goal | Measured | Reached |")
    md.append("|---|---:|---|")
    for goal, measured, reached in shipped_goals:
        md.append(f"| {goal} | {measured} | {'yes' if reached else 'no'} |")
    for prefix, theirs, goal in RATIO_GOALS:
        for group, _ in groups(sizes):
            if group.rstrip("0123456789") != prefix:
                continue
            per = ratio_by_round.get(group, {}).get(theirs)
            if not per:
                continue
            rounds = load_rounds(a.results, group, a.rounds)
            rr = rounds[chosen_round(rounds)]
            ratio = rr["ours"]["median"] / rr[theirs]["median"]
            rel = "<" if goal == 1.0 else "≤"
            ok = ratio < goal if goal == 1.0 else ratio <= goal
            md.append(f"| {group}: ours {rel} {goal} × {theirs} | {ratio:.2f} (rounds: "
                      f"{', '.join(f'{v:.2f}' for v in per)}) | {'yes' if ok else 'no'} |")
    if os.path.exists(stretch) and os.path.getsize(stretch):
        psnr = {}
        for line in open(stretch):
            name, bil, _ = line.rstrip("\n").split("\t")
            try:
                psnr[name] = float(bil.split()[0])
            except (ValueError, IndexError):
                pass
        if "ours" in psnr:
            best_other = max((v for n, v in psnr.items() if not n.startswith("ours")), default=0)
            md.append(f"| the smoothest stretch: ours closest to bilinear | {psnr['ours']:.2f} dB, the best "
                      f"other {best_other:.2f} dB | {'yes' if psnr['ours'] >= best_other else 'no'} |")
    for kind, worst in linear.items():
        md.append(f"| {kind}: cost per pixel never rises by more than 25 % from one size to the next | "
                  f"largest rise × {worst:.2f} | {'yes' if worst <= 1.25 else 'no'} |")
    if prog:
        idle = float(prog["idle_cpu_percent"])
        wait = float(prog["wait_cpu_percent"])
        peak = int(prog["peak_rss_kb"]) / 1024
        if prog.get("sleeper_cpu_percent"):
            sleeper = float(prog["sleeper_cpu_percent"])
            ratio = idle / sleeper if sleeper > 0 else float("inf")
            md.append(f"| idle below a process that only wakes every 800 ms | {idle:.4f} % ÷ {sleeper:.4f} % "
                      f"= {ratio:.2f} | {'yes' if ratio <= 1.0 else 'no'} |")
        if prog.get("wait_wakeups"):
            wakes = int(prog["wait_wakeups"])
            md.append(f"| 3000 ms wait ≤ 10 wake-ups | {wakes} | {'yes' if wakes <= 10 else 'no'} |")
        md.append(f"| 3000 ms wait ≤ 0.1 % of one core | {wait:.3f} % | {'yes' if wait <= 0.1 else 'no'} |")
        md.append(f"| peak RSS through a 1440 × 900 refresh ≤ 15 MB | {peak:.1f} MB | "
                  f"{'yes' if peak <= 15 else 'no'} |")
        if prog.get("start_to_save_vs_floor"):
            r = float(prog["start_to_save_vs_floor"])
            md.append(f"| exec → currwall.bmp ≤ 1.3 × the compose floor's process | "
                      f"{float(prog['start_to_save_median_ms']):.1f} ms ÷ {float(prog['floor_process_median_ms']):.1f} ms "
                      f"= {r:.2f} | {'yes' if r <= 1.3 else 'no'} |")
        if prog.get("store_writes_fresh"):
            w = int(prog["store_writes_fresh"])
            md.append(f"| store writes per refresh: 1 | {w} ({prog['store_fsyncs_fresh']} fsyncs) | "
                      f"{'yes' if w == 1 else 'no'} |")
    if prog8k.get("peak_rss_kb"):
        picture = 7680 * 4320 * 4 / 1024 / 1024
        peak = int(prog8k["peak_rss_kb"]) / 1024
        md.append(f"| peak RSS through a 7680 × 4320 refresh ≤ the persistent picture ({picture:.1f} MB) + 10 MB | "
                  f"{peak:.1f} MB | {'yes' if peak <= picture + 10 else 'no'} |")
    stretch4k = profile_summary(a.results, "install-stretch")
    if stretch4k and stretch4k[0]:
        md.append(f"| the 1440 × 900 picture installed on a 3840 × 2160 screen ≤ 60 M instructions | "
                  f"{stretch4k[0] / 1e6:.1f} M | {'yes' if stretch4k[0] <= 60e6 else 'no'} |")
    md.append("")

    prof = [(n, profile_summary(a.results, n))
            for n in ("compose", "floor", "install", "install-floor", "install-stretch")]
    prof = [(n, p) for n, p in prof if p and p[0]]
    if prof:
        md.append("## Profiles (callgrind, instructions of one run)")
        md.append("")
        for name, (total, funcs) in prof:
            md.append(f"`{name}`: {total:,} instructions in all. Most of them, by function (self):")
            md.append("")
            md.append("| Instructions | Share | Function |")
            md.append("|---:|---:|---|")
            for ir, pct, fn in funcs:
                md.append(f"| {ir:,} | {pct:.1f} % | `{fn}` |")
            md.append("")
    notes = os.path.join(os.path.dirname(os.path.abspath(__file__)), "notes.md")
    if os.path.exists(notes):
        md.append(open(notes).read().rstrip("\n"))
        md.append("")
    md.append("Made by `bench/run`; its settings are described at the top of that script.")
    with open(a.out, "w") as f:
        f.write("\n".join(md) + "\n")

    for title, rows in table:
        print(title)
        print(f"  {'tool':<24}{'median ms':>11}{'ours/tool':>11}{'peak RSS':>11}")
        for name, med, ratio, kb in rows:
            print(f"  {name:<24}{med:>11.1f}{('%.2f' % ratio) if ratio is not None else '-':>11}{mb(kb):>11}")
    if prog:
        print(f"running program: idle {float(prog['idle_cpu_percent']):.4f} % of a core over "
              f"{float(prog['idle_s']):.0f} s, wait {float(prog['wait_cpu_percent']):.2f} %, "
              f"peak RSS {mb(int(prog['peak_rss_kb']))}")
    print(f"written: {a.out}")


if __name__ == "__main__":
    sys.exit(main())
