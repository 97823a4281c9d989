"""The one runner of every harness test script: the command line, a fresh artifacts folder,
the session, a screenshot of a failure, the result line and the exit code."""
import shutil
import signal
import sys
import time
import traceback


def _raise_on_terminate(signum, _frame):
    # ctest's timeout and Ctrl-C end up here: unwind so the session ends its processes.
    raise SystemExit(f"stopped by signal {signum}")


def run_session(parser, open_session, test):
    """Parses the command line (it must define --artifacts), then runs test(session, *args) in
    the session that open_session(options) returns as (context manager, args); exits with 0
    (passed) or 1."""
    options = parser.parse_args()
    signal.signal(signal.SIGTERM, _raise_on_terminate)
    signal.signal(signal.SIGINT, _raise_on_terminate)
    # Screenshots of an earlier run would pass for this one's.
    shutil.rmtree(options.artifacts, ignore_errors=True)
    started = time.monotonic()
    try:
        manager, args = open_session(options)
        with manager as session:
            try:
                test(session, *args)
            except BaseException:
                try:
                    session.screenshot("failure")
                except Exception:  # the screen may be gone with the failure
                    pass
                raise
    except BaseException:
        traceback.print_exc()
        print(f"FAILED after {time.monotonic() - started:.1f} s; artifacts in {options.artifacts}")
        sys.exit(1)
    print(f"passed in {time.monotonic() - started:.1f} s; artifacts in {options.artifacts}")
    sys.exit(0)
