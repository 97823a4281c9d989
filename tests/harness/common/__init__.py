"""What the Wine and the X11 harnesses share: waiting for conditions, owning processes, a
private Xvfb with its own cookie, and the one runner of a test script."""
