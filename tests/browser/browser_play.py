#!/usr/bin/python3
"""The browser build played by touch in a headless Chromium with a phone's
viewport: level 1 loads, the joystick runs the stick, the jump button jumps
while the stick runs, a tap on the lucky block completes the level, the next
level is kept across a page reload, and a headless page run writes the same
dump as the desktop game for the same script and seed. Also as a phone is
used: signs written through the page's text field (the phone's keyboard)
and closed by OK, Cancel or Enter; the touch layout editor dragged by a
finger and kept; play standing still while the page asks to turn the phone;
a level built in the editor, proved, saved, exported (a download, and the level
in the address) and won by touch alone; and a level packed into the page address plays.

Exit status 0 passed, 1 failed, 77 skipped (no chromium, python3-websocket or web build)."""

import argparse
import functools
import http.server
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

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
# The same with three signs in the bag (item 24) from the start.
SIGNS_SCRIPT = "t=0.0 give 24 3\n" + WATCH_SCRIPT
PORTRAIT = {**VIEWPORT, "width": 390, "height": 844, "screenOrientation": {"type": "portraitPrimary", "angle": 0}}

# Played the same way on the desktop and in the page. On level 1: walk to
# the lucky block, break it, pick up what falls out, wait for the level's
# end. Elsewhere: run, climb, turn, break what is in reach.
REPLAY_SCRIPT = """\
t=0.3 dump
t=0.7 joy 1 0
t=1.5 dump
t=2.2 joy 0 0
t=2.5 tapworld 6.4 1.6
t=2.6 dump
t=3.2 joy 1 0
t=4.5 joy 0 1
t=4.6 dump
t=5.0 joy -1 0
t=5.5 tapworld 8.0 1.6
t=5.6 tapworld 9.6 3.2
t=6.0 joy 0 0
t=7.0 dump
"""
REPLAYED = [(1, 7), (8, 108), (20, 120), (30, 130)]  # (level, seed)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def png_3x2():
    """A 3 x 2 picture whose first pixel is opaque red."""
    rows = b"".join(b"\x00" + b"\xff\x00\x00\xff" * 3 for _ in range(2))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", 3, 2, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


