"""Real Windows programs under Wine on a private Xvfb display, driven by windriver.exe."""
