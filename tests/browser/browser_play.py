#!/usr/bin/python3
"""The browser build played by touch in a headless Chromium with a phone's
viewport: level 1 loads, the joystick runs the stick, the jump button jumps
while the stick runs, a tap on the lucky block completes the level, the next
level is kept across a page reload, and a headless page run writes the same
dump as the desktop game for the same script and seed.

Exit status 0 passed, 1 failed, 77 skipped (no chromium or no web build)."""

import argparse
import functools
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

SKIP = 77
VIEWPORT = {"width": 844, "height": 390, "deviceScaleFactor": 2, "mobile": True,
            "screenOrientation": {"type": "landscapePrimary", "angle": 90}}
GRID = 1.6  # world units per block
LUCKY_LEVEL_1 = (4 * GRID, 1 * GRID)
LOAD_TIMEOUT = 60  # seconds; SwiftShader on a busy two-core machine is slow

# A snapshot every 0.2 s of the run's real time, for a minute.
WATCH_SCRIPT = "".join(f"t={i / 5:.1f} dump\n" for i in range(300))

# Played the same way on the desktop and in the page: walk to the lucky
# block, break it, pick up what falls out, wait for the level's end.
REPLAY_SCRIPT = """\
t=0.3 dump
t=0.7 joy 1 0
t=1.5 dump
t=2.2 joy 0 0
t=2.5 tapworld 6.4 1.6
t=2.6 dump
t=3.2 joy 1 0
t=4.5 joy 0 0
t=4.6 dump
t=7.0 dump
"""


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


def serve(directory):
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def snapshots(lines):
    """The console's dump lines grouped into snapshots (each ends with its state line)."""
    out, current = [], []
    for line in lines:
        if not line.startswith("{"):
            continue
        try:
            record = json.loads(line)
        except ValueError:
            continue
        current.append(record)
        if "state" in record:
            out.append(current)
            current = []
    return out


def state_of(snapshot):
    return snapshot[-1]["state"]


def named(snapshot, name):
    return next((r for r in snapshot if r.get("name") == name), None)


class Page:
    """One tab on one address of the game, with its console read as dumps."""

    def __init__(self, browser, url):
        self.tab = browser.new_tab()
        self.tab.send("Runtime.enable")
        self.tab.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.tab.send("Emulation.setDeviceMetricsOverride", **VIEWPORT)
        self.tab.send("Page.enable")
        self.navigate(url)

    def navigate(self, url):
        self.tab.console.clear()
        self.tab.send("Page.navigate", url=url)

    def close(self):
        self.tab.close()

    def page_value(self, expression):
        return self.tab.evaluate(f"typeof luckyStick === 'undefined' ? null : ({expression})")

    def wait_first_frame(self):
        return self.tab.wait_until("the first frame", lambda: self.page_value("luckyStick.firstFrameMs"),
                                   LOAD_TIMEOUT, step=0.1)

    def latest(self):
        all_snapshots = snapshots(self.tab.console)
        return all_snapshots[-1] if all_snapshots else None

    def wait_snapshot(self, what, predicate, timeout):
        def found():
            self.check_page()
            snap = self.latest()
            return snap if snap and predicate(snap) else None
        return self.tab.wait_until(what, found, timeout, step=0.1)

    def check_page(self):
        check(not self.tab.problems, f"the page threw: {self.tab.problems}")
        status = self.page_value("luckyStick.exitStatus")
        check(status is None, f"the game ended early with status {status}: {self.tab.console[-5:]}")

    def ui_center(self, name, across=0.5):
        rect = self.tab.evaluate(f"Module.luckyPage.uiRect({json.dumps(name)})")
        check(rect is not None, f"no live UI object '{name}' on the page")
        x, y, w, h = rect
        return x + across * w, y + h / 2

    def world_point(self, x, y):
        at = self.tab.evaluate(f"Module.luckyPage.worldToPage({x}, {y})")
        check(at is not None, "no world on the page")
        return tuple(at)

    def tap(self, x, y, finger=9):
        self.tab.touch("touchStart", [(finger, x, y)])
        self.tab.pump(0.1)
        self.tab.touch("touchEnd", [])


