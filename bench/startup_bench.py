#!/usr/bin/env python3
"""Process start to first frame shown, in a fresh Xvfb + openbox desktop: times from the
spawn until the window manager lists the mapped window (the launcher maps it only at the
view's first frame). Three programs are measured in the same run:
  - a bare GTK 3 window (bench/bare_gtk_window.c, built here with cc and pkg-config): the floor;
  - bin/hoopforge with the stand-in app library, which paints its first frame at once;
  - bin/hoopforge with the real app library: the whole boot sequence, then the first frame the
    root view (or its boot splash) lets through.
Target for the real app: 250 ms or less.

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
    stand_in = os.path.join(build, "embedder", "testing", "libhf_embedder_test_app.so")
    real_app = os.path.join(build, "lib", "libhoopforge_app.so")
    session = DesktopSession(window_manager=True)
    try:
        bare = os.path.join(session.dir, "bare_gtk_window")
        flags = subprocess.run(["pkg-config", "--cflags", "--libs", "gtk+-3.0"], check=True,
                               capture_output=True, text=True).stdout.split()
        subprocess.run(["cc", "-O2", "-o", bare, os.path.join(os.path.dirname(
            os.path.abspath(__file__)), "bare_gtk_window.c")] + flags, check=True)
        # The real app's tree keeps its own data: no saved placement or preferences.
        programs = [("bare GTK window", [bare], session.env)]
        for name, library in (("stand-in app", stand_in), ("real app", real_app)):
            if os.path.exists(library):
                programs.append((name, [InstallTree(session, library).launcher], session.env))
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

        for name, command, env in programs:
            samples = []
            for _ in range(runs + 1):
                start = time.monotonic()
                program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                shown = wait_for(True, start)
                samples.append((shown - start) * 1000)
                program.terminate()
                program.wait(timeout=10)
                wait_for(False, shown)
            samples = samples[1:]  # the first run warms the page cache
            print("%-16s start to first frame shown over %d runs: median %.1f ms, min %.1f ms, "
                  "max %.1f ms" % (name, runs, statistics.median(samples), min(samples),
                                   max(samples)))
        spy.terminate()
        spy.wait(timeout=5)
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv)
