"""The real program restores the window placement saved under "hf.desktop.windowState" and
lays its first screen out at the window's size."""

import json
import os
import unittest

from desktop_session import DesktopSession, InstallTree, Launcher, wait_until

APP_LIBRARY = os.environ.get("HF_APP_LIBRARY", "")
TITLE = "Hoopforge"
TOP_BAR = (0x19, 0x1C, 0x1F)  # the caption buttons' background


class WindowPlacementTest(unittest.TestCase):
    def start(self, window_manager, state=None):
        self.session = DesktopSession(window_manager=window_manager)
        self.addCleanup(self.session.close)
        if state is not None:
            folder = os.path.join(self.session.env["XDG_CONFIG_HOME"], "hoopforge")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "preferences.json"), "w") as f:
                json.dump({"hf.desktop.windowState": json.dumps(state)}, f)
        tree = InstallTree(self.session, APP_LIBRARY)
        self.launcher = Launcher(self.session, tree)
        self.addCleanup(self.launcher.stop)

        def visible():
            if self.launcher.process.poll() is not None:
                raise AssertionError("the program ended (%s):\n%s"
                                     % (self.launcher.process.returncode, self.launcher.output()))
            return self.session.find_windows(TITLE, visible_only=True)
        return wait_until(visible, timeout=60, what="the visible window")[0]

    def geometry(self, window):
        info = self.session.window_info(window)
        return tuple(int(info[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                             "Width", "Height"))

    def top_bar_span(self, window):
        """The first and last column of the top-bar colour 20 pixels below the window's top,
        once painted: the caption buttons on a wide window, the whole compact drag row on a
        narrow one. Tells at which width the app laid its first screen out."""
        left, top, width, _ = self.geometry(window)

        def painted():
            _, _, pixel = self.session.screenshot()
            row = [x for x in range(width) if pixel(left + x, top + 20) == TOP_BAR]
            return (row[0], row[-1]) if row else None
        return wait_until(painted, timeout=30, what="the caption buttons")

    def test_saved_placement_is_restored(self):
        window = self.start(True, {"x": 200, "y": 150, "width": 1000, "height": 700,
                                   "isMaximized": False, "isFullScreen": False})
        wait_until(lambda: self.geometry(window) == (200, 150, 1000, 700), timeout=10,
                   what="the saved placement (now %s)" % (self.geometry(window),))
        # 1000 wide is compact: a drag row across the whole width.
        self.assertEqual(self.top_bar_span(window), (0, 999))

    def test_first_start_lays_out_at_the_default_size(self):
        window = self.start(True)
        self.assertEqual(self.geometry(window)[2:], (1280, 800))
        # Wide: the three 46-wide caption buttons in the top right corner.
        self.assertEqual(self.top_bar_span(window), (1280 - 138, 1279))

    def test_placement_on_no_display_opens_centred_at_the_default_size(self):
        window = self.start(True, {"x": 5000, "y": 4000, "width": 900, "height": 600})
        wait_until(lambda: self.geometry(window) == (320, 140, 1280, 800), timeout=10,
                   what="the centred window (now %s)" % (self.geometry(window),))


if __name__ == "__main__":
    unittest.main()
