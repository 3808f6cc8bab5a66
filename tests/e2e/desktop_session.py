"""A throw-away desktop for the end-to-end tests: Xvfb on a free display, a window manager
(openbox), a private D-Bus session bus and, when asked, an unlocked gnome-keyring; plus a
staged install tree (bin/hoopforge, lib/...) whose app library is the test app, and a driver
that talks to the test app over a Unix socket.

Everything lives in one temporary directory (HOME and the XDG directories too) and is torn
down by close(). Every wait is bounded.

Also a command-line wrapper for the benchmarks:
    desktop_session.py [--no-wm] -- COMMAND ...   runs COMMAND inside a fresh desktop.
"""

import json
import os
import queue
import random
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

DEFAULT_TIMEOUT = 30.0

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    {extra}
  </policy>
</busconfig>
"""


def wait_until(predicate, timeout=DEFAULT_TIMEOUT, interval=0.02, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError("timed out waiting for " + what)
        time.sleep(interval)


class DesktopSession:
    """Xvfb + optional window manager + private session bus + optional unlocked keyring."""

    def __init__(self, window_manager=True, keyring=False, bus=True, deny_own=None,
                 screen="1920x1080x24"):
        self.dir = tempfile.mkdtemp(prefix="hf-e2e-")
        self.processes = []
        self.env = dict(os.environ)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "XAUTHORITY",
                     "SESSION_MANAGER", "GNOME_KEYRING_CONTROL", "SSH_AUTH_SOCK"):
            self.env.pop(name, None)
        home = os.path.join(self.dir, "home")
        self.env.update({
            "HOME": home,
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.dir, "runtime"),
            "XDG_DATA_DIRS": "/usr/local/share:/usr/share",
            "GDK_BACKEND": "x11",
            "GTK_IM_MODULE": "gtk-im-context-simple",
            "NO_AT_BRIDGE": "1",
            "GSETTINGS_BACKEND": "memory",
            "GTK_A11Y": "none",
        })
        for key in ("HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
            os.makedirs(self.env[key], exist_ok=True)
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        try:
            self._start_display(screen, window_manager)
            if bus:
                self._start_bus(deny_own)
                if keyring:
                    self._start_keyring()
            else:
                # Nowhere to connect: no session bus, and no autolaunch of one either.
                self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(
                    self.dir, "no-bus")
        except BaseException:
            self.close()
            raise

    # ---- set-up ----------------------------------------------------------------------------

    def _spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def _start_display(self, screen, window_manager):
        # A display that does not answer a client in time is dropped and another one started.
        attempts = 4
        for attempt in range(attempts):
            server = self._start_x(screen)
            try:
                wait_until(self._display_answers, timeout=20, interval=0.1,
                           what="the display to accept a client")
                if window_manager:
                    self._start_window_manager()
                return
            except TimeoutError as failure:
                if attempt == attempts - 1:
                    with open(self.display_log, errors="replace") as log:
                        server_said = log.read()[-2000:]
                    raise TimeoutError("%s (last answer: %s; server %s; its log: %s)" % (
                        failure, getattr(self, "display_refusal", "none"),
                        "running" if server.poll() is None else "exited %s" % server.poll(),
                        server_said)) from None
                server.terminate()
                server.wait(timeout=5)
                self.processes.remove(server)

    def _display_answers(self):
        # One short-lived client; a display that refuses it (or hangs it) is not usable.
        try:
            answer = subprocess.run(["xprop", "-root", "RESOURCE_MANAGER"], env=self.env,
                                    capture_output=True, timeout=8)
        except subprocess.TimeoutExpired:
            self.display_refusal = "xprop hung"
            return False
        self.display_refusal = "xprop exit %d: %s" % (answer.returncode,
                                                     answer.stderr.decode(errors="replace").strip())
        return answer.returncode == 0

    def _start_x(self, screen):
        # An explicit display number makes Xvfb take the display's lock file (it refuses a
        # taken one); letting Xvfb pick (-displayfd alone) races with parallel sessions.
        for _ in range(30):
            number = random.randrange(100, 900)
            if (os.path.exists("/tmp/.X%d-lock" % number)
                    or os.path.exists("/tmp/.X11-unix/X%d" % number)):
                continue
            read_end, write_end = os.pipe()
            self.display_log = os.path.join(self.dir, "xvfb-%d.log" % number)
            with open(self.display_log, "w") as log:
                server = self._spawn(["Xvfb", ":%d" % number, "-displayfd", str(write_end),
                                      "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
                                      "+extension", "RANDR"],
                                     pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                     stderr=log)
            os.close(write_end)
            reported = self._read_display_number(read_end)
            os.close(read_end)
            if reported == str(number) and server.poll() is None:
                self.env["DISPLAY"] = ":%d" % number
                return server
            server.wait(timeout=5)
            self.processes.remove(server)
        raise RuntimeError("no free X display found")

    @staticmethod
    def _read_display_number(read_end):
        # Xvfb writes the number and then, separately, a newline; a pipe closed between the
        # two makes the second write fail, which Xvfb treats as fatal. Read up to the newline.
        text = b""
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while not text.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0, deadline - time.monotonic()))
            chunk = os.read(read_end, 64) if ready else b""
            if not chunk:
                break
            text += chunk
        return text.decode().strip()

    def _start_window_manager(self):
        log_path = os.path.join(self.dir, "openbox.log")
        # Under load openbox sometimes fails to open a display that Xvfb has just reported
        # ready; it exits at once, so a failed start is retried a few times.
        for attempt in range(3):
            with open(log_path, "w") as log:
                wm = self._spawn(["openbox", "--sm-disable"], stdout=log, stderr=log)
            try:
                wait_until(lambda: wm.poll() is not None or "window id" in self.run(
                    ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]), what="the window manager")
                if wm.poll() is None:
                    return
            except TimeoutError:
                pass
            with open(log_path) as log:
                failure = "the window manager did not start (exit %s): %s" % (wm.poll(), log.read())
            if wm.poll() is None:
                break
            self.processes.remove(wm)
            time.sleep(0.2 * (attempt + 1))
        raise TimeoutError(failure)

    def _start_bus(self, deny_own):
        config = os.path.join(self.dir, "bus.conf")
        extra = ""
        if deny_own:
            extra = '<deny own="%s"/>' % deny_own
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(dir=self.dir, extra=extra))
        bus = self._spawn(["dbus-daemon", "--config-file=" + config, "--nofork",
                           "--print-address=1"], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL)
        ready, _, _ = select.select([bus.stdout], [], [], DEFAULT_TIMEOUT)
        if not ready:
            raise TimeoutError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()

    def _start_keyring(self):
        keyring = self._spawn(["gnome-keyring-daemon", "--foreground", "--unlock",
                               "--components=secrets"], stdin=subprocess.PIPE,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        keyring.stdin.write(b"hf-e2e-password")
        keyring.stdin.close()
        wait_until(lambda: "true" in self.run(
            ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
             "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
             "org.freedesktop.secrets"]), what="the keyring")

    # ---- helpers ---------------------------------------------------------------------------

    def run(self, args, check=False, timeout=DEFAULT_TIMEOUT):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(args), result.stderr))
        return result.stdout

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(timeout=5)
            for stream in (process.stdin, process.stdout, process.stderr):
                if stream:
                    stream.close()
        self.processes = []
        shutil.rmtree(self.dir, ignore_errors=True)

    # ---- X11 inspection --------------------------------------------------------------------

    def find_windows(self, name, visible_only=False):
        args = ["xdotool", "search"]
        if visible_only:
            args.append("--onlyvisible")
        args += ["--name", "^%s$" % name]
        return [int(w) for w in self.run(args).split()]

    def window_info(self, window):
        """xwininfo's fields as a dict: 'Map State', 'Absolute upper-left X', 'Width', ..."""
        info = {}
        for line in self.run(["xwininfo", "-id", str(window)]).splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                info[key.strip()] = value.strip()
        return info

    def is_viewable(self, window):
        return self.window_info(window).get("Map State") == "IsViewable"

    def property(self, window, name):
        return self.run(["xprop", "-id", str(window), name]).strip()

    def active_window(self):
        out = self.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"])
        return int(out.split()[-1], 16) if "#" in out else 0

    def screenshot(self, window="root"):
        """(width, height, pixel(x, y) -> (r, g, b)) of the root window or one window."""
        args = ["xwd", "-silent"] + (["-root"] if window == "root" else ["-id", str(window)])
        data = subprocess.run(args, env=self.env, capture_output=True, check=True,
                              timeout=DEFAULT_TIMEOUT).stdout
        fields = struct.unpack(">25I", data[:100])
        header_size, width, height = fields[0], fields[4], fields[5]
        byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
        masks = fields[14:17]
        ncolors = fields[19]
        offset = header_size + ncolors * 12
        if bits_per_pixel not in (24, 32):
            raise RuntimeError("unexpected xwd pixel size %d" % bits_per_pixel)
        size = bits_per_pixel // 8
        order = "little" if byte_order == 0 else "big"

        def channel(value, mask):
            shift = (mask & -mask).bit_length() - 1
            return (value & mask) >> shift

        def pixel(x, y):
            start = offset + y * bytes_per_line + x * size
            value = int.from_bytes(data[start:start + size], order)
            return tuple(channel(value, m) for m in masks)

        return width, height, pixel


