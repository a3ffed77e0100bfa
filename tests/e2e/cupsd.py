# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки

"""A private CUPS daemon for one test: its own configuration, spool and socket under a
temporary folder, Debian's PDF printer (cups-pdf) as its only and default queue. It keeps the
job files, so that a test can read the PDF that the program itself sent.

Nothing of the machine's own CUPS set-up is used or changed; the daemon listens only on its
socket and is stopped by stop(). cups-pdf writes into $HOME/PDF of the printing user: the files
that appear there during the test are removed again, and so is the folder if the test made it.
"""

import glob
import os
import pwd
import shutil
import subprocess
import tempfile

from xsession import Failure, skip, wait_for

CUPS_PDF_BACKEND = "/usr/lib/cups/backend/cups-pdf"
CUPS_PDF_PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"

CUPSD_CONF = """LogLevel info
Listen {socket}
Browsing Off
WebInterface No
DefaultAuthType None
PreserveJobFiles Yes
PreserveJobHistory Yes
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
"""

CUPS_FILES_CONF = """ServerRoot {root}/etc
RequestRoot {root}/spool
StateDir {root}/state
CacheDir {root}/cache
TempDir {root}/tmp
ErrorLog {root}/log/error_log
AccessLog {root}/log/access_log
PageLog {root}/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root lpadmin
Printcap {root}/printcap
"""


def require_cups():
    for program in ("cupsd", "lpadmin", "lpstat", "pdfinfo", "pdftotext"):
        if shutil.which(program) is None and not os.path.exists(f"/usr/sbin/{program}"):
            skip(f"{program} is not installed here (cups, cups-client, poppler-utils)")
    if not os.path.exists(CUPS_PDF_BACKEND) or not os.path.exists(CUPS_PDF_PPD):
        skip("Debian's PDF printer is not installed here (printer-driver-cups-pdf)")
    if os.geteuid() != 0:
        skip("a private cupsd runs the cups-pdf backend only as root")


