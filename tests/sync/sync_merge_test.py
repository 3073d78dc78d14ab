#!/usr/bin/env python3
"""A sealed data file kept in step by two real Syncthing instances, changed on both sides
while they cannot reach each other, and merged again.

    sync_merge_test.py conflict-copies
    sync_merge_test.py cli BIN_DIR
    sync_merge_test.py window BIN_DIR

conflict-copies: what the other runs stand on, with a plain file: changed on both sides
while the devices are paused, it becomes a conflict copy on both sides once they are
resumed (NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.EXT, holding the older change) beside
NAME (holding the newer one).

cli and window: the sealed file cards.tse is made with tessaline-cli on A and synced to B.
Both devices are paused. On A a card's password is changed and a card added; on B the same
card's note is changed, another card moved to the recycle bin and a card added. Both are
resumed and Syncthing leaves a conflict copy on each side. Then on A
`tessaline-cli merge cards.tse --conflicts` (cli), or the window opened on cards.tse with
its conflict question answered Yes (window, through tessaline-sync-window under xvfb-run),
makes one file with every change of both sides; the conflict copy goes to A's trash; the
merged file syncs back, the copy's removal too, and both sides hold the same cards.

Every socket of both instances is watched during the run: one bound or connected beyond
127.0.0.1 fails the test. Exits 77 (skipped) only when Syncthing cannot start here.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from syncthing_pair import (SyncError, SyncthingPair, SyncthingUnavailable,  # noqa: E402
                            conflict_copies)

SKIPPED = 77
FILE = "cards.tse"
PASSWORD = "sync test password 7"

# The cards the file starts with: category code, name, address, user ID, password, note.
START_CARDS = [
    (0, "Mail", "https://mail.example", "mailer", "mail-pass-0", "the first note"),
    (0, "Forum", "https://forum.example", "poster", "forum-pass-0", "forum note"),
    (6, "Bank", "https://bank.example", "saver", "bank-pass-0", "bank note"),
    (0, "Shop", "https://shop.example", "buyer", "shop-pass-0", "shop note"),
]


def say(text):
    print(text, flush=True)


class Failure(Exception):
    pass


def check(condition, text):
    if not condition:
        raise Failure(text)


class Cli:
    """tessaline-cli with a HOME and XDG folders of the side it runs for."""

    def __init__(self, program, env):
        self.program = program
        self.env = env

    def run(self, *args, input_lines=(PASSWORD,), expect=0):
        text = "".join(line + "\n" for line in input_lines)
        out = subprocess.run([self.program, *args], input=text, capture_output=True, text=True,
                             env=self.env, timeout=120)
        if expect is not None and out.returncode != expect:
            raise Failure(f"tessaline-cli {' '.join(args)}: status {out.returncode}, "
                          f"not {expect}\n{out.stdout}{out.stderr}")
        return out

    def cards(self, path):
        """Every card of the file: name -> show's full output with passwords in clear (the
        cards of the recycle bin among them), and list's lines."""
        listing = self.run("ls", path, "--show-passwords").stdout
        names = card_names(listing)
        shown = {}
        for name in names + ["Forum"]:
            out = self.run("show", path, name, "--show-passwords", expect=None)
            if out.returncode == 0:
                shown[name] = out.stdout
        return listing, shown


def card_names(listing):
    """The names in list's lines, after its heading."""
    lines = listing.splitlines()
    if not lines or lines[0] != "Name\tCategory\tUser ID\tPassword":
        raise Failure(f"list wrote no heading:\n{listing}")
    return [line.split("\t")[0] for line in lines[1:]]


def field(out, label):
    m = re.search(rf"^{re.escape(label)}: (.*)$", out, re.M)
    return m.group(1) if m else None


def side_env(root, name):
    """HOME, XDG folders and the Qt platform of one side's programs."""
    home = os.path.join(root, name, "user")
    env = dict(os.environ)
    env.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    for key in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
        os.makedirs(env[key], mode=0o700, exist_ok=True)
    return env


