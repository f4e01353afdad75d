// The game's word to its page (web/page/shell.html), which shows the loading screen and, if it
// comes to that, why the game cannot start.
mergeInto(LibraryManager.library, {
  closet_page_first_frame: function() {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
  // The canvas's safe area: how far in from each of its edges (top, right, bottom, left, in CSS
  // pixels) the phone covers it, written to `out` as four floats. The page's #safe-area probe
  // is padded by the browser's env(safe-area-inset-*) over the whole viewport; the canvas may
  // be narrower than the viewport, so only the part of each inset over the canvas counts.
  closet_page_safe_area: function(out) {
    const probe = document.getElementById('safe-area');
    const canvas = Module['canvas'];
    let insets = [0, 0, 0, 0];
    if (probe && canvas) {
      const pad = getComputedStyle(probe);
      const view = probe.getBoundingClientRect();
      const c = canvas.getBoundingClientRect();
      insets = [
        view.top + parseFloat(pad.paddingTop) - c.top,
        c.right - (view.right - parseFloat(pad.paddingRight)),
        c.bottom - (view.bottom - parseFloat(pad.paddingBottom)),
        view.left + parseFloat(pad.paddingLeft) - c.left,
      ];
    }
    for (let i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = Math.max(0, insets[i] || 0);
  },
  // How much of the loading bar the page's loader has filled (0 to 1).
  closet_page_loader_share: function() {
    return Module['loaderShare'] ? Module['loaderShare']() : 0;
  },
  closet_page_failed: function(message) {
    if (Module['onFailure']) Module['onFailure'](UTF8ToString(message));
  },
});
