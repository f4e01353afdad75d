// The browser's side of the link opener (platform/web/web_url_opener.h). The game asks right
// after the player's tap on a link, while the browser still lets the page open a tab.
mergeInto(LibraryManager.library, {
  closet_open_url: function(url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },
});
