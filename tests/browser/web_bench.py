#!/usr/bin/python3
"""Frame times of the browser build on a phone-sized page: level 20 with a
hundred zombies, played for 20 s in a headless Chromium, once with the CPU
slowed four times by DevTools (the usual stand-in for a mid-range phone) and
once at full speed. Reports, per run, the time each game frame took in the
page (its work: the game's code and its drawing calls) and the time from one
frame to the next, as median, 95th percentile and maximum. Not a test: the
figures depend on the machine (and its drawing is software, SwiftShader)."""

import argparse
import functools
import http.server
import json
import os
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

VIEWPORT = {"width": 844, "height": 390, "deviceScaleFactor": 2, "mobile": True,
            "screenOrientation": {"type": "landscapePrimary", "angle": 90}}
ZOMBIE = 34  # the zombie's block template
CROWD = 100
PLAY_SECONDS = 20
SETTLE_SECONDS = 2  # the crowd lands before the clock runs

# Frame hooks of the page's main loop: when each frame began and how long it took.
HOOKS = """
window.benchFrames = [];
window.benchOn = false;
(function () {
  let began = 0;
  Module.preMainLoop = function () { began = performance.now(); };
  Module.postMainLoop = function () {
    if (window.benchOn) window.benchFrames.push([began, performance.now() - began]);
  };
})();
"""


def crowd_script():
    lines = [f"t=0.5 spawn block {ZOMBIE} {8 + 1.2 * (k % 20):.1f} {2.2 + 2.4 * (k // 20):.1f}" for k in range(CROWD)]
    return "\n".join(lines) + "\n"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def one_run(browser, base, throttle):
    tab = browser.new_tab()
    try:
        tab.send("Runtime.enable")
        tab.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        tab.send("Emulation.setDeviceMetricsOverride", **VIEWPORT)
        tab.send("Emulation.setCPUThrottlingRate", rate=throttle)
        tab.send("Page.enable")
        tab.send("Page.navigate", url=f"{base}/index.html?level=20&seed=1&script=crowd.txt")
        tab.wait_until("the first frame", lambda: tab.evaluate(
            "typeof luckyStick !== 'undefined' && luckyStick.firstFrameMs"), 120, step=0.2)
        tab.evaluate(HOOKS)
        tab.pump(SETTLE_SECONDS + 0.5)
        tab.evaluate("window.benchOn = true")
        tab.pump(PLAY_SECONDS)
        frames = tab.evaluate("window.benchOn = false, window.benchFrames")
        if tab.problems or tab.evaluate("luckyStick.exitStatus") is not None:
            raise devtools.DevToolsError(f"the page stopped: {tab.problems or tab.console[-3:]}")
    finally:
        tab.close()
    work = [f[1] for f in frames]
    gaps = [b[0] - a[0] for a, b in zip(frames, frames[1:])]
    return {"frames": len(frames), "work": work, "gaps": gaps}


def summary(name, values):
    return (f"{name:<14} p50 {percentile(values, 0.5):6.1f} ms   p95 {percentile(values, 0.95):6.1f} ms   "
            f"max {max(values):6.1f} ms")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True, help="the web build's site folder (build-web/site)")
    parser.add_argument("--json", action="store_true", help="the figures as one JSON line as well")
    args = parser.parse_args()
    chromium = devtools.find_chromium()
    if not chromium:
        print("web-bench: chromium is not installed (apt-get install chromium)", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="lucky-bench-") as scratch:
        site = os.path.join(scratch, "site")
        os.mkdir(site)
        for name in os.listdir(args.site):
            os.symlink(os.path.join(os.path.abspath(args.site), name), os.path.join(site, name))
        with open(os.path.join(site, "crowd.txt"), "w") as f:
            f.write(crowd_script())
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        base = f"http://127.0.0.1:{server.server_address[1]}"
        figures = {}
        try:
            with devtools.Browser(chromium) as browser:
                for throttle in (4, 1):
                    run = one_run(browser, base, throttle)
                    label = f"CPU {throttle}x slower" if throttle > 1 else "CPU unthrottled"
                    print(f"level 20, {CROWD} zombies, {PLAY_SECONDS} s, {label}: {run['frames']} frames")
                    print("  " + summary("frame work", run["work"]))
                    print("  " + summary("frame to frame", run["gaps"]))
                    figures[throttle] = {k: {"p50": percentile(v, 0.5), "p95": percentile(v, 0.95), "max": max(v)}
                                         for k, v in run.items() if k != "frames"}
                    figures[throttle]["frames"] = run["frames"]
        finally:
            server.shutdown()
    if args.json:
        print(json.dumps(figures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