class InstallTree:
    """bin/hoopforge and lib/ as the install lays them out, with a chosen app library."""

    def __init__(self, session, app_library, icon=None):
        build = os.environ["HF_BUILD_DIR"]
        self.root = tempfile.mkdtemp(prefix="install-", dir=session.dir)
        os.makedirs(os.path.join(self.root, "bin"))
        os.makedirs(os.path.join(self.root, "lib"))
        self.launcher = os.path.join(self.root, "bin", "hoopforge")
        shutil.copy2(os.path.join(build, "bin", "hoopforge"), self.launcher)
        for name in os.listdir(os.path.join(build, "lib")):
            if name.endswith(".so") and name != "libhoopforge_app.so":
                os.symlink(os.path.join(build, "lib", name),
                           os.path.join(self.root, "lib", name))
        if app_library:
            os.symlink(app_library, os.path.join(self.root, "lib", "libhoopforge_app.so"))
        if icon:
            os.makedirs(os.path.join(self.root, "bin", "data"))
            shutil.copy2(icon, os.path.join(self.root, "bin", "data", "app_icon.png"))


class Driver:
    """The test app's line: a Unix socket server the app connects to, and its events."""

    def __init__(self, session, name="driver"):
        self.path = os.path.join(tempfile.mkdtemp(prefix=name + "-", dir=session.dir),
                                 "socket")
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(self.path)
        self.server.listen(1)
        self.events = []
        self.queue = queue.Queue()
        self.connection = None
        self.next_id = 1
        self.lock = threading.Lock()

    def argument(self):
        return "--hf-test-socket=" + self.path

    def accept(self, timeout=DEFAULT_TIMEOUT):
        self.server.settimeout(timeout)
        self.connection, _ = self.server.accept()
        self.connection.settimeout(None)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = self.connection.recv(65536)
            except OSError:
                break
            if not chunk:
                break
            buffer += chunk
            while b"\n" in buffer:
                line, buffer = buffer.split(b"\n", 1)
                event = json.loads(line)
                with self.lock:
                    self.events.append(event)

    def send(self, command):
        self.connection.sendall((json.dumps(command) + "\n").encode())

    def snapshot(self):
        with self.lock:
            return list(self.events)

    def wait_event(self, predicate, timeout=DEFAULT_TIMEOUT, after=0, what="an event"):
        """The first event at index >= after that satisfies predicate."""
        def find():
            for event in self.snapshot()[after:]:
                if predicate(event):
                    return event
            return None
        return wait_until(find, timeout=timeout, what=what)

    def call(self, channel, method, args=None, timeout=DEFAULT_TIMEOUT):
        """Calls a platform channel from the app side; returns the decoded reply event."""
        call_id = self.next_id
        self.next_id += 1
        self.send({"cmd": "call", "id": call_id, "channel": channel, "method": method,
                   "args": args})
        return self.wait_event(lambda e: e.get("event") == "reply" and e["id"] == call_id,
                               timeout=timeout, what="the reply to " + method)

    def ok(self, channel, method, args=None):
        reply = self.call(channel, method, args)
        if "ok" not in (reply.get("reply") or {}):
            raise AssertionError("%s %s failed: %s" % (channel, method, reply))
        return reply["reply"]["ok"]

    def close(self):
        for s in (self.connection, self.server):
            if s:
                try:
                    s.close()
                except OSError:
                    pass


class Launcher:
    """One run of bin/hoopforge in a session."""

    def __init__(self, session, tree, args=(), extra_env=None):
        env = dict(session.env)
        env.update(extra_env or {})
        self.log_path = os.path.join(session.dir, "launcher-%d.log" % time.monotonic_ns())
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen([tree.launcher] + list(args), env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)

    def wait(self, timeout=DEFAULT_TIMEOUT):
        try:
            return self.process.wait(timeout=timeout)
        finally:
            self.log.flush()

    def output(self):
        self.log.flush()
        with open(self.log_path) as f:
            return f.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=5)
        self.log.close()


def main(argv):
    window_manager = True
    if argv and argv[0] == "--no-wm":
        window_manager = False
        argv = argv[1:]
    if argv and argv[0] == "--":
        argv = argv[1:]
    if not argv:
        print(__doc__)
        return 2
    session = DesktopSession(window_manager=window_manager, keyring=False)
    try:
        return subprocess.run(argv, env=session.env).returncode
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
