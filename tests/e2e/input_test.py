"""Synthetic X input (xdotool) reaches the app as the right pointer, key and text events."""

import os
import unittest

from desktop_session import (DesktopSession, Driver, InstallTree, Launcher, wait_until)

TEST_APP = os.environ.get("HF_TEST_APP", "")

# Values of the embedder's C interface.
ENTER, LEAVE, MOVE, DOWN, UP, SCROLL = 1, 2, 3, 4, 5, 6
PRIMARY, SECONDARY, MIDDLE = 1, 2, 4
SHIFT, CONTROL = 1, 2
KEY_DOWN, KEY_UP, KEY_REPEAT = 1, 2, 3
DISCRETE = 1
NAMED = 0x0100000000
LOGICAL_ENTER, LOGICAL_SHIFT_LEFT = NAMED | 0x0d, NAMED | 0x301
COMMIT = 1


class InputTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = DesktopSession(window_manager=True)
        tree = InstallTree(cls.session, TEST_APP)
        cls.driver = Driver(cls.session)
        cls.launcher = Launcher(cls.session, tree, [cls.driver.argument()])
        cls.driver.accept()
        cls.window = wait_until(lambda: cls.session.find_windows("Hoopforge", True),
                                what="the window")[0]
        cls.session.run(["xdotool", "windowactivate", "--sync", str(cls.window)])
        cls.driver.wait_event(lambda e: e["event"] == "focus" and e["focused"], what="focus")

    @classmethod
    def tearDownClass(cls):
        cls.launcher.stop()
        cls.driver.close()
        cls.session.close()

    def xdotool(self, *args):
        self.session.run(["xdotool"] + list(args), check=True)

    def events_after(self, mark, kind, count, what):
        """Waits for `count` events of `kind` after index `mark` and returns them."""
        def found():
            events = [e for e in self.driver.snapshot()[mark:] if e["event"] == kind]
            return events if len(events) >= count else None
        return wait_until(found, what=what)

    def test_pointer_moves_buttons_and_scrolls(self):
        self.xdotool("mousemove", "--window", str(self.window), "10", "10")
        self.driver.wait_event(lambda e: e["event"] == "pointer" and e["x"] == 10,
                               what="the first move")
        mark = len(self.driver.snapshot())
        self.xdotool("mousemove", "--window", str(self.window), "200", "120")
        move = self.driver.wait_event(
            lambda e: e["event"] == "pointer" and e["phase"] == MOVE and e["x"] == 200,
            after=mark, what="the move")
        self.assertEqual((move["y"], move["buttons"]), (120, 0))

        mark = len(self.driver.snapshot())
        self.xdotool("click", "1")
        down, up = self.events_after(mark, "pointer", 2, "press and release")[:2]
        self.assertEqual((down["phase"], down["button"], down["buttons"]), (DOWN, PRIMARY, PRIMARY))
        self.assertEqual((up["phase"], up["button"], up["buttons"]), (UP, PRIMARY, 0))
        self.assertEqual((down["x"], down["y"]), (200, 120))

        mark = len(self.driver.snapshot())
        self.xdotool("keydown", "shift", "click", "3", "keyup", "shift")
        down = self.driver.wait_event(
            lambda e: e["event"] == "pointer" and e["phase"] == DOWN, after=mark,
            what="the secondary press")
        self.assertEqual((down["button"], down["modifiers"] & SHIFT), (SECONDARY, SHIFT))

        mark = len(self.driver.snapshot())
        self.xdotool("click", "5")
        self.xdotool("click", "4")
        scrolls = [e for e in self.events_after(mark, "pointer", 2, "two scrolls")
                   if e["phase"] == SCROLL]
        self.assertEqual([(e["scrollKind"], e["dy"]) for e in scrolls[:2]],
                         [(DISCRETE, 1), (DISCRETE, -1)])

        mark = len(self.driver.snapshot())
        self.xdotool("mousemove", "0", "0")  # the window is centred, away from the corner
        self.driver.wait_event(lambda e: e["event"] == "pointer" and e["phase"] == LEAVE,
                               after=mark, what="the leave")
        self.xdotool("mousemove", "--window", str(self.window), "30", "30")
        self.driver.wait_event(lambda e: e["event"] == "pointer" and e["phase"] == ENTER,
                               after=mark, what="the enter")

    def test_keys_carry_logical_and_physical_identity_and_modifiers(self):
        mark = len(self.driver.snapshot())
        self.xdotool("key", "a")
        down, up = self.events_after(mark, "key", 2, "a down and up")[:2]
        self.assertEqual((down["type"], down["logical"], down["physical"], down["character"]),
                         (KEY_DOWN, ord("a"), 0x00070004, "a"))
        self.assertEqual((up["type"], up["physical"]), (KEY_UP, 0x00070004))

        mark = len(self.driver.snapshot())
        self.xdotool("key", "shift+a")
        keys = self.events_after(mark, "key", 4, "shift+a")
        shift_down, a_down = keys[0], keys[1]
        self.assertEqual((shift_down["logical"], shift_down["modifiers"] & SHIFT),
                         (LOGICAL_SHIFT_LEFT, SHIFT))
        self.assertEqual((a_down["logical"], a_down["character"], a_down["modifiers"] & SHIFT),
                         (ord("a"), "A", SHIFT))

        mark = len(self.driver.snapshot())
        self.xdotool("key", "ctrl+Return")
        keys = self.events_after(mark, "key", 4, "ctrl+Return")
        enter = keys[1]
        self.assertEqual((enter["logical"], enter["physical"], enter["character"]),
                         (LOGICAL_ENTER, 0x00070028, ""))
        self.assertEqual(enter["modifiers"] & CONTROL, CONTROL)

        mark = len(self.driver.snapshot())
        self.xdotool("keydown", "b")
        try:
            # Held down, the key repeats (the X server's auto-repeat).
            self.driver.wait_event(lambda e: e["event"] == "key" and e["type"] == KEY_REPEAT,
                                   after=mark, what="the auto-repeat")
        finally:
            self.xdotool("keyup", "b")
        keys = self.events_after(mark, "key", 3, "b held")
        self.assertEqual(keys[0]["type"], KEY_DOWN)
        self.driver.wait_event(lambda e: e["event"] == "key" and e["type"] == KEY_UP,
                               after=mark, what="the release")
        types = [k["type"] for k in self.driver.snapshot()[mark:] if k["event"] == "key"]
        self.assertEqual(types.count(KEY_DOWN), 1)
        self.assertEqual(types.count(KEY_UP), 1)

    def test_text_input_commits_through_the_input_method_only_while_active(self):
        mark = len(self.driver.snapshot())
        self.xdotool("type", "q")
        self.events_after(mark, "key", 2, "q without text input")
        self.assertFalse([e for e in self.driver.snapshot()[mark:] if e["event"] == "text"])

        self.driver.send({"cmd": "textInput", "active": True})
        self.driver.wait_event(lambda e: e["event"] == "textInputSet", after=mark,
                               what="text input on")
        mark = len(self.driver.snapshot())
        self.xdotool("type", "Hi!")
        commits = self.events_after(mark, "text", 3, "three commits")
        self.assertEqual([(c["type"], c["text"]) for c in commits[:3]],
                         [(COMMIT, "H"), (COMMIT, "i"), (COMMIT, "!")])
        keys = [e for e in self.driver.snapshot()[mark:] if e["event"] == "key"
                and e["character"] == "i"]
        self.assertTrue(keys and keys[0]["ime"])

        self.driver.send({"cmd": "textInput", "active": False})
        self.driver.wait_event(lambda e: e["event"] == "textInputSet" and not e["active"],
                               after=mark, what="text input off")

    def test_cursor_shapes_by_name(self):
        for name, known in [("pointer", True), ("text", True), ("no-such-cursor", False)]:
            with self.subTest(name=name):
                mark = len(self.driver.snapshot())
                self.driver.send({"cmd": "cursor", "name": name})
                event = self.driver.wait_event(lambda e: e["event"] == "cursor", after=mark,
                                               what="the cursor answer")
                self.assertEqual(event["known"], known)


if __name__ == "__main__":
    unittest.main()