def conflict_copies_run(workdir):
    with SyncthingPair(workdir, log=say) as pair:
        a, b = pair.a, pair.b
        with open(os.path.join(a.folder, "notes.txt"), "w") as f:
            f.write("first\n")
        pair.wait_in_sync("notes.txt reaches B", lambda files: files == ["notes.txt"])
        check(b.read("notes.txt") == b"first\n", "B holds another notes.txt")
        pair.check_loopback_only("synced")

        pair.pause()
        with open(os.path.join(a.folder, "notes.txt"), "w") as f:
            f.write("changed on A\n")
        time.sleep(1.5)  # B's change is the newer one
        with open(os.path.join(b.folder, "notes.txt"), "w") as f:
            f.write("changed on B\n")
        pair.scan()
        time.sleep(2)
        check(a.read("notes.txt") == b"changed on A\n" and b.read("notes.txt") == b"changed on B\n",
              "a paused device took the other's change")
        pair.resume()
        files = pair.wait_in_sync("a conflict copy on both sides",
                                  lambda files: conflict_copies(files, "notes.txt"))
        copies = conflict_copies(files, "notes.txt")
        say(f"after resume, on both sides: {files}")
        check(len(copies) == 1 and len(files) == 2, f"not one conflict copy: {files}")
        check(a.read("notes.txt") == b"changed on B\n", "the newer change is not NAME")
        check(a.read(copies[0]) == b"changed on A\n", "the older change is not the copy")
        m = re.match(r"notes\.sync-conflict-\d{8}-\d{6}-([A-Z0-9]{7})\.txt$", copies[0])
        check(m is not None, f"conflict copy named otherwise: {copies[0]}")
        # The device in the name is the one whose change won.
        check(m.group(1) == b.device_id[:7], f"copy named after {m.group(1)}, not B "
              f"({b.device_id[:7]}); A is {a.device_id[:7]}")
        pair.check_loopback_only("after the conflict")


def make_sealed_file(cli, workdir, path):
    lines = "".join("\t".join(str(x) for x in card) + "\r\n" for card in START_CARDS)
    text = os.path.join(workdir, "start.txt")
    with open(text, "w") as f:
        f.write(lines)
    cli.run("import", text, path, "--encrypt", "--kdf-memory", "1", "--kdf-ops", "1")
    os.remove(text)


def merge_with_window(bin_dir, env, path):
    """tessaline-sync-window opens path, answers the conflict question Yes and saves; under
    xvfb-run when there is one, else on the offscreen platform (saying so)."""
    driver = os.path.join(bin_dir, "tessaline-sync-window")
    command = [driver, path]
    env = dict(env)
    if shutil.which("xvfb-run"):
        command = ["xvfb-run", "-a", "-s", "-nolisten tcp -screen 0 1280x1024x24"] + command
        env["QT_QPA_PLATFORM"] = "xcb"
    else:
        say("no xvfb-run here: the window runs on Qt's offscreen platform")
        env["QT_QPA_PLATFORM"] = "offscreen"
    out = subprocess.run(command, input=PASSWORD + "\n", capture_output=True, text=True,
                         env=env, timeout=180)
    say(out.stdout.strip())
    if out.returncode != 0:
        raise Failure(f"the window's merge failed ({out.returncode}):\n{out.stdout}{out.stderr}")


