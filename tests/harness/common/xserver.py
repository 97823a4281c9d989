"""A private Xvfb display with its own authorisation cookie."""
import os
import secrets
import select
import subprocess
import time

from .processes import die_with_parent, end_process


class XServer:
    def __init__(self, workdir, width, height, log_path, extra_args=()):
        self.workdir = workdir
        self.extra_args = list(extra_args)  # more Xvfb options, e.g. an extension left out
        self.width = width
        self.height = height
        self.log_path = log_path
        self.process = None
        self.display = None
        self.client_auth = os.path.join(workdir, "Xauthority")
        self._cookie = None

    def _new_cookie(self):
        """Writes a fresh cookie to the server's own file and returns the file's path."""
        self._cookie = secrets.token_hex(16)
        server_auth = self.client_auth + ".server"
        # The server accepts every cookie in its file; the display named there does not matter.
        subprocess.run(["xauth", "-q", "-f", server_auth, "add", ":0", ".", self._cookie], check=True,
                       stderr=subprocess.DEVNULL)
        return server_auth

    def _add_client_cookie(self):
        subprocess.run(["xauth", "-q", "-f", self.client_auth, "add", self.display, ".", self._cookie],
                       stderr=subprocess.DEVNULL,
                       check=True)

    def start(self, timeout=20.0):
        self._launch(lambda server_auth: [
            "Xvfb", "-displayfd", "{fd}", "-auth", server_auth, "-nolisten", "tcp",
            "-screen", "0", f"{self.width}x{self.height}x24", "-nocursor", *self.extra_args], None, timeout)

    def _launch(self, command, env, timeout):
        """Starts the server `command(server_auth)` makes ("{fd}" stands for the descriptor the
        display number comes back on) and waits until it accepts connections."""
        server_auth = self._new_cookie()
        read_fd, write_fd = os.pipe()
        argv = [str(write_fd) if arg == "{fd}" else arg for arg in command(server_auth)]
        with open(self.log_path, "ab") as log:
            self.process = subprocess.Popen(
                argv, pass_fds=(write_fd,), stdout=log, stderr=log, start_new_session=True, env=env,
                preexec_fn=die_with_parent)
        os.close(write_fd)
        try:
            number = self._read_display_number(read_fd, timeout)
        finally:
            os.close(read_fd)
        self.display = f":{number}"
        self._add_client_cookie()

    def _read_display_number(self, fd, timeout):
        # Xvfb writes the display number once it accepts connections.
        deadline = time.monotonic() + timeout
        text = b""
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or self.process.poll() is not None:
                raise RuntimeError(f"the X server did not start (see {self.log_path})")
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 64)
                if not chunk:
                    raise RuntimeError(f"the X server closed its display pipe (see {self.log_path})")
                text += chunk
        return int(text.strip())

    def environment(self):
        return {"DISPLAY": self.display, "XAUTHORITY": self.client_auth}

    def _import_command(self, crop):
        """ImageMagick's capture of the root window, cut to crop=(left, top, right, bottom)
        within the screen when given."""
        command = ["import", "-display", self.display, "-window", "root"]
        if crop:
            left, top, right, bottom = crop
            left, top = max(left, 0), max(top, 0)
            right, bottom = min(right, self.width), min(bottom, self.height)
            command += ["-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage"]
        return command

    def screenshot(self, path, crop=None):
        """Writes the whole screen, or the rectangle crop=(left, top, right, bottom), as PNG."""
        command = self._import_command(crop)
        subprocess.run(command + [path], check=True, env={**os.environ, **self.environment()},
                       timeout=30)
        return path

    def pixels(self, crop=None):
        """The screen, or the rectangle crop=(left, top, right, bottom), as (width, height,
        bytes of R, G, B from the top left, row by row)."""
        command = self._import_command(crop)
        data = subprocess.run(command + ["-depth", "8", "ppm:-"], check=True, capture_output=True,
                              env={**os.environ, **self.environment()}, timeout=30).stdout
        # P6 header: magic, width, height, maximum value, each followed by one blank.
        fields, position = [], 0
        while len(fields) < 4:
            while data[position:position + 1].isspace():
                position += 1
            end = position
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[position:end])
            position = end
        width, height = int(fields[1]), int(fields[2])
        return width, height, data[position + 1:position + 1 + width * height * 3]

    def stop(self):
        if self.process:
            end_process(self.process)
            self.process = None
