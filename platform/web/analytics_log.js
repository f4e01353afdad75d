// The browser's side of the analytics clients (platform/web/web_analytics.h): the latest lines
// in one entry of the page's local storage. An entry that is not a list of lines (written by
// something else, cut short) is started again rather than refused for ever.
mergeInto(LibraryManager.library, {
  closet_analytics_keep__deps: ['$localStorageWhy'],
  closet_analytics_keep: function(key, line, kept, why, whySize) {
    try {
      const name = UTF8ToString(key);
      let lines;
      try {
        lines = JSON.parse(window.localStorage.getItem(name) || '[]');
      } catch (e) {
      }
      if (!Array.isArray(lines)) lines = [];
      lines.push(UTF8ToString(line));
      if (lines.length > kept) lines.splice(0, lines.length - kept);
      window.localStorage.setItem(name, JSON.stringify(lines));
      return 1;
    } catch (e) {
      localStorageWhy(e, why, whySize);
      return 0;
    }
  },
});
