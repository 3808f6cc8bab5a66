"""The launcher end to end: window, arguments, single instance, exit statuses, painting."""

import os
import struct
import subprocess
import unittest
import zlib

from desktop_session import (DesktopSession, Driver, InstallTree, Launcher, wait_until)

TEST_APP = os.environ.get("HF_TEST_APP", "")
TITLE = "Hoopforge"
APP_ID = "net.hoopforge.Hoopforge"

# The test app's quadrant colours (top-left, top-right, bottom-left, bottom-right).
QUADRANTS = [(0xE0, 0x20, 0x20), (0x20, 0xC0, 0x40), (0x20, 0x40, 0xE0), (0xF0, 0xF0, 0xF0)]


def write_png(path, width, height, rgba=(255, 128, 0, 255)):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    rows = b"".join(b"\x00" + bytes(rgba) * width for _ in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


# The icon the tests place in data/: an odd size no default icon has.
ICON_SIZE = "Icon (3 x 2)"


class LauncherTest(unittest.TestCase):
    def setUp(self):
        self.session = DesktopSession(window_manager=True)
        self.addCleanup(self.session.close)

    def start(self, args=(), app=TEST_APP, hold=False):
        tree = InstallTree(self.session, app)
        driver = Driver(self.session)
        self.addCleanup(driver.close)
        launch_args = [driver.argument()] + (["--hf-test-hold-frame"] if hold else []) + list(args)
        launcher = Launcher(self.session, tree, launch_args)
        self.addCleanup(launcher.stop)
        driver.accept()
        return tree, driver, launcher

    def window(self):
        return wait_until(lambda: self.session.find_windows(TITLE, visible_only=True),
                          what="the visible window")[0]

    def test_window_appears_only_at_the_first_frame_undecorated_titled_and_painted(self):
        _, driver, _ = self.start(hold=True)
        driver.wait_event(lambda e: e["event"] == "metrics", what="metrics")
        # The window exists (realized) but stays unmapped while the app holds its frame.
        windows = wait_until(lambda: self.session.find_windows(TITLE), what="the window")
        self.assertFalse(self.session.find_windows(TITLE, visible_only=True))
        self.assertFalse(self.session.is_viewable(windows[0]))

        driver.send({"cmd": "paint"})
        window = self.window()
        frame = driver.wait_event(lambda e: e["event"] == "frame", what="the frame")
        self.assertEqual((frame["width"], frame["height"]), (1280, 800))

        info = self.session.window_info(window)
        self.assertEqual((info["Width"], info["Height"]), ("1280", "800"))
        self.assertIn('"Hoopforge"', self.session.property(window, "_NET_WM_NAME"))
        # Undecorated: the window asks for no decorations and the manager drew no frame.
        self.assertIn("0x2, 0x0", self.session.property(window, "_MOTIF_WM_HINTS"))
        self.assertIn("0, 0, 0, 0", self.session.property(window, "_NET_FRAME_EXTENTS"))

        left = int(info["Absolute upper-left X"])
        top = int(info["Absolute upper-left Y"])
        def painted():
            _, _, pixel = self.session.screenshot()
            probes = [(100, 100), (1180, 100), (100, 700), (1180, 700)]
            return [pixel(left + x, top + y) for x, y in probes] == QUADRANTS
        wait_until(painted, what="the app's colours on screen")

    def test_arguments_after_the_program_name_reach_the_entry_in_order(self):
        args = ["--verbose", "two words", "-x", "", "ünïcode"]
        _, driver, _ = self.start(args=args)
        main = driver.wait_event(lambda e: e["event"] == "main", what="the entry")
        self.assertEqual(main["args"][1:], args)
        self.assertEqual(main["abiVersion"], 2)
        # No data/app_icon.png beside this executable: not our icon (the window manager may
        # show a default one).
        self.assertNotIn(ICON_SIZE, self.session.property(self.window(), "_NET_WM_ICON"))

    def test_second_launch_presents_the_first_window_and_exits_zero(self):
        tree, driver, first = self.start()
        window = self.window()
        driver.ok("hoopforge/window_manager", "minimize")
        wait_until(lambda: not self.session.is_viewable(window), what="minimised")

        second_driver = Driver(self.session, "second")
        self.addCleanup(second_driver.close)
        second = Launcher(self.session, tree, [second_driver.argument(), "ignored"])
        self.addCleanup(second.stop)
        self.assertEqual(second.wait(), 0)
        wait_until(lambda: self.session.is_viewable(window), what="the window presented")
        wait_until(lambda: self.session.active_window() == window, what="the window active")
        self.assertEqual(self.session.find_windows(TITLE), [window])
        mains = [e for e in driver.snapshot() if e["event"] == "main"]
        self.assertEqual(len(mains), 1)
        self.assertNotIn("ignored", mains[0]["args"])
        self.assertIsNone(first.process.poll())

    def test_closing_the_window_ends_the_process_with_status_zero(self):
        _, _, launcher = self.start()
        window = self.window()
        # Under load the window manager now and then drops a key sent right after activation;
        # the close is asked again until the process ends (a second close changes nothing).
        for _ in range(4):
            self.session.run(["xdotool", "windowactivate", "--sync", str(window)])
            self.session.run(["xdotool", "key", "alt+F4"])
            try:
                launcher.process.wait(timeout=5)
                break
            except subprocess.TimeoutExpired:
                continue
        self.assertEqual(launcher.wait(), 0)

    def test_a_missing_app_library_is_reported_and_ends_with_status_one(self):
        tree = InstallTree(self.session, None)
        launcher = Launcher(self.session, tree)
        self.addCleanup(launcher.stop)
        self.assertEqual(launcher.wait(), 1)
        self.assertIn("Cannot load the app library", launcher.output())
        self.assertIn("libhoopforge_app.so", launcher.output())

    def test_an_app_that_fails_to_start_ends_the_process_with_status_one(self):
        tree = InstallTree(self.session, TEST_APP)
        launcher = Launcher(self.session, tree, ["--hf-test-fail-start"])
        self.addCleanup(launcher.stop)
        self.assertEqual(launcher.wait(), 1)
        self.assertIn("failed to start (status 3)", launcher.output())

    def test_icon_comes_from_data_beside_the_real_executable(self):
        icon = os.path.join(self.session.dir, "icon.png")
        write_png(icon, 3, 2)
        tree = InstallTree(self.session, TEST_APP, icon=icon)
        link = os.path.join(self.session.dir, "hoopforge-link")
        os.symlink(tree.launcher, link)
        driver = Driver(self.session)
        self.addCleanup(driver.close)
        launcher = Launcher(self.session, type("T", (), {"launcher": link})(),
                            [driver.argument()])
        self.addCleanup(launcher.stop)
        driver.accept()
        window = self.window()
        self.assertIn(ICON_SIZE, self.session.property(window, "_NET_WM_ICON"))

    def test_registration_failure_logs_and_exits_one(self):
        session = DesktopSession(window_manager=False, deny_own=APP_ID)
        self.addCleanup(session.close)
        tree = InstallTree(session, TEST_APP)
        launcher = Launcher(session, tree)
        self.addCleanup(launcher.stop)
        self.assertEqual(launcher.wait(), 1)
        self.assertIn("Failed to register: ", launcher.output())
        self.assertFalse(session.find_windows(TITLE))


if __name__ == "__main__":
    unittest.main()
