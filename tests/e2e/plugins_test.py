"""Each platform plugin through its channel, observed on a real desktop."""

import os
import stat
import unittest

from desktop_session import (DesktopSession, Driver, InstallTree, Launcher, wait_until)

TEST_APP = os.environ.get("HF_TEST_APP", "")
TITLE = "Hoopforge"
WM = "hoopforge/window_manager"


def start_app(test, session, extra_env=None):
    tree = InstallTree(session, TEST_APP)
    driver = Driver(session)
    test.addCleanup(driver.close)
    launcher = Launcher(session, tree, [driver.argument()], extra_env=extra_env)
    test.addCleanup(launcher.stop)
    driver.accept()
    window = wait_until(lambda: session.find_windows(TITLE, visible_only=True),
                        what="the visible window")[0]
    return driver, launcher, window


def error_code(reply):
    return (reply.get("reply") or {}).get("error", {}).get("code")


class PluginsTest(unittest.TestCase):
    """One desktop with a keyring and a stand-in URL handler; one app run for all cases."""

    @classmethod
    def setUpClass(cls):
        cls.session = DesktopSession(window_manager=True, keyring=True)
        cls.url_log = os.path.join(cls.session.dir, "opened-urls.txt")
        cls._install_url_handler()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    @classmethod
    def _install_url_handler(cls):
        env = cls.session.env
        handler = os.path.join(cls.session.dir, "record-url.sh")
        with open(handler, "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % cls.url_log)
        os.chmod(handler, stat.S_IRWXU)
        applications = os.path.join(env["XDG_DATA_HOME"], "applications")
        os.makedirs(applications, exist_ok=True)
        schemes = ["https", "http", "mailto", "file", "ftp"]
        with open(os.path.join(applications, "hf-test-handler.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recorder\nNoDisplay=true\n"
                    "Exec=%s %%u\nMimeType=%s;\n"
                    % (handler, ";".join("x-scheme-handler/" + s for s in schemes)))
        with open(os.path.join(env["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n")
            for scheme in schemes:
                f.write("x-scheme-handler/%s=hf-test-handler.desktop\n" % scheme)

    def setUp(self):
        self.driver, self.launcher, self.window = start_app(self, self.session)

    def opened_urls(self):
        if not os.path.exists(self.url_log):
            return []
        with open(self.url_log) as f:
            return f.read().splitlines()

    def geometry(self):
        info = self.session.window_info(self.window)
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                int(info["Width"]), int(info["Height"]))

    def wm_state(self):
        return self.session.property(self.window, "_NET_WM_STATE")

    def event_seen(self, name, after):
        return self.driver.wait_event(
            lambda e: e["event"] == "message" and e["channel"] == WM
            and e["message"]["args"]["eventName"] == name, after=after, what=name + " event")

    def test_secure_storage_round_trip_in_the_keyring(self):
        storage = "hoopforge/secure_storage"
        key = "hf.auth.sessionToken"
        self.assertIsNone(self.driver.ok(storage, "read", {"key": key}))
        self.assertIsNone(self.driver.ok(storage, "write", {"key": key, "value": "s3cr3t-ü"}))
        self.assertEqual(self.driver.ok(storage, "read", {"key": key}), "s3cr3t-ü")
        self.driver.ok(storage, "write", {"key": key, "value": "second"})
        self.assertEqual(self.driver.ok(storage, "read", {"key": key}), "second")
        self.assertIsNone(self.driver.ok(storage, "delete", {"key": key}))
        self.assertIsNone(self.driver.ok(storage, "read", {"key": key}))
        self.assertIsNone(self.driver.ok(storage, "delete", {"key": key}))
        for method, args in [("read", {}), ("read", {"key": ""}), ("write", {"key": "k"}),
                             ("write", {"key": "k", "value": 5}), ("delete", None)]:
            with self.subTest(method=method, args=args):
                self.assertEqual(error_code(self.driver.call(storage, method, args)),
                                 "BadArguments")

    def test_window_bounds_and_states_follow_the_calls(self):
        bounds = self.driver.ok(WM, "getBounds")
        self.assertEqual((bounds["width"], bounds["height"]), (1280, 800))
        self.assertEqual(self.geometry(), (bounds["x"], bounds["y"], 1280, 800))

        mark = len(self.driver.snapshot())
        self.driver.ok(WM, "setBounds", {"x": 100, "y": 60, "width": 900, "height": 600})
        wait_until(lambda: self.geometry() == (100, 60, 900, 600), what="the new bounds")
        self.event_seen("move", mark)
        self.event_seen("resize", mark)
        self.assertEqual(self.driver.ok(WM, "getBounds"),
                         {"x": 100, "y": 60, "width": 900, "height": 600})
        self.driver.wait_event(lambda e: e["event"] == "metrics" and e["width"] == 900,
                               after=mark, what="the app's new metrics")

        mark = len(self.driver.snapshot())
        self.driver.ok(WM, "maximize")
        self.event_seen("maximize", mark)
        self.assertIn("_NET_WM_STATE_MAXIMIZED_HORZ", self.wm_state())
        self.assertTrue(self.driver.ok(WM, "isMaximized"))
        self.driver.ok(WM, "unmaximize")
        self.event_seen("unmaximize", mark)
        self.assertFalse(self.driver.ok(WM, "isMaximized"))

        self.driver.ok(WM, "setFullScreen", {"isFullScreen": True})
        self.event_seen("enter-full-screen", mark)
        self.assertIn("_NET_WM_STATE_FULLSCREEN", self.wm_state())
        self.assertTrue(self.driver.ok(WM, "isFullScreen"))
        self.driver.ok(WM, "setFullScreen", {"isFullScreen": False})
        self.event_seen("leave-full-screen", mark)

        self.driver.ok(WM, "minimize")
        self.event_seen("minimize", mark)
        wait_until(lambda: not self.session.is_viewable(self.window), what="minimised")
        self.assertTrue(self.driver.ok(WM, "isMinimized"))
        self.driver.ok(WM, "restore")
        self.event_seen("restore", mark)
        wait_until(lambda: self.session.is_viewable(self.window), what="restored")

        self.driver.ok(WM, "setTitle", {"title": "Hoopforge — test"})
        wait_until(lambda: "Hoopforge — test" in self.session.property(self.window,
                                                                         "_NET_WM_NAME"),
                   what="the new title")
        self.driver.ok(WM, "setTitle", {"title": TITLE})
        self.driver.ok(WM, "setMinimumSize", {"width": 375, "height": 500})
        self.assertIn("minimum size: 375 by 500",
                      self.session.property(self.window, "WM_NORMAL_HINTS"))
        self.assertEqual(error_code(self.driver.call(WM, "setBounds", {"x": 1})), "BadArguments")
        self.assertTrue(self.driver.call(WM, "noSuchMethod")["notImplemented"])

    def test_close_prevention_turns_a_close_into_an_event_and_destroy_ends_the_run(self):
        self.driver.ok(WM, "setPreventClose", {"isPreventClose": True})
        self.assertTrue(self.driver.ok(WM, "isPreventClose"))
        mark = len(self.driver.snapshot())
        self.session.run(["xdotool", "windowactivate", "--sync", str(self.window)])
        self.session.run(["xdotool", "key", "alt+F4"])
        self.event_seen("close", mark)
        self.driver.ok(WM, "close")
        wait_until(lambda: len([e for e in self.driver.snapshot()[mark:]
                                if e["event"] == "message"
                                and e["message"]["args"]["eventName"] == "close"]) == 2,
                   what="the second close event")
        self.assertTrue(self.session.is_viewable(self.window))
        self.assertIsNone(self.launcher.process.poll())
        self.driver.ok(WM, "destroy")
        self.assertEqual(self.launcher.wait(), 0)

    def test_window_to_front_presents_a_minimised_window(self):
        self.driver.ok(WM, "minimize")
        wait_until(lambda: not self.session.is_viewable(self.window), what="minimised")
        self.assertIsNone(self.driver.ok("hoopforge/window_to_front", "activate"))
        wait_until(lambda: self.session.is_viewable(self.window), what="presented")
        wait_until(lambda: self.session.active_window() == self.window, what="active")

    def test_screen_information_lists_the_monitor(self):
        displays = self.driver.ok("hoopforge/screen_info", "getAllDisplays")
        self.assertEqual(len(displays), 1)
        display = displays[0]
        self.assertEqual(display["position"], {"x": 0, "y": 0})
        self.assertEqual(display["size"], {"width": 1920, "height": 1080})
        self.assertEqual(display["visibleSize"]["width"], 1920)
        self.assertEqual(display["scaleFactor"], 1)

    def test_url_launching_opens_allowed_links_and_refuses_the_rest(self):
        allowed = ["https://hoopforge.example/play/#watch",
                   "http://127.0.0.1:43123/callback?code=abc",
                   "mailto:appeals@hoopforge.example?subject=Staff"]
        for url in allowed:
            with self.subTest(url=url):
                self.assertTrue(self.driver.ok("hoopforge/url_launcher", "launch", {"url": url}))
        wait_until(lambda: sorted(self.opened_urls()) == sorted(allowed),
                   what="the handler to record the links")
        refused = ["file:///etc/passwd", "http://hoopforge.example/", "ftp://x.example/",
                   "javascript:alert(1)", "https://a.example/a b", "--help"]
        for url in refused:
            with self.subTest(url=url):
                reply = self.driver.call("hoopforge/url_launcher", "launch", {"url": url})
                self.assertEqual(error_code(reply), "RefusedUrl")
        self.assertEqual(error_code(self.driver.call("hoopforge/url_launcher", "launch", {})),
                         "BadArguments")
        self.assertEqual(sorted(self.opened_urls()), sorted(allowed))

    def test_web_view_is_reported_unavailable(self):
        self.assertFalse(self.driver.ok("hoopforge/webview_window", "isAvailable"))
        reply = self.driver.call("hoopforge/webview_window", "create", {"url": "x"})
        self.assertEqual(error_code(reply), "WebViewUnavailable")

    def dialog_call(self, call_id, method, args, title, keys):
        """Opens a dialog through the channel, presses `keys` in it, returns the reply."""
        self.driver.send({"cmd": "call", "id": call_id, "channel": "hoopforge/file_selector",
                          "method": method, "args": args})
        dialog = wait_until(lambda: self.session.find_windows(title, True),
                            what="the dialog " + title)[0]
        busy = self.driver.call("hoopforge/file_selector", "openFile")
        self.assertEqual(error_code(busy), "AlreadyOpen")
        self.session.run(["xdotool", "windowactivate", "--sync", str(dialog)])
        self.session.run(["xdotool", "key", "--delay", "100"] + keys)
        return self.driver.wait_event(lambda e: e["event"] == "reply" and e["id"] == call_id,
                                      what="the dialog's answer")["reply"]

    def test_file_selection_dialogs_answer_the_choice_or_the_cancel(self):
        folder = os.path.join(self.session.dir, "exports")
        os.makedirs(folder)
        cancelled = self.dialog_call(
            9001, "openFile",
            {"title": "Pick artwork", "multiple": True,
             "acceptedTypeGroups": [{"label": "Images", "extensions": ["png", ".jpg"],
                                     "mimeTypes": ["image/webp"]}]},
            "Pick artwork", ["Escape"])
        self.assertEqual(cancelled, {"ok": []})

        saved = self.dialog_call(
            9002, "getSavePath",
            {"title": "Save export", "initialDirectory": folder, "suggestedName": "roster.csv"},
            "Save export", ["Return"])
        self.assertEqual(saved, {"ok": os.path.join(folder, "roster.csv")})

        cancelled = self.dialog_call(9003, "getSavePath", {"title": "Save again"}, "Save again",
                                     ["Escape"])
        self.assertEqual(cancelled, {"ok": None})
        reply = self.driver.call("hoopforge/file_selector", "openFile", {"multiple": "yes"})
        self.assertEqual(error_code(reply), "BadArguments")

    def test_unknown_channels_are_not_implemented(self):
        self.assertTrue(self.driver.call("hoopforge/nothing", "x")["notImplemented"])


class SecureStorageWithoutKeyringTest(unittest.TestCase):
    def test_calls_fail_clearly_when_no_secret_service_is_reachable(self):
        # A session bus on which nothing provides (or can start) a secret service.
        session = DesktopSession(window_manager=False, keyring=False)
        self.addCleanup(session.close)
        driver, _, _ = start_app(self, session)
        for method, args in [("read", {"key": "k"}), ("write", {"key": "k", "value": "v"}),
                             ("delete", {"key": "k"})]:
            with self.subTest(method=method):
                reply = driver.call("hoopforge/secure_storage", method, args)
                error = reply["reply"]["error"]
                self.assertEqual(error["code"], "SecretServiceUnavailable")
                self.assertIn("secret service is not available", error["message"])
        # Nothing fell back to a file.
        found = [f for _, _, files in os.walk(session.env["HOME"]) for f in files]
        self.assertEqual(found, [])


if __name__ == "__main__":
    unittest.main()
