// The browser's side of the stored values (platform/web/local_storage_prefs.cpp): the page's
// local storage, where every write is kept at once. A browser may refuse the storage outright
// (storage switched off, some private windows: it cannot be read) or refuse a write (full: it is
// still read); both come back to the game as a reason, never as an exception.
mergeInto(LibraryManager.library, {
  $localStorageText: function(text) {
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  },
  $localStorageWhy: function(error, why, size) {
    stringToUTF8(
        error && error.name ? error.name + ': ' + error.message : String(error), why, size);
  },

  // Whether the storage can be read; a full one can, and writing is not tried here.
  closet_storage_readable__deps: ['$localStorageWhy'],
  closet_storage_readable: function(why, size) {
    try {
      window.localStorage.getItem('tidy-closet.probe');
      return 1;
    } catch (e) {
      localStorageWhy(e, why, size);
      return 0;
    }
  },

  // A copy the caller frees, or 0 when there is no such key.
  closet_storage_get__deps: ['$localStorageText', 'malloc'],
  closet_storage_get: function(key) {
    try {
      return localStorageText(window.localStorage.getItem(UTF8ToString(key)));
    } catch (e) {
      return 0;
    }
  },

  closet_storage_set__deps: ['$localStorageWhy'],
  closet_storage_set: function(key, value, why, size) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      localStorageWhy(e, why, size);
      return 0;
    }
  },

  closet_storage_remove: function(key) {
    try {
      window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
  },

  closet_storage_count: function() {
    try {
      return window.localStorage.length;
    } catch (e) {
      return 0;
    }
  },

  // The key at `index` (a copy the caller frees), or 0 past the end.
  closet_storage_key__deps: ['$localStorageText', 'malloc'],
  closet_storage_key: function(index) {
    try {
      return localStorageText(window.localStorage.key(index));
    } catch (e) {
      return 0;
    }
  },
});
