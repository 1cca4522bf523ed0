#!/usr/bin/python3
"""Converts documents with one headless LibreOffice that stays running.

    office-convert.py FOLDER csv|pdf|odt|docx OUTDIR FILE...
    office-convert.py --stop FOLDER

FOLDER holds the office's profile and its process ID. The first conversion
starts the office there (under a lock, so that test processes running at once
start one between them); later ones, from any process, convert through it.
csv: the first sheet of a workbook (or a text file read as one), comma, double
quote, UTF-8, each cell as it is shown once every formula has been computed
again. pdf: a text document as printed. odt, docx: a text document saved in
that format. Each result is OUTDIR/<name>.<format>.
--stop ends the office (./test does at its end).
"""
import fcntl
import os
import signal
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
from com.sun.star.lang import DisposedException
from com.sun.star.uno import RuntimeException

# A profile that computes every formula when a file is loaded, as a person's
# first opening of the workbook in the spreadsheet program would show it.
PROFILE_SETTINGS = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
"""

FILTERS = {
    "csv": ("Text - txt - csv (StarCalc)", "44,34,76,1,,0,false,true,true"),
    "pdf": ("writer_pdf_Export", ""),
    "odt": ("writer8", ""),
    "docx": ("MS Word 2007 XML", ""),
}


def props(**values):
    out = []
    for name, value in values.items():
        p = PropertyValue()
        p.Name = name
        p.Value = value
        out.append(p)
    return tuple(out)


def pipe_name(folder):
    return "corvane_office_%d" % os.stat(folder).st_ino


def connect(folder):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe_name(folder))
    return ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)


def office_running(folder):
    try:
        with open(os.path.join(folder, "office.pid")) as f:
            os.killpg(int(f.read()), 0)
        return True
    except (OSError, ValueError):
        return False


def start_office(folder):
    profile = os.path.join(folder, "profile")
    os.makedirs(os.path.join(profile, "user"), exist_ok=True)
    with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w") as f:
        f.write(PROFILE_SETTINGS)
    office = subprocess.Popen(
        ["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile), "--headless", "--invisible",
         "--norestore", "--nologo", "--nodefault", "--nolockcheck",
         "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe_name(folder)],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    with open(os.path.join(folder, "office.pid"), "w") as f:
        f.write(str(office.pid))


def desktop_of(folder, fresh=False):
    """The running office's desktop; the office is started (again) first
    when none answers, or when `fresh` says the one that answered died."""
    with open(os.path.join(folder, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not fresh:
            try:
                return connect(folder)
            except NoConnectException:
                pass
        stop(folder)
        start_office(folder)
        deadline = time.monotonic() + 300
        while True:
            try:
                return connect(folder)
            except NoConnectException:
                if time.monotonic() > deadline or not office_running(folder):
                    raise
                time.sleep(0.1)


def convert(desktop, fmt, outdir, path):
    filter_name, options = FILTERS[fmt]
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0,
                                       props(Hidden=True, ReadOnly=True))
    if doc is None:
        raise RuntimeError("LibreOffice could not open " + path)
    try:
        name = os.path.splitext(os.path.basename(path))[0] + "." + fmt
        target = uno.systemPathToFileUrl(os.path.join(os.path.abspath(outdir), name))
        store = {"FilterName": filter_name, "Overwrite": True}
        if options:
            store["FilterOptions"] = options
        doc.storeToURL(target, props(**store))
    finally:
        doc.close(True)


def stop(folder):
    try:
        with open(os.path.join(folder, "office.pid")) as f:
            group = int(f.read())
    except (OSError, ValueError):
        return
    try:
        connect(folder).terminate()
    except Exception:
        pass
    for _ in range(50):
        if not office_running(folder):
            break
        time.sleep(0.1)
    try:
        os.killpg(group, signal.SIGKILL)
    except OSError:
        pass
    os.remove(os.path.join(folder, "office.pid"))


def main(argv):
    if len(argv) == 3 and argv[1] == "--stop":
        if os.path.isdir(argv[2]):
            with open(os.path.join(argv[2], "lock"), "w") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)
                stop(argv[2])
        return 0
    if len(argv) < 5 or argv[2] not in FILTERS:
        print(__doc__, file=sys.stderr)
        return 2
    folder, fmt, outdir, files = argv[1], argv[2], argv[3], argv[4:]
    os.makedirs(folder, exist_ok=True)
    os.makedirs(outdir, exist_ok=True)
    desktop = desktop_of(folder)
    for path in files:
        try:
            convert(desktop, fmt, outdir, path)
        except (DisposedException, RuntimeException):
            # the office ended under us (it sometimes aborts on a loaded
            # machine): once more with a new one
            desktop = desktop_of(folder, fresh=True)
            convert(desktop, fmt, outdir, path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
