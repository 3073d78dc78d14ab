"""Two real Syncthing instances on this machine that share one folder, for the sync tests.

Each instance has a home folder of its own under one temporary folder and listens on
tcp://127.0.0.1:PORT only; its REST API (on 127.0.0.1 too) configures it. Global and local
discovery, relays, NAT traversal, usage and crash reporting and upgrades are off: they are
written into config.xml before the first start (so that nothing leaves the machine while
the instance starts) and set again, and read back, through the REST API. The two instances
know each other by explicit addresses and share one folder ("cards") that is rescanned
every second and watched for changes.

    with SyncthingPair(workdir) as pair:
        a, b = pair.a, pair.b
        a.folder / "x"            # the shared folder of A
        pair.wait_in_sync()       # both sides hold the same files, nothing left to pull
        pair.pause(); ...; pair.resume()

Leaving the block stops both instances (terminate, then kill) whatever happened; the caller
removes the temporary folder. SyncthingUnavailable is raised only when Syncthing cannot
start here (no program, or an instance that never answers on its REST API); the tests then
skip, saying so.
"""

import ctypes
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import threading
import time
import urllib.error
import urllib.request
import xml.etree.ElementTree as ET

FOLDER_ID = "cards"
LOOPBACK = "127.0.0.1"

# Written into config.xml before the first start and set again through the REST API.
QUIET_OPTIONS = {
    "globalAnnounceEnabled": False,
    "localAnnounceEnabled": False,
    "relaysEnabled": False,
    "natEnabled": False,
    "urAccepted": -1,
    "crashReportingEnabled": False,
    "autoUpgradeIntervalH": 0,
    "startBrowser": False,
    "announceLANAddresses": False,
    "reconnectionIntervalS": 5,  # the least Syncthing takes
}


class SyncthingUnavailable(Exception):
    """Syncthing cannot start on this machine."""


class SyncError(Exception):
    """The instances did something other than expected, or not in time."""


