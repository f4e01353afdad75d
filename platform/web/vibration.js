// The browser's side of the haptics (platform/web/vibration_haptics.cpp).
mergeInto(LibraryManager.library, {
  closet_vibrate: function(milliseconds) {
    // Browsers without vibration, and pages the player has not touched yet, feel nothing.
    if (navigator.vibrate) navigator.vibrate(milliseconds);
  },
});
