"""The browser build in headless Chromium: the page loads and shows the menu, the touch set
drives, tilt reaches the game as the device's gravity, the profile survives a reload, and a
headless race in the page reports the same on two runs. Screenshots go to ARTEFACTS.

    python3 tests/web/BrowserTest.py SITE_DIR ARTEFACTS_DIR

Ends with the line 'N passed, N failed'; exits non-zero when a check failed."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import threading  # noqa: E402

from Browser import Browser  # noqa: E402
import serve  # noqa: E402

LOAD_SECONDS = 240
W, H = 1280, 720

results = []


def check(name, ok, detail=""):
    results.append((name, bool(ok)))
    print(f"{'ok  ' if ok else 'FAIL'} {name}{': ' + detail if detail else ''}", flush=True)
    return ok


def probe(b):
    return json.loads(b.eval("Module.ccall('paddock_web_probe', 'string', [], [])") or "{}")


def rect(b, name):
    return json.loads(b.eval(f"Module.ccall('paddock_web_rect', 'string', ['string'], ['{name}'])")
                      or "{}")


def tap(b, name, timeout=20):
    """Touches the middle of the object `name` once it is shown; False when it never is."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        r = rect(b, name)
        if r:
            x, y = r["x"] + r["width"] / 2, r["y"] + r["height"] / 2
            b.touch("touchStart", [(x, y, 1)])
            time.sleep(0.15)
            b.touch("touchEnd", [])
            time.sleep(0.3)
            return True
        time.sleep(0.2)
    return False


def type_text(b, text):
    for ch in text:
        code = f"Key{ch.upper()}" if ch.isalpha() else "Space"
        for kind in ("keyDown", "keyUp"):
            b.send("Input.dispatchKeyEvent", {"type": kind, "key": ch, "code": code})
    for kind in ("keyDown", "keyUp"):
        b.send("Input.dispatchKeyEvent", {"type": kind, "key": "Enter", "code": "Enter"})


