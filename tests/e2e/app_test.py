"""The real app end to end: the launcher with the real app library shows a window that our
toolkit painted (the root view's dark background and its light title in the middle)."""

import os
import unittest

from desktop_session import DesktopSession, InstallTree, Launcher, wait_until

APP_LIBRARY = os.environ.get("HF_APP_LIBRARY", "")
TITLE = "Hoopforge"
BACKGROUND = (0x08, 0x0A, 0x0E)


def near(colour, expected, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


class AppTest(unittest.TestCase):
    def setUp(self):
        self.session = DesktopSession(window_manager=True)
        self.addCleanup(self.session.close)

    def test_the_app_library_boots_and_paints_its_root_view(self):
        tree = InstallTree(self.session, APP_LIBRARY)
        launcher = Launcher(self.session, tree)
        self.addCleanup(launcher.stop)

        def visible():
            if launcher.process.poll() is not None:
                raise AssertionError("the program ended (%s):\n%s"
                                     % (launcher.process.returncode, launcher.output()))
            return self.session.find_windows(TITLE, visible_only=True)
        window = wait_until(visible, timeout=60, what="the visible window")[0]
        info = self.session.window_info(window)
        self.assertEqual((info["Width"], info["Height"]), ("1280", "800"))
        left = int(info["Absolute upper-left X"])
        top = int(info["Absolute upper-left Y"])

        def painted():
            _, _, pixel = self.session.screenshot()
            # (The caption buttons take the top right corner.)
            corners = [pixel(left + x, top + y) for x, y in ((20, 20), (1100, 20), (20, 780), (1260, 780))]
            if not all(near(c, BACKGROUND) for c in corners):
                return False
            # The title: light pixels in a band around the centre.
            light = 0
            for y in range(360, 440, 2):
                for x in range(440, 840, 2):
                    r, g, b = pixel(left + x, top + y)
                    if min(r, g, b) > 0xB0:
                        light += 1
            return light > 20
        wait_until(painted, timeout=30, what="the dark background and the light title")
        self.assertIsNone(launcher.process.poll(), launcher.output())


if __name__ == "__main__":
    unittest.main()