class Handler(http.server.SimpleHTTPRequestHandler):
    """The game's files, and the answers the web client's checks ask for."""

    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def answer(self, body, status=200, length=True, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/text":
            return self.answer(b"hello")
        if path == "/picture.png":
            return self.answer(png_3x2(), headers=[("Content-Type", "image/png")])
        if path == "/big":
            return self.answer(b"x" * 2000)
        if path == "/big-stream":
            return self.answer(b"x" * 2000, length=False)  # the body ends when the connection does
        if path == "/slow":
            time.sleep(3)
            return self.answer(b"late")
        if path == "/echo-header":
            return self.answer(self.headers.get("X-Lucky", "").encode())
        if path == "/redirect":
            return self.answer(b"", status=302, headers=[("Location", "/text")])
        return super().do_GET()


def serve(directory):
    handler = functools.partial(Handler, directory=directory)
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
        """The first snapshot from now on for which predicate holds."""
        seen = len(snapshots(self.tab.console))

        def found():
            nonlocal seen
            self.check_page()
            fresh = snapshots(self.tab.console)[seen:]
            seen += len(fresh)
            return next((snap for snap in fresh if predicate(snap)), None)
        return self.tab.wait_until(what, found, timeout, step=0.1)

    def stick(self):
        snap = self.wait_snapshot("a snapshot", lambda s: True, 5)
        check(named(snap, "stick") is not None, f"the stick is gone: {state_of(snap)}")
        return named(snap, "stick")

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


def settled(page):
    """The stick once it stands still (two snapshots in a row at the same place)."""
    last = None
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        stick = page.stick()
        at = (round(stick["x"], 2), round(stick["y"], 2))
        if at == last:
            return stick
        last = at
    raise Failure("the stick never came to rest")


REACH = 3.5  # world units: well within the game's own reach for a tap


def walk_near(page, target):
    """Runs the stick by joystick until it stands within reach of `target`."""
    def near(stick):
        return math.dist((stick["x"], stick["y"]), target) < REACH
    for _ in range(4):
        stick = settled(page)
        if near(stick):
            return
        side = 0.85 if stick["x"] < target[0] else 0.15
        page.tab.touch("touchStart", [(1, *page.ui_center("joystick", across=side))])
        page.wait_snapshot("the stick within reach of the lucky block", lambda s: near(named(s, "stick")), 10)
        page.tab.touch("touchEnd", [])
    raise Failure(f"the stick does not stay within reach of {target}")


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

        # A finger held on the joystick's right half runs the stick right, and
        # a second finger on the jump button jumps while the first still runs
        # (pressed early, on open ground; a press that comes while the stick
        # is off the ground is pressed again).
        right = page.ui_center("joystick", across=0.85)
        jump = page.ui_center("jumpButton")
        ground_y = named(first, "stick")["y"]
        page.tab.touch("touchStart", [(1, *right)])
        page.tab.pump(0.25)
        for press in range(3):
            page.tab.touch("touchStart", [(1, *right), (2, *jump)])
            try:
                page.wait_snapshot("a jump", lambda s: named(s, "stick")["y"] > ground_y + 0.8, 1.5)
                break
            except devtools.DevToolsError:
                page.tab.touch("touchMove", [(1, *right)])  # the jump finger lifts
                check(press < 2, "three presses on the jump button and no jump")
        page.tab.touch("touchMove", [(1, *right)])
        page.wait_snapshot("the stick running right", lambda s: named(s, "stick")["x"] > start_x + 2.0, 5)
        page.tab.touch("touchEnd", [])
        sound = page.tab.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : null")
        check(sound == "running", f"no sound after the first touch (audio context: {sound})")

        # Back within reach of the lucky block, standing, and a tap on it breaks it.
        walk_near(page, LUCKY_LEVEL_1)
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


def ui_record(snapshot, name):
    return next((r for r in snapshot if r.get("ui") == name), None)


def box_shown(snapshot):
    return ui_record(snapshot, "signBox")["active"]


def sign_texts(snapshot):
    return sorted(r.get("text", "") for r in snapshot if r.get("name") == "sign(Clone)")


def write_signs_and_turn_the_phone(browser, base):
    """Three signs by touch, their text typed into the page's field as the
    phone's keyboard would (Input.insertText), closed by OK, Cancel and
    Enter; then the phone held upright stops play until it is turned back."""
    # A store of its own, not kept by the page: the bag holds the signs alone, in the selected slot.
    page = Page(browser, f"{base}/index.html?level=1&store=/tmp/signs.sqlite&dump=console&script=signs.txt")
    try:
        page.wait_first_frame()
        page.wait_snapshot("level 1 built", lambda s: state_of(s)["luckyCountLevel"] > 0, 30)
        settled(page)
        closes = [("HELLO", lambda: page.tap(*page.ui_center("signOk"))),
                  ("BYE", lambda: page.tap(*page.ui_center("signCancel"))),
                  ("ENTER", lambda: [page.tab.send("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter",
                                                   windowsVirtualKeyCode=13) for kind in ("keyDown", "keyUp")])]
        written = []
        for (words, close), x in zip(closes, (GRID, -GRID, 2 * GRID)):
            page.tap(*page.world_point(x, GRID))
            page.wait_snapshot(f"the box for the sign '{words}'", box_shown, 5)
            focused = page.tab.evaluate("document.activeElement && document.activeElement.id")
            check(focused == "luckyKeyboard", f"the page's text field has no focus ({focused})")
            page.tab.send("Input.insertText", text=words)
            page.wait_snapshot(f"'{words}' in the box",
                               lambda s: ui_record(s, "signPanel").get("text") == words + "_", 5)
            close()
            written.append(words)
            done = page.wait_snapshot(f"the sign '{words}'",
                                      lambda s: not box_shown(s) and len(sign_texts(s)) == len(written), 5)
            check(sign_texts(done) == sorted(written), f"the signs read {sign_texts(done)}, not {written}")
        check(page.tab.evaluate("document.getElementById('luckyKeyboard').style.display") == "none",
              "the page's text field stays after the box closed")

        # Upright: the page asks to turn the phone, time stands still and the
        # joystick does nothing; turned back, play goes on.
        before = page.wait_snapshot("a snapshot", lambda s: True, 5)
        turned = time.monotonic()
        page.tab.send("Emulation.setDeviceMetricsOverride", **PORTRAIT)
        page.tab.pump(0.3)
        count = len(snapshots(page.tab.console))
        page.tab.touch("touchStart", [(1, 60, 780)])  # where the joystick was
        page.tab.pump(1.5)
        page.tab.touch("touchEnd", [])
        check(len(snapshots(page.tab.console)) <= count + 1, "play went on behind the turn cover")
        page.tab.send("Emulation.setDeviceMetricsOverride", **VIEWPORT)
        after = page.wait_snapshot("play again", lambda s: True, 5)
        covered = time.monotonic() - turned
        played = state_of(after)["scoreTimer"] - state_of(before)["scoreTimer"]
        check(played < covered - 1.2, f"{played:.2f} s of play passed in {covered:.2f} s behind the turn cover")
        check(abs(named(after, "stick")["x"] - named(before, "stick")["x"]) < 0.01, "the stick moved behind the cover")
        page.wait_snapshot("time going on", lambda s: state_of(s)["scoreTimer"] > state_of(after)["scoreTimer"], 5)
    finally:
        page.close()


def drag_the_layout_by_finger(browser, base):
    """The touch layout editor in the menu's settings: the jump button moved
    by a finger drag, kept in the store across a reload."""
    page = Page(browser, f"{base}/index.html?dump=console&script=watch.txt")
    try:
        page.wait_first_frame()
        page.wait_snapshot("the menu", lambda s: state_of(s)["scene"] == "Menu", 30)

        def open_editor():
            page.tap(*page.ui_center("settingsButton"))
            page.wait_snapshot("the settings", lambda s: ui_record(s, "layoutButton")["active"], 5)
            page.tap(*page.ui_center("layoutButton"))
            return page.wait_snapshot("the layout editor", lambda s: ui_record(s, "layoutEditor")["active"], 5)

        before = ui_record(open_editor(), "layoutJump")["rect"]
        x, y = page.ui_center("layoutJump")
        page.tab.touch("touchStart", [(1, x, y)])
        for step in range(1, 6):
            page.tab.pump(0.05)
            page.tab.touch("touchMove", [(1, x, y - 12 * step)])
        page.tab.pump(0.1)
        page.tab.touch("touchEnd", [])
        moved = page.wait_snapshot("the jump button moved up",
                                   lambda s: ui_record(s, "layoutJump")["rect"][1] < before[1] - 40, 5)
        rect = ui_record(moved, "layoutJump")["rect"]
        page.tab.wait_until("the store saved in the browser", lambda: page.page_value(
            "luckyStick.savesDone > 0 && luckyStick.savesPending === 0"), 10)
        page.navigate(f"{base}/index.html?dump=console&script=watch.txt")
        page.wait_first_frame()
        page.wait_snapshot("the menu again", lambda s: state_of(s)["scene"] == "Menu", 30)
        kept = ui_record(open_editor(), "layoutJump")["rect"]
        check(all(abs(a - b) < 2 for a, b in zip(kept, rect)), f"the moved jump button came back at {kept}, not {rect}")
    finally:
        page.close()


def await_value(tab, expression):
    result = tab.send("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
    check("exceptionDetails" not in result, f"{expression}: {result.get('exceptionDetails')}")
    return result.get("result", {}).get("value")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG picture")
    return struct.unpack(">II", head[16:24])


def installable_and_offline(browser, site):
    """The page as an app: its manifest parses and names icons that exist at
    their sizes; a visit after the first starts with no network (DevTools'
    offline emulation, and the server gone too) and plays level 1; a new
    build's service worker replaces the old cache. On an origin of its own,
    so the other rows' pages never see the service worker."""
    server = serve(site)
    base = f"http://127.0.0.1:{server.server_address[1]}"
    address = f"{base}/index.html?level=1&dump=console&script=watch.txt"
    page = Page(browser, address)
    try:
        page.wait_first_frame()
        page.wait_snapshot("level 1 built", lambda s: state_of(s)["luckyCountLevel"] > 0, 30)
        manifest = page.tab.send("Page.getAppManifest")
        check(not manifest.get("errors"), f"the manifest does not parse: {manifest.get('errors')}")
        data = json.loads(manifest["data"])
        check(data.get("display") in ("fullscreen", "standalone") and data.get("orientation") == "landscape"
              and data.get("theme_color") and data.get("name") == "Lucky Stick", f"the manifest says {data}")
        sides = set()
        for icon in data["icons"]:
            width, height = png_size(os.path.join(site, icon["src"]))
            check(icon["sizes"] == f"{width}x{height}", f"{icon['src']} is {width}x{height}, not {icon['sizes']}")
            sides.add(width)
        check({192, 512} <= sides, f"icons of {sorted(sides)} px, not 192 and 512")
        check(os.path.getsize(os.path.join(site, "favicon.ico")) > 0, "no favicon")

        page.tab.wait_until("the service worker", lambda: page.tab.evaluate(
            "!!navigator.serviceWorker && !!navigator.serviceWorker.controller"), 20)
        with open(os.path.join(site, "sw.js")) as f:
            cache = f.read().split("const CACHE = '")[1].split("'")[0]
        check(await_value(page.tab, "caches.keys()") == [cache], "the site's files are not in a cache of this build")

        # A new build on the same address: its worker takes over on the next
        # visit, and the old cache goes.
        worker_file = os.path.join(site, "sw.js")
        with open(worker_file) as f:
            worker = f.read().replace(cache, cache + "-next")
        os.unlink(worker_file)  # a link into the build: the copy stands for a newer build
        with open(worker_file, "w") as f:
            f.write(worker)
        page.navigate(address)
        page.wait_first_frame()
        page.tab.wait_until("the new build's cache alone", lambda: await_value(page.tab, "caches.keys()") == [
            cache + "-next"], 20)

        # The page's own script (a test's, not the game's) once through the worker, as a second visit's would.
        check(await_value(page.tab, "fetch('watch.txt', {cache: 'no-store'}).then(r => r.ok)"), "no script")

        page.tab.send("Network.enable")
        page.tab.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                      uploadThroughput=-1)
        server.shutdown()
        server.server_close()
        page.navigate(address)
        page.wait_first_frame()
        offline = page.wait_snapshot("level 1 offline", lambda s: state_of(s)["luckyCountLevel"] > 0, 30)
        check(state_of(offline)["levelText"] == "LEVEL 1", f"offline, not level 1: {state_of(offline)}")
    finally:
        page.close()
        server.shutdown()
        server.server_close()


def ui_text(snapshot, name):
    line = next((r for r in snapshot if r.get("ui") == name), None)
    return line.get("text", "") if line else ""


def build_a_level_by_touch(browser, base):
    """Create in the menu, two lucky blocks, Prove, Save, Test: won by taps, and back in the editor."""
    page = Page(browser, f"{base}/index.html?dump=console&script=watch.txt")
    try:
        page.wait_first_frame()
        page.wait_snapshot("the menu", lambda s: state_of(s)["scene"] == "Menu", 30)
        page.tap(*page.ui_center("createButton"))
        page.wait_snapshot("the editor", lambda s: state_of(s)["scene"] == "Editor", 15)
        page.tap(*page.ui_center("paletteLuckyBlock"))
        page.tab.pump(0.3)
        for column in (2, -2):  # each opens its outcome picker; OK closes it
            page.tap(*page.world_point(column * GRID, GRID))
            page.tab.pump(0.3)
            page.tap(*page.ui_center("outcomeClose"))
            page.tab.pump(0.3)
        page.tap(*page.ui_center("proveButton"))
        page.wait_snapshot("the level proven", lambda s: ui_text(s, "progressText").startswith("Proven"), 60)
        page.tap(*page.ui_center("saveButton"))
        page.wait_snapshot("the level saved", lambda s: ui_text(s, "editorStatus").startswith("Saved"), 10)
        # Export downloads the file and puts the level into the page's address.
        page.tap(*page.ui_center("exportButton"))
        page.wait_snapshot("the level exported", lambda s: ui_text(s, "editorStatus").startswith("Downloaded"), 10)
        address = page.tab.evaluate("location.search")
        check(address.startswith("?levelData="), f"the address holds no level: {address}")
        page.tap(*page.ui_center("testButton"))
        page.wait_snapshot("the level under test",
                           lambda s: state_of(s)["scene"] == "Staza1" and state_of(s)["luckyCountLevel"] == 2, 15)
        page.tab.pump(1.0)  # the stick lands
        for column in (2, -2):
            page.tap(*page.world_point(column * GRID, GRID))
            page.tab.pump(0.5)
        page.wait_snapshot("the level won", lambda s: state_of(s)["levelFinished"], 20)
        page.tab.pump(0.3)
        page.tap(*page.ui_center("nextButton"))
        page.wait_snapshot("back in the editor", lambda s: state_of(s)["scene"] == "Editor", 15)
    finally:
        page.close()


def a_level_from_a_link(browser, base, binary, scratch):
    """A level packed into the page address (levelData=) plays in the page."""
    level_file = os.path.join(scratch, "linked.json")
    subprocess.run([binary, "--export-level", "9", level_file], check=True, timeout=30)
    link = subprocess.run([binary, "--level-link", level_file], check=True, capture_output=True, text=True,
                          timeout=30).stdout.strip()
    page = Page(browser, f"{base}/index.html?{link}&dump=console&script=watch.txt")
    try:
        page.wait_first_frame()
        snap = page.wait_snapshot("the level of the link", lambda s: state_of(s)["luckyCountLevel"] > 0, 30)
        state = state_of(snap)
        check(state["scene"] == "Staza1" and state["levelText"] == "LEVEL 9" and state["luckyCountLevel"] == 3,
              f"not the linked level: {state}")
    finally:
        page.close()


def desktop_dump(binary, level, seed, script, store_dir):
    store = os.path.join(store_dir, f"store-{level}.sqlite")
    run = subprocess.run([binary, "--headless", "--level", str(level), "--seed", str(seed), "--store", store,
                          "--script", script, "--dump", "-"], capture_output=True, text=True, timeout=60)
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


def same_dump_as_desktop(browser, base, binary, level, seed, script, scratch):
    expected = desktop_dump(binary, level, seed, script, scratch)
    page = Page(browser, f"{base}/index.html?headless&level={level}&seed={seed}&store=/tmp/replay.sqlite"
                         "&script=replay.txt&dump=console")
    try:
        page.tab.wait_until("the headless run to end",
                            lambda: page.page_value("luckyStick.exitStatus") is not None, LOAD_TIMEOUT)
        page.tab.pump(0.2)
        status = page.page_value("luckyStick.exitStatus")
        check(status == 0, f"the headless page run ended with status {status}: {page.tab.console[-5:]}")
        got = [line for line in page.tab.console if line.startswith("{")]
        diff = differences(expected, got)
        check(not diff, f"on level {level} the browser's dump differs from the desktop's (is build-web "
              "current? scripts/web rebuilds it):\n  " + "\n  ".join(diff[:10]))
        return len(expected)
    finally:
        page.close()


def web_client_rules(browser, base):
    """The browser's web client against the desktop client's rules (tests/browser/WebClientPage.cpp)."""
    tab = browser.new_tab()
    try:
        tab.send("Runtime.enable")
        tab.send("Page.navigate", url=f"{base}/checks/webclient.html")
        done = tab.wait_until("the web client checks", lambda: any(
            line.startswith("webclient DONE") for line in tab.console), 30)
        check(done and not tab.problems, f"the checks page threw: {tab.problems}")
        results = [line for line in tab.console if line.startswith("webclient ")]
        failed = [line for line in results if line.startswith("webclient FAIL")]
        check(not failed and "webclient DONE 0" in results, "web client in the browser:\n  " + "\n  ".join(failed))
        return sum(line.startswith("webclient PASS") for line in results)
    finally:
        tab.close()


GAME_FOLDERS = ("platform", "app", "world", "hazards", "player", "inventory", "nature", "menu", "ads")


CHECK_PAGE_FILES = ("tests/browser/WebClientPage.cpp", "tests/browser/webclient.html")


def newest_source(source_dir):
    paths = [os.path.join(source_dir, f) for f in CHECK_PAGE_FILES]
    for folder in GAME_FOLDERS:
        for parent, _, files in os.walk(os.path.join(source_dir, folder)):
            paths += [os.path.join(parent, name) for name in files]
    return max(os.path.getmtime(p) for p in paths if os.path.exists(p))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, help="the web build's site folder (build-web/site)")
    parser.add_argument("--checks", help="its web client checks (default: build-web/checks beside the site)")
    parser.add_argument("--binary", required=True, help="the desktop game, for the dump comparison")
    parser.add_argument("--sanitized", default="0", help="1 in a sanitizer build, which leaves this to the plain one")
    parser.add_argument("--source-dir", help="the game's sources: a web build older than them is not played")
    parser.add_argument("--only", help="run only these rows, comma-separated (while working on one): "
                        "level, signs, layout, offline, editor, link, replay, webclient")
    args = parser.parse_args()

    if args.sanitized == "1":
        print("SKIPPED: a sanitizer build; the plain build's run plays the browser build")
        return SKIP
    chromium = devtools.find_chromium()
    if not chromium:
        print("SKIPPED: chromium is not installed (apt-get install chromium; scripts/test does beside a web build)")
        return SKIP
    if devtools.websocket is None:
        print("SKIPPED: python3-websocket is not installed (apt-get install python3-websocket; scripts/test does"
              " beside a web build)")
        return SKIP
    wasm = os.path.join(args.site, "luckystick.wasm")
    if not os.path.exists(wasm):
        print(f"SKIPPED: no web build in {args.site} (build it with scripts/web)")
        return SKIP
    built = os.path.join(args.site, ".built")  # touched by every build of the site
    if args.source_dir and os.path.getmtime(built if os.path.exists(built) else wasm) < newest_source(args.source_dir):
        print(f"SKIPPED: the web build in {args.site} is older than the sources (scripts/web rebuilds it)")
        return SKIP

    with tempfile.TemporaryDirectory(prefix="lucky-web-") as scratch:
        site = os.path.join(scratch, "site")
        os.mkdir(site)
        for name in os.listdir(args.site):
            os.symlink(os.path.join(os.path.abspath(args.site), name), os.path.join(site, name))
        checks = args.checks or os.path.join(os.path.dirname(os.path.abspath(args.site)), "checks")
        os.symlink(checks, os.path.join(site, "checks"))
        for name, text in (("watch.txt", WATCH_SCRIPT), ("replay.txt", REPLAY_SCRIPT), ("signs.txt", SIGNS_SCRIPT)):
            with open(os.path.join(site, name), "w") as f:
                f.write(text)
        server = serve(site)
        base = f"http://127.0.0.1:{server.server_address[1]}"
        started = time.monotonic()
        try:
            with devtools.Browser(chromium) as browser:
                wanted = set(args.only.split(",")) if args.only else None
                row = lambda name: wanted is None or name in wanted  # noqa: E731
                load_ms = play_level_one_by_touch(browser, base) if row("level") else 0
                if row("signs"):
                    write_signs_and_turn_the_phone(browser, base)
                if row("layout"):
                    drag_the_layout_by_finger(browser, base)
                if row("offline"):
                    installable_and_offline(browser, site)
                if row("editor"):
                    build_a_level_by_touch(browser, base)
                if row("link"):
                    a_level_from_a_link(browser, base, args.binary, scratch)
                lines = sum(same_dump_as_desktop(browser, base, args.binary, level, seed,
                                                 os.path.join(site, "replay.txt"), scratch)
                            for level, seed in REPLAYED) if row("replay") else 0
                rules = web_client_rules(browser, base) if row("webclient") else 0
        except (Failure, devtools.DevToolsError) as problem:
            print(f"FAILED: {problem}")
            return 1
        finally:
            server.shutdown()
        print(f"passed in {time.monotonic() - started:.1f} s: first frame {load_ms:.0f} ms after navigation; "
              f"{lines} dump lines of {len(REPLAYED)} levels equal to the desktop's; {rules} web client rules kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
