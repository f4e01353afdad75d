// The game's word to its page (web/page/shell.html), which shows the loading screen and, if it
// comes to that, why the game cannot start.
mergeInto(LibraryManager.library, {
  closet_page_first_frame: function() {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
  closet_page_failed: function(message) {
    if (Module['onFailure']) Module['onFailure'](UTF8ToString(message));
  },
});
