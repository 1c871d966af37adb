"""Load time and frame rate of the browser build in headless Chromium (software WebGL), and
the time of a headless race inside the page. Prints figures; asserts nothing.

    python3 tests/web/WebBench.py SITE_DIR [SECONDS]"""
import json
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from Browser import Browser  # noqa: E402
import serve  # noqa: E402


def frames(b):
    return json.loads(b.eval("Module.ccall('paddock_web_probe', 'string', [], [])"))["frames"]


def main():
    site = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    server = serve.start(site, 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html?no-sw"
    b = Browser(1280, 720)
    try:
        b.open_page()
        start = time.time()
        b.navigate(base)
        if not b.wait_for("window.paddockState === 'running'", 300):
            print("bench: the game did not start")
            return 1
        load = time.time() - start
        size = sum(os.path.getsize(os.path.join(site, f)) for f in
                   ("paddock.js", "paddock.wasm", "paddock.data"))
        print(f"load time (page opened to first frame drawn): {load:.2f} s "
              f"for {size / 1e6:.1f} MB")
        time.sleep(2)
        f0, t0 = frames(b), time.time()
        time.sleep(seconds)
        f1, t1 = frames(b), time.time()
        print(f"frame rate on the menu at 1280x720: {(f1 - f0) / (t1 - t0):.1f} frames/s "
              f"over {t1 - t0:.1f} s")
        mark = len(b.console)
        start = time.time()
        b.navigate(base + "&headless-race=7&laps=2&opponents=5")
        end = b.wait_console("paddock-report-end", 900, mark)
        if end >= 0:
            print(f"headless two-lap race with five opponents in the page: {time.time() - start:.1f} s (with loading)")
        else:
            print("headless race in the page: no report")
    finally:
        b.close()
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
