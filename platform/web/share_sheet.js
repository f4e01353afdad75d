// The browser's side of the share sheet (platform/web/web_share_sheet.h). A share is offered
// right after the player's tap on a share button, while the browser still counts the page as
// touched, which both the system's sheet and the clipboard ask for. What became of it is kept
// for the game to ask (closet_share_outcome): 0 while open, 1 sent to an app, 2 closed by the
// player, 3 downloaded with the text copied, 4 downloaded.
mergeInto(LibraryManager.library, {
  $shareSheet: {outcome: 2},

  // The picture as a download of its own name, and the text on the clipboard if the browser
  // lets the page write it there; resolves to the outcome.
  $shareAsDownload: function(picture, text) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(picture);
    link.download = picture.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser has taken the picture once the download started; a minute is plenty.
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    const copyByHand = () => {
      const box = document.createElement('textarea');
      box.value = text;
      box.setAttribute('readonly', '');
      box.style.position = 'fixed';
      box.style.opacity = '0';
      document.body.appendChild(box);
      box.select();
      let copied = false;
      try {
        copied = document.execCommand('copy');
      } catch (e) {
      }
      box.remove();
      return copied;
    };
    const copying = navigator.clipboard && navigator.clipboard.writeText ?
        navigator.clipboard.writeText(text).then(() => true, copyByHand) :
        Promise.resolve(copyByHand());
    return copying.then((copied) => copied ? 3 : 4);
  },

  closet_share_offer__deps: ['$shareSheet', '$shareAsDownload'],
  closet_share_offer: function(subject, text, bytes, size, fileName) {
    const message = UTF8ToString(text);
    const picture =
        new File([HEAPU8.slice(bytes, bytes + size)], UTF8ToString(fileName), {type: 'image/png'});
    const data = {title: UTF8ToString(subject), text: message, files: [picture]};
    const settle = (outcome) => {
      shareSheet.outcome = outcome;
    };
    shareSheet.outcome = 0;
    if (navigator.share && navigator.canShare && navigator.canShare(data)) {
      navigator.share(data).then(() => settle(1), (error) => {
        // Closed by the player; anything else (the touch came too long ago, the system
        // refused) still lets the player have the picture.
        if (error && error.name === 'AbortError') {
          settle(2);
        } else {
          shareAsDownload(picture, message).then(settle);
        }
      });
    } else {
      shareAsDownload(picture, message).then(settle);
    }
  },

  closet_share_outcome__deps: ['$shareSheet'],
  closet_share_outcome: function() {
    return shareSheet.outcome;
  },
});