def free_port():
    """A TCP port on 127.0.0.1 that nothing listens on now."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind((LOOPBACK, 0))
        return s.getsockname()[1]


def syncthing_version(program="syncthing"):
    try:
        out = subprocess.run([program, "--version"], capture_output=True, text=True, timeout=30)
    except (OSError, subprocess.TimeoutExpired) as e:
        raise SyncthingUnavailable(f"{program} --version did not run: {e}") from e
    if out.returncode != 0:
        raise SyncthingUnavailable(f"{program} --version failed: {out.stderr.strip()}")
    return out.stdout.strip()


def _end_with_parent():
    """In the child before exec: SIGTERM when the test's process dies (even by SIGKILL, as
    ctest ends a test that ran out of time), so that no instance outlives it. The monitor
    ends its own child on SIGTERM."""
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(1, signal.SIGTERM, 0, 0, 0)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def _bool_text(value):
    return "true" if value else "false"


class Syncthing:
    """One instance: its home folder, its shared folder, its process and its REST API."""

    def __init__(self, name, root, program="syncthing"):
        self.name = name
        self.program = program
        self.home = os.path.join(root, name, "home")
        self.folder = os.path.join(root, name, "folder")
        self.log_path = os.path.join(root, name, "syncthing.log")
        self.gui_port = free_port()
        self.listen_port = free_port()
        self.process = None
        self.api_key = None
        self.device_id = None
        os.makedirs(self.folder)
        self.env = dict(os.environ)
        # The instance's own HOME, so that nothing of the user's is read or written.
        self.env.update(HOME=os.path.join(root, name), STNORESTART="1", STNOUPGRADE="1",
                        STNODEFAULTFOLDER="1", all_proxy="", ALL_PROXY="", http_proxy="",
                        https_proxy="", HTTP_PROXY="", HTTPS_PROXY="")

    @property
    def listen_address(self):
        return f"tcp://{LOOPBACK}:{self.listen_port}"

    def generate(self):
        """Keys and config.xml, with every outside service off before the first start."""
        try:
            run = subprocess.run([self.program, "generate", f"--home={self.home}",
                                  "--no-default-folder", "--skip-port-probing"],
                                 env=self.env, capture_output=True, text=True, timeout=120)
        except (OSError, subprocess.TimeoutExpired) as e:
            raise SyncthingUnavailable(f"syncthing generate did not run: {e}") from e
        config = os.path.join(self.home, "config.xml")
        if run.returncode != 0 or not os.path.exists(config):
            raise SyncthingUnavailable(f"syncthing generate failed ({run.returncode}): "
                                       f"{run.stdout.strip()} {run.stderr.strip()}")
        tree = ET.parse(config)
        root = tree.getroot()
        self.api_key = root.find("gui/apikey").text
        self.device_id = root.find("device").get("id")
        root.find("gui/address").text = f"{LOOPBACK}:{self.gui_port}"
        options = root.find("options")
        for listen in options.findall("listenAddress"):
            options.remove(listen)
        listen = ET.SubElement(options, "listenAddress")
        listen.text = self.listen_address
        for key, value in QUIET_OPTIONS.items():
            element = options.find(key)
            if element is None:
                element = ET.SubElement(options, key)
            element.text = _bool_text(value) if isinstance(value, bool) else str(value)
        tree.write(config)

    def start(self):
        log = open(self.log_path, "ab")
        try:
            self.process = subprocess.Popen(
                [self.program, "serve", f"--home={self.home}", "--no-browser", "--no-restart",
                 "--no-upgrade", f"--gui-address={LOOPBACK}:{self.gui_port}",
                 f"--logfile={self.log_path}.serve", "--logflags=3"],
                env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                start_new_session=True, preexec_fn=_end_with_parent)
        except OSError as e:
            raise SyncthingUnavailable(f"syncthing serve did not start: {e}") from e
        finally:
            log.close()

    def wait_api(self, timeout=60):
        """Waits until the REST API answers; SyncthingUnavailable when it never does."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise SyncthingUnavailable(
                    f"syncthing {self.name} ended with status {self.process.returncode} "
                    f"before its REST API answered:\n{self.log_tail()}")
            try:
                if self.get("/rest/system/ping").get("ping") == "pong":
                    return
            except (OSError, urllib.error.URLError, SyncError):
                pass
            time.sleep(0.2)
        raise SyncthingUnavailable(f"syncthing {self.name} did not answer on its REST API "
                                   f"in {timeout} s:\n{self.log_tail()}")

    def stop(self):
        """Ends the monitor (which ends its child) and then whatever of the session is left."""
        if self.process is None:
            return
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        deadline = time.monotonic() + 10
        while (left := self.pids()) and time.monotonic() < deadline:
            for pid in left:
                try:
                    os.kill(pid, 15 if time.monotonic() < deadline - 5 else 9)
                except ProcessLookupError:
                    pass
            time.sleep(0.2)

    def log_tail(self, lines=40):
        text = ""
        for path in (self.log_path, self.log_path + ".serve"):
            try:
                with open(path, errors="replace") as f:
                    text += "".join(f.readlines()[-lines:])
            except OSError:
                pass
        return text

    # The REST API.

    def request(self, method, path, body=None, timeout=30):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(f"http://{LOOPBACK}:{self.gui_port}{path}", data=data,
                                         method=method, headers={"X-API-Key": self.api_key})
        if data is not None:
            request.add_header("Content-Type", "application/json")
        # No proxy, whatever the environment says: the API is on this machine.
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        try:
            with opener.open(request, timeout=timeout) as response:
                text = response.read().decode()
        except urllib.error.HTTPError as e:
            raise SyncError(f"{self.name}: {method} {path}: {e.code} "
                            f"{e.read().decode(errors='replace')}") from e
        return json.loads(text) if text.strip() else None

    def get(self, path):
        return self.request("GET", path)

    def post(self, path, body=None):
        return self.request("POST", path, body)

    def configure(self, peer):
        """Outside services off (read back), the peer as a device, the shared folder."""
        self.request("PATCH", "/rest/config/options",
                     dict(QUIET_OPTIONS, listenAddresses=[self.listen_address]))
        options = self.get("/rest/config/options")
        wanted = dict(QUIET_OPTIONS, listenAddresses=[self.listen_address])
        wrong = {k: options.get(k) for k, v in wanted.items() if options.get(k) != v}
        if wrong:
            raise SyncError(f"{self.name}: options not taken: {wrong}")
        self.post("/rest/config/devices", {
            "deviceID": peer.device_id, "name": peer.name, "addresses": [peer.listen_address],
            "autoAcceptFolders": False, "paused": False})
        self.post("/rest/config/folders", {
            "id": FOLDER_ID, "label": FOLDER_ID, "path": self.folder, "type": "sendreceive",
            "rescanIntervalS": 1, "fsWatcherEnabled": True, "fsWatcherDelayS": 1,
            "devices": [{"deviceID": self.device_id}, {"deviceID": peer.device_id}]})

    def scan(self):
        self.post(f"/rest/db/scan?folder={FOLDER_ID}")

    def connected_to(self, peer):
        connections = self.get("/rest/system/connections")["connections"]
        return bool(connections.get(peer.device_id, {}).get("connected"))

    def folder_status(self):
        return self.get(f"/rest/db/status?folder={FOLDER_ID}")

    def completion_of(self, peer):
        """How complete the peer is, as this instance sees it."""
        return self.get(f"/rest/db/completion?folder={FOLDER_ID}&device={peer.device_id}")

    def files(self):
        """The names in the shared folder, without Syncthing's own."""
        names = []
        for dirpath, dirnames, filenames in os.walk(self.folder):
            dirnames[:] = [d for d in dirnames if d not in (".stfolder", ".stversions")]
            for f in filenames:
                if f.startswith(".syncthing.") or f.startswith("~syncthing~"):
                    continue
                names.append(os.path.relpath(os.path.join(dirpath, f), self.folder))
        return sorted(names)

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def pids(self):
        """The instance's processes: the one started and the one it starts (Syncthing runs
        itself as a child under a monitor), all in the session begun at the start."""
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    stat = f.read()
            except OSError:
                continue
            # pid (comm) state ppid pgrp session ...; comm may hold spaces and parentheses.
            fields = stat[stat.rindex(")") + 2:].split()
            if int(fields[3]) == self.process.pid:
                pids.append(int(entry))
        return pids

    def sockets(self, listing=None):
        """Every TCP and UDP socket of the instance's processes: (protocol, state, local,
        peer). listing is the output of `ss -tuanpH`, taken here when not given."""
        if listing is None:
            listing = ss_listing()
        pids = self.pids()
        found = []
        for line in listing.splitlines():
            if not any(f"pid={pid}," in line for pid in pids):
                continue
            fields = line.split()
            found.append((fields[0], fields[1], fields[4], fields[5]))
        return found


