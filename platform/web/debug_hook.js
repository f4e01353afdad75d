// The page's `tidyCloset` object, which the browser tests read (platform/web/debug_hook.h).
// Points are in CSS pixels from the page's top left, where a touch would land.
window['tidyCloset'] = {
  // The analytics events the page keeps (platform/web/web_analytics.h), oldest first.
  'analytics': function() {
    return JSON.parse(localStorage.getItem('tidy-closet.analytics') || '[]').map(JSON.parse);
  },
  'state': function() {
    return JSON.parse(UTF8ToString(_closet_state()));
  },
  'target': function(name) {
    const size = lengthBytesUTF8(name) + 1;
    const text = _malloc(size);
    stringToUTF8(name, text, size);
    const answer = JSON.parse(UTF8ToString(_closet_target(text)));
    _free(text);
    if (answer['error']) throw new Error(name + ': ' + answer['error']);
    const canvas = Module['canvas'];
    const box = canvas.getBoundingClientRect();
    return {
      'x': box.left + answer['x'] * box.width / canvas.width,
      'y': box.top + (canvas.height - answer['y']) * box.height / canvas.height,
    };
  },
};
