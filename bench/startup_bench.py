#!/usr/bin/env python3
"""Process start to first frame shown: spawns bin/hoopforge (with the stand-in app library,
which paints its first frame at once) in a fresh Xvfb + openbox desktop and times from the
spawn until the window manager lists the mapped window (the launcher maps it only at the
view's first frame). Target: 250 ms or less.

Usage: bench/startup_bench.py BUILD_DIR [RUNS]   (BUILD_DIR e.g. build/dev)
"""

import os
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop_session import DesktopSession, InstallTree  # noqa: E402


def main(argv):
    build = os.path.abspath(argv[1] if len(argv) > 1 else "build/dev")
    runs = int(argv[2]) if len(argv) > 2 else 15
    os.environ["HF_BUILD_DIR"] = build
    app = os.path.join(build, "embedder", "testing", "libhf_embedder_test_app.so")
    session = DesktopSession(window_manager=True)
    try:
        tree = InstallTree(session, app)
        spy = subprocess.Popen(["xprop", "-root", "-spy", "_NET_CLIENT_LIST"], env=session.env,
                               stdout=subprocess.PIPE, text=True)
        changes = []
        condition = threading.Condition()

        def watch():
            for line in spy.stdout:
                with condition:
                    changes.append((time.monotonic(), "0x" in line))
                    condition.notify_all()
        threading.Thread(target=watch, daemon=True).start()

        def wait_for(listed, since):
            with condition:
                while True:
                    for when, state in changes:
                        if when >= since and state == listed:
                            return when
                    if not condition.wait(timeout=10):
                        raise TimeoutError("no window change")

        samples = []
        for _ in range(runs + 1):
            start = time.monotonic()
            launcher = subprocess.Popen([tree.launcher], env=session.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shown = wait_for(True, start)
            samples.append((shown - start) * 1000)
            launcher.terminate()
            launcher.wait(timeout=10)
            wait_for(False, shown)
        samples = samples[1:]  # the first run warms the page cache
        print("startup to first frame shown over %d runs: median %.1f ms, min %.1f ms, "
              "max %.1f ms" % (runs, statistics.median(samples), min(samples), max(samples)))
        spy.terminate()
        spy.wait(timeout=5)
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv)