def play_level_one_by_touch(browser, base):
    page = Page(browser, f"{base}/index.html?level=1&dump=console&script=watch.txt")
    try:
        load_ms = page.wait_first_frame()
        first = page.wait_snapshot("level 1 built", lambda s: state_of(s)["luckyCountLevel"] > 0, 30)
        state = state_of(first)
        check(state["scene"] == "Staza1" and state["levelText"] == "LEVEL 1", f"not level 1: {state}")
        lucky = [r for r in first if r.get("lucky") == 1]
        check(len(lucky) == 1, "level 1 shows no lucky block 1")
        check((round(lucky[0]["x"], 2), round(lucky[0]["y"], 2)) == LUCKY_LEVEL_1, f"lucky block at {lucky[0]}")
        start_x = named(first, "stick")["x"]

        # A finger held on the joystick's right half runs the stick right.
        joy = page.ui_center("joystick", across=0.85)
        page.tab.touch("touchStart", [(1, *joy)])
        ran = page.wait_snapshot("the stick running right",
                                 lambda s: named(s, "stick")["x"] > start_x + 1.0, 10)
        ground_y = named(ran, "stick")["y"]

        # A second finger on the jump button jumps, the first still running.
        jump = page.ui_center("jumpButton")
        page.tab.touch("touchStart", [(1, *joy), (2, *jump)])
        page.wait_snapshot("a jump", lambda s: named(s, "stick")["y"] > ground_y + 0.5, 5)
        page.tab.touch("touchMove", [(1, *joy)])  # the jump finger lifts
        page.wait_snapshot("the stick near the lucky block",
                           lambda s: named(s, "stick")["x"] > LUCKY_LEVEL_1[0] - 3, 15)
        page.tab.touch("touchEnd", [])
        page.tab.pump(0.8)  # the stick comes to rest

        # A tap on the lucky block breaks it; the level completes.
        page.tap(*page.world_point(*LUCKY_LEVEL_1))
        page.wait_snapshot("the lucky block to break",
                           lambda s: not any(r.get("lucky") == 1 for r in s), 5)
        page.wait_snapshot("level 1 complete", lambda s: state_of(s)["levelFinished"], 15)
        page.tab.pump(0.3)
        saves = page.page_value("luckyStick.savesDone")
        page.tap(*page.ui_center("nextButton"))
        page.wait_snapshot("level 2", lambda s: state_of(s)["levelText"] == "LEVEL 2", 15)
        # Storing the new level number copied the store to the browser's storage.
        page.tab.wait_until("the store saved in the browser", lambda: page.page_value(
            f"luckyStick.savesDone > {saves} && luckyStick.savesPending === 0"), 10)

        # The reloaded page plays the stored level: the store came back from the browser's storage.
        page.navigate(f"{base}/index.html?scene=Staza1&dump=console&script=watch.txt")
        page.wait_first_frame()
        again = page.wait_snapshot("the reloaded level", lambda s: state_of(s)["luckyCountLevel"] > 0, 30)
        check(state_of(again)["globalLevel"] == 2 and state_of(again)["levelText"] == "LEVEL 2",
              f"the reload lost the store: {state_of(again)}")
        return load_ms
    finally:
        page.close()


def desktop_dump(binary, script, store_dir):
    run = subprocess.run([binary, "--headless", "--level", "1", "--seed", "7", "--store",
                          os.path.join(store_dir, "store.sqlite"), "--script", script, "--dump", "-"],
                         capture_output=True, text=True, timeout=60)
    check(run.returncode == 0, f"the desktop run failed: {run.stderr}")
    return run.stdout.splitlines()


def differences(desktop, browser):
    """Where two dumps differ: numbers by how much, anything else as such."""
    out = []
    if len(desktop) != len(browser):
        out.append(f"{len(desktop)} lines on the desktop, {len(browser)} in the browser")
    for n, (a, b) in enumerate(zip(desktop, browser), 1):
        if a != b:
            out.append(f"line {n}: desktop {a} / browser {b}")
    return out


def same_dump_as_desktop(browser, base, binary, script, scratch):
    expected = desktop_dump(binary, script, scratch)
    page = Page(browser, f"{base}/index.html?headless&level=1&seed=7&store=/tmp/replay.sqlite"
                         "&script=replay.txt&dump=console")
    try:
        page.tab.wait_until("the headless run to end",
                            lambda: page.page_value("luckyStick.exitStatus") is not None, LOAD_TIMEOUT)
        page.tab.pump(0.2)
        status = page.page_value("luckyStick.exitStatus")
        check(status == 0, f"the headless page run ended with status {status}: {page.tab.console[-5:]}")
        got = [line for line in page.tab.console if line.startswith("{")]
        diff = differences(expected, got)
        check(not diff, "the browser's dump differs from the desktop's (is build-web current? scripts/web "
              "rebuilds it):\n  " + "\n  ".join(diff[:10]))
        return len(expected)
    finally:
        page.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, help="the web build's site folder (build-web/site)")
    parser.add_argument("--binary", required=True, help="the desktop game, for the dump comparison")
    parser.add_argument("--sanitized", default="0", help="1 in a sanitizer build, which leaves this to the plain one")
    args = parser.parse_args()

    if args.sanitized == "1":
        print("SKIPPED: a sanitizer build; the plain build's run plays the browser build")
        return SKIP
    chromium = devtools.find_chromium()
    if not chromium:
        print("SKIPPED: chromium is not installed (apt-get install chromium)")
        return SKIP
    if not os.path.exists(os.path.join(args.site, "luckystick.wasm")):
        print(f"SKIPPED: no web build in {args.site} (build it with scripts/web)")
        return SKIP

    with tempfile.TemporaryDirectory(prefix="lucky-web-") as scratch:
        site = os.path.join(scratch, "site")
        os.mkdir(site)
        for name in os.listdir(args.site):
            os.symlink(os.path.join(os.path.abspath(args.site), name), os.path.join(site, name))
        for name, text in (("watch.txt", WATCH_SCRIPT), ("replay.txt", REPLAY_SCRIPT)):
            with open(os.path.join(site, name), "w") as f:
                f.write(text)
        server = serve(site)
        base = f"http://127.0.0.1:{server.server_address[1]}"
        started = time.monotonic()
        try:
            with devtools.Browser(chromium) as browser:
                load_ms = play_level_one_by_touch(browser, base)
                lines = same_dump_as_desktop(browser, base, args.binary, os.path.join(site, "replay.txt"), scratch)
        except (Failure, devtools.DevToolsError) as problem:
            print(f"FAILED: {problem}")
            return 1
        finally:
            server.shutdown()
        print(f"passed in {time.monotonic() - started:.1f} s: first frame {load_ms:.0f} ms after navigation; "
              f"{lines} dump lines equal to the desktop's")
    return 0


if __name__ == "__main__":
    sys.exit(main())