class Cupsd:
    def __init__(self, artifacts):
        self.artifacts = artifacts
        self.root = tempfile.mkdtemp(prefix="zoremka-cups-")
        self.socket = os.path.join(self.root, "cups.sock")
        self.process = None
        self.pdf_dir = os.path.join(pwd.getpwuid(os.geteuid()).pw_dir, "PDF")
        self.pdf_dir_existed = os.path.isdir(self.pdf_dir)
        self.pdfs_before = self.pdf_times()
        self.collected = set()

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def env(self):
        return dict(os.environ, CUPS_SERVER=self.socket)

    def start(self):
        for sub in ("etc", "spool", "state", "cache", "tmp", "log"):
            os.makedirs(os.path.join(self.root, sub))
        # cupsd refuses a configuration that others may write to; its filters run as lp and
        # need the folder for temporary files.
        os.chmod(self.root, 0o755)
        os.chmod(os.path.join(self.root, "tmp"), 0o1777)
        with open(os.path.join(self.root, "etc", "cupsd.conf"), "w") as f:
            f.write(CUPSD_CONF.format(socket=self.socket))
        files_conf = os.path.join(self.root, "etc", "cups-files.conf")
        with open(files_conf, "w") as f:
            f.write(CUPS_FILES_CONF.format(root=self.root))
        cupsd = shutil.which("cupsd") or "/usr/sbin/cupsd"
        self.process = subprocess.Popen(
            [cupsd, "-f", "-c", os.path.join(self.root, "etc", "cupsd.conf"), "-s", files_conf],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
        try:
            wait_for("cupsd to listen", self._answers, timeout=20)
        except Failure:
            self.stop()
            skip("cupsd could not start here")
        lpadmin = shutil.which("lpadmin") or "/usr/sbin/lpadmin"
        self.run(lpadmin, "-p", "PDF", "-E", "-v", "cups-pdf:/", "-P", CUPS_PDF_PPD)
        self.run(lpadmin, "-d", "PDF")

    def _answers(self):
        if self.process.poll() is not None:
            return False
        return subprocess.run(["lpstat", "-r"], env=self.env(), capture_output=True,
                              text=True).stdout.startswith("scheduler is running")

    def run(self, *command):
        result = subprocess.run(command, env=self.env(), capture_output=True, text=True)
        if result.returncode != 0:
            raise Failure(f"{' '.join(command)}: {result.stderr.strip()}")
        return result.stdout

    def stop(self):
        if self.process and self.process.poll() is None:
            # A job still on its way would write its PDF after the clean-up below.
            try:
                wait_for("the queue to empty", lambda: not self.pending_jobs(), 15, 0.25)
            except Failure:
                pass
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        log = os.path.join(self.root, "log", "error_log")
        if os.path.exists(log):
            os.makedirs(self.artifacts, exist_ok=True)
            shutil.copy(log, os.path.join(self.artifacts, "cupsd-error_log"))
        shutil.rmtree(self.root, ignore_errors=True)
        for path in self.new_pdfs():
            os.remove(path)
        made_dir = not self.pdf_dir_existed and os.path.isdir(self.pdf_dir)
        if made_dir and not os.listdir(self.pdf_dir):
            os.rmdir(self.pdf_dir)

    # -- what arrived -----------------------------------------------------------------------

    def pdf_times(self):
        pattern = os.path.join(glob.escape(self.pdf_dir), "*.pdf")
        return {path: os.stat(path).st_mtime_ns for path in glob.glob(pattern)}

    def completed_jobs(self):
        out = subprocess.run(["lpstat", "-W", "completed", "-o", "PDF"], env=self.env(),
                             capture_output=True, text=True).stdout
        return [line.split()[0] for line in out.splitlines() if line.strip()]

    def wait_job(self, count, timeout=30.0):
        """Waits for the count-th job to complete and for the PDF that cups-pdf made of it;
        returns (that PDF, the job file the program sent, which cupsd keeps)."""
        def arrived():
            fresh = [p for p in self.new_pdfs()
                     if (p, os.stat(p).st_mtime_ns) not in self.collected]
            return len(self.completed_jobs()) >= count and fresh
        try:
            fresh = wait_for(f"print job {count} to arrive as a PDF", arrived, timeout, 0.25)
        except Failure:
            raise Failure(f"print job {count} did not arrive; jobs: {self.completed_jobs()}, "
                          f"not completed: {self.pending_jobs()}") from None
        pdf = fresh[0]
        # cups-pdf finishes writing its file just after the job is reported complete.
        wait_for(f"{pdf} to be complete", lambda: pdf_pages(pdf, check=False), 10, 0.25)
        self.collected.add((pdf, os.stat(pdf).st_mtime_ns))
        return pdf, os.path.join(self.root, "spool", f"d{count:05d}-001")

    def pending_jobs(self):
        return subprocess.run(["lpstat", "-o", "PDF"], env=self.env(), capture_output=True,
                              text=True).stdout.strip()

    def new_pdfs(self):
        """The PDFs made since the start, also those that replaced a file of the same name."""
        return sorted(path for path, mtime in self.pdf_times().items()
                      if self.pdfs_before.get(path) != mtime)


def pdf_pages(path, check=True):
    """The page count pdfinfo reads; None (or a Failure with check) when it cannot read one."""
    result = subprocess.run(["pdfinfo", path], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        if result.returncode == 0 and line.startswith("Pages:"):
            return int(line.split()[1])
    if check:
        raise Failure(f"pdfinfo reads no page count in {path}: {result.stderr.strip()}")
    return None


def pdf_text(path, page=None):
    """The text of the PDF, or of one page of it (counted from 1)."""
    pages = ["-f", str(page), "-l", str(page)] if page else []
    return subprocess.run(["pdftotext", "-layout", *pages, path, "-"], capture_output=True,
                          text=True, check=True).stdout