def wait_scene(b, scene, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if probe(b).get("scene") == scene:
            return True
        time.sleep(0.5)
    return False


def race_under_touch(b, artefacts):
    """From the first menu to a quick race by touch, then the throttle button held."""
    steps = [tap(b, "PlayerName")]
    type_text(b, "Web Driver")
    steps += [tap(b, "Save"), tap(b, "ProfileNext"), tap(b, "QuickRace")]
    check("the menu's buttons answer touches", all(steps), f"taps {steps}")
    b.screenshot(os.path.join(artefacts, "menu-main.png"))
    if not check("a quick race starts", wait_scene(b, "speedway", 120), json.dumps(probe(b))):
        return
    # The name was typed on keys: a touch in the race brings the touch set back (tried again
    # while the race is still loading or fading in).
    deadline = time.time() + 120
    while time.time() < deadline and not rect(b, "Accelerate_UI"):
        b.touch("touchStart", [(W / 2, H / 3, 1)])
        time.sleep(0.2)
        b.touch("touchEnd", [])
        time.sleep(2)
    r = wait_rect(b, "Accelerate_UI", 30)
    if not check("the touch set's throttle is shown", bool(r)):
        return
    # The time trial's rolling start drives the car under the computer until the line: only
    # after that do the buttons decide anything.
    handed = wait_probe(b, lambda p: p.get("playerDriving"), 150)
    if not check("the car is handed to the player after the rolling start", handed,
                 json.dumps(probe(b))):
        return
    gas = centre(r)

    # From the speed the rolling start hands over: what the car gains with nothing pressed...
    rest = probe(b)
    idle = play(b, 3)
    # ...against what it gains under the throttle button in as much play.
    b.touch("touchStart", [(*gas, 1)])
    early = play(b, 3)
    moved, start, held = distance(idle, early), time.time(), early
    while time.time() - start < 60 and moved <= 20:
        time.sleep(0.5)
        held = probe(b)
        moved = distance(idle, held)
    b.screenshot(os.path.join(artefacts, "race.png"))
    check("the car moves under touch throttle and only under it",
          early.get("speed", 0) - idle.get("speed", 0) >=
          idle.get("speed", 0) - rest.get("speed", 0) + 10 and moved > 20 and
          idle.get("motorInput") == 0 and held.get("motorInput") == 1,
          f"released: {rest.get('speed')} to {idle.get('speed')} mph in 3 s of play (throttle "
          f"{idle.get('motorInput')}); held: to {early.get('speed')} mph in 3 s of play, "
          f"{moved:.1f} m (throttle {held.get('motorInput')})")

    # Two fingers: the throttle stays held while a turn button steers. Short turns, one each
    # way with a straight run between, keep the car on the track.
    turns = {}
    for button in ("TurnRight", "TurnLeft"):
        turn = centre(rect(b, button))
        turns[button] = turned(b, lambda: b.touch("touchStart", [(*gas, 1), (*turn, 2)]))
        b.touch("touchEnd", [])
        b.touch("touchStart", [(*gas, 1)])
        play(b, 0.6)
    b.touch("touchEnd", [])
    right, left = turns["TurnRight"], turns["TurnLeft"]
    check("throttle and a turn button held at once both act",
          right[0] > 2 and left[0] < -2 and right[1] == 1 and left[1] == 1 and
          right[2] > 0.5 and left[2] < -0.5,
          f"heading {right[0]:+.1f} and {left[0]:+.1f} deg, throttle {right[1]}/{left[1]}, "
          f"steer {right[2]}/{left[2]}")

    # Tilt: the stored type is taken when the hands come back to the screen after the keys.
    set_control_type(b, "Tilt")
    for kind in ("keyDown", "keyUp"):
        b.send("Input.dispatchKeyEvent", {"type": kind, "key": "a", "code": "KeyA"})
    time.sleep(0.5)
    b.touch("touchStart", [(W / 2, H / 3, 1)])
    time.sleep(0.2)
    b.touch("touchEnd", [])
    tilt_set = wait_probe(b, lambda p: p.get("steerType") == "tilt", 20)
    tilts = {}
    if tilt_set and wait_rect(b, "Accelerate_UI", 10):
        b.touch("touchStart", [(*centre(rect(b, "Accelerate_UI")), 1)])
        for gamma in (30, -30):
            tilts[gamma] = turned(b, lambda: tilt(b, gamma))
            tilt(b, 0)
            play(b, 0.6)
        b.touch("touchEnd", [])
    right, left = tilts.get(30, (0, 0, 0)), tilts.get(-30, (0, 0, 0))
    # Judged by the steering the tilt gives: the car may still be sliding from the turns above,
    # so its heading says little (it is printed all the same).
    check("tilting the device steers the car",
          tilt_set and right[2] > 0.3 and left[2] < -0.3,
          f"tilt set {tilt_set}; heading {right[0]:+.1f} and {left[0]:+.1f} deg, "
          f"steer {right[2]}/{left[2]}")
    set_control_type(b, "Touch")


def play(b, seconds):
    """Waits for `seconds` of game time; the probe at the end."""
    end = probe(b).get("time", 0) + seconds
    deadline = time.time() + 30 + 10 * seconds
    while time.time() < deadline:
        p = probe(b)
        if p.get("time", 0) >= end:
            return p
        time.sleep(0.05)
    return p


def tilt(b, gamma):
    b.send("DeviceOrientation.setDeviceOrientationOverride", {"alpha": 0, "beta": 0, "gamma": gamma})


def set_control_type(b, wanted):
    b.eval(f"Module.ccall('paddock_web_set_control_type', null, ['string'], ['{wanted}'])")


def centre(r):
    return (r["x"] + r["width"] / 2, r["y"] + r["height"] / 2) if r else (0, 0)


def distance(p, q):
    a, c = p.get("player"), q.get("player")
    return sum((x - y) ** 2 for x, y in zip(a, c)) ** 0.5 if a and c else 0.0


def wait_probe(b, ok, timeout, every=0.25):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if ok(probe(b)):
            return True
        time.sleep(every)
    return False


def wait_rect(b, name, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        r = rect(b, name)
        if r:
            return r
        time.sleep(0.25)
    return {}


def turned(b, act, seconds=0.6):
    """The heading change (degrees, + to the right) over `seconds` after `act`, with the
    throttle and steering the car got at the end. Kept short: long enough to turn, too short
    to spin the car or meet a wall."""
    first = probe(b)
    act()
    last = play(b, seconds)
    change = (last.get("heading", 0) - first.get("heading", 0) + 180) % 360 - 180
    return change, last.get("motorInput"), last.get("steerInput")


def main():
    site, artefacts = sys.argv[1], sys.argv[2]
    os.makedirs(artefacts, exist_ok=True)
    server = serve.start(site, 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    b = Browser(W, H)
    try:
        b.open_page()
        b.send("Emulation.setDeviceMetricsOverride",
               {"width": W, "height": H, "deviceScaleFactor": 1, "mobile": False})
        # A phone: touch points, so the touch set is the one that starts.
        b.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        b.send("DeviceOrientation.setDeviceOrientationOverride", {"alpha": 0, "beta": 0, "gamma": 0})
        start = time.time()
        b.navigate(base)
        running = b.wait_for("window.paddockState === 'running'", LOAD_SECONDS)
        check("the page loads and the game runs", running,
              f"{time.time() - start:.1f} s; state {b.eval('window.paddockState')}")
        if not running:
            print("\n".join(b.console[-40:]))
            return
        time.sleep(3)
        first = probe(b)
        check("the menu is shown", first.get("scene") == "Menu", json.dumps(first))
        check("the touch set starts on a touch device", first.get("touch") is True,
              json.dumps(first))
        b.screenshot(os.path.join(artefacts, "menu.png"))

        # Tilt: the device turned 30 degrees to the right reads as gravity along +x.
        b.send("DeviceOrientation.setDeviceOrientationOverride", {"alpha": 0, "beta": 0, "gamma": 30})
        time.sleep(1)
        tilt = probe(b).get("acceleration", [0, 0, 0])
        check("tilt reaches the game", abs(tilt[0] - 0.5) < 0.05 and abs(tilt[2] + 0.866) < 0.05,
              f"acceleration {tilt}")
        b.send("DeviceOrientation.setDeviceOrientationOverride", {"alpha": 0, "beta": 0, "gamma": 0})

        # Two fingers down at once are two pointers held at once.
        b.touch("touchStart", [(200, 600, 1), (1100, 600, 2)])
        time.sleep(0.5)
        held = probe(b).get("touches", 0)
        b.touch("touchEnd", [])
        check("two touches are held at once", held == 2, f"touches {held}")

        race_under_touch(b, artefacts)

        # The profile: the driver made through the menu and the control type chosen now are
        # there after a reload.
        wanted = "Tilt"
        syncs = b.eval("Module.paddockSyncs")
        b.eval(f"Module.ccall('paddock_web_set_control_type', null, ['string'], ['{wanted}'])")
        synced = b.wait_for(f"Module.paddockSyncs > {syncs}", 20)
        check("the profile is copied to IndexedDB after the frame's flush", synced)
        b.navigate(base)
        b.wait_for("window.paddockState === 'running'", LOAD_SECONDS)
        time.sleep(1)
        again = probe(b)
        check("the profile survives a reload",
              again.get("controlType") == wanted and again.get("playerName") == "Web Driver",
              f"read {again.get('controlType')!r} and {again.get('playerName')!r}")
        b.screenshot(os.path.join(artefacts, "menu-after-reload.png"))

        # Offline: once the service worker holds the files, the page loads without the server.
        cached = b.wait_for("navigator.serviceWorker.ready.then(() => caches.keys())"
                            ".then(ks => Promise.all(ks.map(k => caches.open(k)"
                            ".then(c => c.match('paddock.data')))))"
                            ".then(hits => hits.some(h => !!h))", 120)
        check("the service worker keeps the game's files", cached)
        b.send("Network.enable")
        b.send("Network.emulateNetworkConditions", {"offline": True, "latency": 0,
                                                    "downloadThroughput": -1,
                                                    "uploadThroughput": -1})
        b.navigate(base)
        offline = b.wait_for("window.paddockState === 'running'", LOAD_SECONDS)
        check("the game loads offline", offline, f"state {b.eval('window.paddockState')}")
        b.send("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                    "downloadThroughput": -1,
                                                    "uploadThroughput": -1})

        # Headless races in the page: the same seed gives the same report.
        reports = []
        for run in range(2):
            mark = len(b.console)
            b.navigate(base + "?headless-race=7&laps=2&opponents=5&no-sw")
            end = b.wait_console("paddock-report-end", 600, mark)
            begin = b.wait_console("paddock-report-begin", 1, mark)
            reports.append("\n".join(b.console[begin:end + 1]) if 0 <= begin < end else None)
        check("a headless race in the page reports", reports[0] is not None)
        check("the same seed gives the same report", reports[0] is not None and
              reports[0] == reports[1])
        if reports[0]:
            with open(os.path.join(artefacts, "race-report.txt"), "w") as f:
                f.write(reports[0])

        # A browser that keeps no storage for the page: a message, and the game runs on.
        blocked = b.send("Page.addScriptToEvaluateOnNewDocument", {
            "source": "Object.defineProperty(window, 'indexedDB', {value: undefined});"})
        b.navigate(base + "?no-sw")
        runs = b.wait_for("window.paddockState === 'running'", LOAD_SECONDS)
        time.sleep(1)
        notice = b.eval("document.getElementById('notice').style.display === 'block' ? "
                        "document.getElementById('notice').textContent : ''") if runs else ""
        problem = probe(b).get("savingProblem", "") if runs else ""
        check("blocked storage gives a message and the game runs", runs and
              "not saved" in notice and problem.startswith("Saving is off"),
              f"page: {notice!r}; game: {problem!r}")
        b.screenshot(os.path.join(artefacts, "storage-blocked.png"))
        b.send("Page.removeScriptToEvaluateOnNewDocument", {"identifier": blocked["identifier"]})
    finally:
        with open(os.path.join(artefacts, "console.txt"), "w") as f:
            f.write("\n".join(b.console))
        b.close()
        server.shutdown()


if __name__ == "__main__":
    try:
        main()
    finally:
        passed = sum(1 for _, ok in results if ok)
        failed = len(results) - passed
        print(f"{passed} passed, {failed} failed")
    sys.exit(0 if results and all(ok for _, ok in results) else 1)