def ss_listing():
    out = subprocess.run(["ss", "-tuanpH"], capture_output=True, text=True, timeout=30)
    if out.returncode != 0:
        raise SyncError(f"ss failed: {out.stderr}")
    return out.stdout


def _is_loopback(address):
    host = address.rsplit(":", 1)[0].strip("[]")
    host = host.split("%", 1)[0]
    return host.startswith("127.") or host == "::1" or host.startswith("::ffff:127.")


class SyncthingPair:
    """Devices A and B, each with the other as a device and the folder "cards" shared."""

    def __init__(self, workdir, program="syncthing", log=print):
        self.workdir = workdir
        self.program = program
        self.log = log
        self.version = None
        self.a = None
        self.b = None
        self._watcher = None
        self.socket_faults = []
        self.socket_samples = 0
        self.sockets_seen = 0

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        if shutil.which(self.program) is None:
            raise SyncthingUnavailable(f"there is no {self.program} program on the PATH")
        self.version = syncthing_version(self.program)
        self.log(f"{self.version}")
        self.a = Syncthing("A", self.workdir, self.program)
        self.b = Syncthing("B", self.workdir, self.program)
        for st in (self.a, self.b):
            st.generate()
        for st in (self.a, self.b):
            st.start()
        for st in (self.a, self.b):
            st.wait_api()
        self.watch_sockets()
        self.a.configure(self.b)
        self.b.configure(self.a)
        self.wait_connected()

    def stop(self):
        if self._watcher is not None:
            self._watch_stop.set()
            self._watcher.join()
            self._watcher = None
        for st in (self.a, self.b):
            if st is not None:
                st.stop()

    def both(self):
        return (self.a, self.b)

    def wait_until(self, what, condition, timeout=60, interval=0.25):
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            for st in self.both():
                if st.process.poll() is not None:
                    raise SyncError(f"syncthing {st.name} ended ({st.process.returncode}) "
                                    f"while waiting until {what}:\n{st.log_tail()}")
            try:
                last = condition()
                if last:
                    return last
            except SyncError as e:
                last = e
            time.sleep(interval)
        raise SyncError(f"not in {timeout} s: {what} (last: {last!r})\n"
                        f"A's log:\n{self.a.log_tail()}\nB's log:\n{self.b.log_tail()}")

    def wait_connected(self, timeout=60):
        self.wait_until("A and B are connected",
                        lambda: self.a.connected_to(self.b) and self.b.connected_to(self.a),
                        timeout)

    def wait_disconnected(self, timeout=30):
        self.wait_until("A and B are disconnected",
                        lambda: not self.a.connected_to(self.b)
                        and not self.b.connected_to(self.a), timeout)

    def pause(self):
        """Both devices go offline for each other until resume()."""
        for st in self.both():
            st.post("/rest/system/pause")
        self.wait_disconnected()

    def resume(self):
        for st in self.both():
            st.post("/rest/system/resume")
        self.wait_connected()

    def scan(self):
        for st in self.both():
            st.scan()

    def in_sync(self, condition=None):
        """Both sides idle, fully complete for each other, with the same files (and the same
        bytes in each); condition, if given, holds on top."""
        for st, peer in ((self.a, self.b), (self.b, self.a)):
            status = st.folder_status()
            if status.get("state") != "idle" or status.get("needFiles", 1) != 0:
                return False
            if status.get("errors", 0) or status.get("pullErrors", 0):
                raise SyncError(f"{st.name}: folder errors: {status}")
            completion = st.completion_of(peer)
            if completion.get("completion") != 100 or completion.get("needItems", 1) != 0:
                return False
        files = self.a.files()
        if files != self.b.files():
            return False
        if any(self.a.read(f) != self.b.read(f) for f in files):
            return False
        if condition is not None and not condition(files):
            return False
        return files

    def wait_in_sync(self, what="A and B hold the same files", condition=None, timeout=90):
        """Waits until in_sync holds twice, a second apart (a scan in between); the files."""
        def settled():
            first = self.in_sync(condition)
            if first is False:
                self.scan()
                return False
            time.sleep(1.0)
            second = self.in_sync(condition)
            return second if second == first else False
        return self.wait_until(what, settled, timeout, interval=0.5)

    def outside_sockets(self, listing=None):
        """The sockets of either instance bound to, or connected to, anything but loopback."""
        bad = []
        for st in self.both():
            for protocol, state, local, peer in st.sockets(listing):
                if not _is_loopback(local) or (peer not in ("*:*", "0.0.0.0:*", "[::]:*")
                                               and not _is_loopback(peer)):
                    bad.append((st.name, protocol, state, local, peer))
        return bad

    def _watch_sockets(self):
        while not self._watch_stop.wait(0.5):
            try:
                listing = ss_listing()
                bad = self.outside_sockets(listing)
            except (OSError, SyncError, subprocess.TimeoutExpired) as e:
                self.socket_faults.append(f"ss: {e}")
                continue
            self.socket_samples += 1
            self.sockets_seen = max(self.sockets_seen, len(self.a.sockets(listing)) +
                                    len(self.b.sockets(listing)))
            self.socket_faults.extend(str(b) for b in bad if str(b) not in self.socket_faults)

    def watch_sockets(self):
        """Looks at every socket of both instances twice a second until stop()."""
        self._watch_stop = threading.Event()
        self._watcher = threading.Thread(target=self._watch_sockets, daemon=True)
        self._watcher.start()

    def check_loopback_only(self, when):
        """Fails when a socket of either instance, now or at any look since watch_sockets(),
        was bound or connected beyond 127.0.0.1."""
        listing = ss_listing()
        bad = self.outside_sockets(listing) + self.socket_faults
        if bad:
            raise SyncError(f"{when}: sockets beyond 127.0.0.1: {bad}")
        now = [len(st.sockets(listing)) for st in self.both()]
        if 0 in now:
            raise SyncError(f"{when}: no socket of an instance found (A: {now[0]}, B: {now[1]}); "
                            "the look at the sockets sees nothing")
        self.log(f"{when}: every socket of both instances on 127.0.0.1 (now A: {now[0]}, "
                 f"B: {now[1]}; {self.socket_samples} earlier looks, up to {self.sockets_seen} "
                 f"sockets)")


CONFLICT_NAME = re.compile(
    r"^(?P<stem>.+)\.sync-conflict-(?P<date>\d{8})-(?P<time>\d{6})-(?P<device>[A-Z0-9]{7})"
    r"(?P<ext>\.[^.]*)?$")


def conflict_copies(files, name):
    """The conflict copies of name among files, as Syncthing names them:
    STEM.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.EXT for STEM.EXT."""
    stem, ext = os.path.splitext(name)
    found = []
    for f in files:
        m = CONFLICT_NAME.match(f)
        if m and m.group("stem") == stem and (m.group("ext") or "") == ext:
            found.append(f)
    return found