def merge_run(workdir, bin_dir, how):
    with SyncthingPair(workdir, log=say) as pair:
        a, b = pair.a, pair.b
        cli_a = Cli(os.path.join(bin_dir, "tessaline-cli"), side_env(workdir, "A"))
        cli_b = Cli(os.path.join(bin_dir, "tessaline-cli"), side_env(workdir, "B"))
        file_a, file_b = os.path.join(a.folder, FILE), os.path.join(b.folder, FILE)

        make_sealed_file(cli_a, workdir, file_a)
        pair.wait_in_sync("the sealed file reaches B", lambda files: FILE in files)
        _, start_cards = cli_b.cards(file_b)
        check(sorted(start_cards) == sorted(c[1] for c in START_CARDS),
              f"B does not read the cards made on A: {sorted(start_cards)}")

        pair.pause()
        # A: Mail's password changed, a card added.
        cli_a.run("edit", file_a, "Mail", "--password-prompt",
                  input_lines=(PASSWORD, "mail-pass-A"))
        cli_a.run("add", file_a, "--category", "WWW Sites", "--name", "Added on A",
                  "--user", "a-user", "--note", "made on A")
        time.sleep(1.5)  # B's file is the newer one: A's becomes the conflict copy
        # B: Mail's note changed, Forum moved to the recycle bin, a card added.
        cli_b.run("edit", file_b, "Mail", "--note", "the note from B")
        cli_b.run("rm", file_b, "Forum")
        cli_b.run("add", file_b, "--category", "WWW Sites", "--name", "Added on B",
                  "--user", "b-user", "--note", "made on B")
        pair.scan()
        time.sleep(2)
        changed_a, changed_b = a.read(FILE), b.read(FILE)
        check(changed_a != changed_b, "A and B hold the same file while paused")

        pair.resume()
        files = pair.wait_in_sync("a conflict copy of the sealed file on both sides",
                                  lambda files: conflict_copies(files, FILE))
        say(f"after resume, on both sides: {files}")
        copies = conflict_copies(files, FILE)
        check(len(copies) == 1, f"not one conflict copy: {files}")
        check(a.read(FILE) == changed_b and a.read(copies[0]) == changed_a,
              "the conflict copy does not hold A's changes beside B's file")
        pair.check_loopback_only("conflict copies made")

        if how == "cli":
            out = cli_a.run("merge", file_a, "--conflicts")
            say(f"tessaline-cli merge {FILE} --conflicts: {out.stdout.strip()}")
        else:
            merge_with_window(bin_dir, cli_a.env, file_a)
        merged = a.read(FILE)
        check(merged not in (changed_a, changed_b), "the merge left the file as it was")
        check(copies[0] not in os.listdir(a.folder), "the conflict copy is still beside the file")
        trash = os.path.join(cli_a.env["XDG_DATA_HOME"], "Trash")
        check(os.path.exists(os.path.join(trash, "files", copies[0])) and
              os.path.exists(os.path.join(trash, "info", copies[0] + ".trashinfo")),
              f"the conflict copy is not in A's trash ({trash})")

        pair.wait_in_sync("the merged file reaches B and the copy leaves it",
                          lambda files: not conflict_copies(files, FILE) and FILE in files
                          and pair.a.read(FILE) == merged)
        pair.check_loopback_only("merged file synced")

        listing_a, cards_a = cli_a.cards(file_a)
        listing_b, cards_b = cli_b.cards(file_b)
        check(listing_a == listing_b, f"A and B list other cards:\n{listing_a}\n--\n{listing_b}")
        check(cards_a == cards_b, "A and B show other cards")
        say("both sides list:\n" + listing_a.rstrip())

        expected = {"Mail", "Bank", "Shop", "Added on A", "Added on B"}
        check(sorted(card_names(listing_a)) == sorted(expected),
              f"the merged file lists other cards:\n{listing_a}")
        mail = cards_a["Mail"]
        check(field(mail, "Password") == "mail-pass-A", f"A's password change is lost:\n{mail}")
        check(field(mail, "Note") == "the note from B", f"B's note change is lost:\n{mail}")
        check(field(cards_a["Added on A"], "User ID") == "a-user", "A's added card is wrong")
        check(field(cards_a["Added on B"], "User ID") == "b-user", "B's added card is wrong")
        for name in ("Bank", "Shop"):
            start = start_cards[name]
            check(cards_a[name] == start, f"{name}, changed on neither side, changed:\n"
                  f"{start}\n--\n{cards_a[name]}")
        forum = cards_a.get("Forum", "")
        check("In the recycle bin since:" in forum,
              f"the card B moved to the recycle bin is not there:\n{forum}")
        say("every change of both sides is in the merged file on A and B")


def end_on_signal(signum, _frame):
    """SIGTERM or SIGINT end the run through its cleanup: both instances stopped, the
    temporary folder removed."""
    raise SystemExit(128 + signum)


def main():
    signal.signal(signal.SIGTERM, end_on_signal)
    signal.signal(signal.SIGINT, end_on_signal)
    if len(sys.argv) < 2 or sys.argv[1] not in ("conflict-copies", "cli", "window") or \
            (sys.argv[1] != "conflict-copies" and len(sys.argv) != 3):
        print(__doc__, file=sys.stderr)
        return 2
    how = sys.argv[1]
    workdir = tempfile.mkdtemp(prefix="tessaline-sync-")
    try:
        if how == "conflict-copies":
            conflict_copies_run(workdir)
        else:
            merge_run(workdir, sys.argv[2], how)
    except SyncthingUnavailable as e:
        say(f"SKIPPED: Syncthing cannot start here: {e}")
        return SKIPPED
    except (Failure, SyncError) as e:
        say(f"FAILED: {e}")
        return 1
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    say("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
