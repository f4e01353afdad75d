// The browser's side of the game's sound (platform/web/web_audio_backend.cpp): one audio context,
// the clips' buffers, and a buffer source with a gain for each voice while it sounds. A running
// context costs the phone CPU even when silent, so once nothing has sounded for a second it is
// suspended, and resumed for the next sound.
mergeInto(LibraryManager.library, {
  $webAudio: {
    context: null,
    idle: false,  // suspended here for want of anything to play
    idleMs: 1000,
    idleTimer: 0,
    buffers: [],
    voices: null,  // voice -> {source, gain}, while it sounds
    // Voices asked for while the page may not sound: voice -> {buffer, volume, loop, delay,
    // asked}. A browser lets a page sound from the end of the player's first touch, so a sound of
    // that touch's press (the doors it opens) is still played then, a little late; older sounds
    // are dropped (they would all come at once), and loops (the music) begin whenever it is.
    waiting: null,
    lateMs: 500,
    begin: function(voice, buffer, volume, loop, when) {
      const ctx = webAudio.context;
      const source = ctx.createBufferSource();
      source.buffer = webAudio.buffers[buffer];
      source.loop = loop;
      const gain = ctx.createGain();
      gain.gain.value = volume;
      source.connect(gain).connect(ctx.destination);
      source.onended = function() {
        const playing = webAudio.voices.get(voice);
        if (playing && playing.source === source) webAudio.voices.delete(voice);
        gain.disconnect();
        webAudio.settle();
      };
      webAudio.voices.set(voice, {source: source, gain: gain});
      source.start(when);
    },
    beginWaiting: function() {
      const ctx = webAudio.context;
      const now = performance.now();
      // (No destructuring here: emscripten 3.1.6's minifier breaks it.)
      webAudio.waiting.forEach(function(w, voice) {
        if (w.loop || now - w.asked < webAudio.lateMs) {
          webAudio.begin(voice, w.buffer, w.volume, w.loop, ctx.currentTime + w.delay);
        }
      });
      webAudio.waiting.clear();
    },
    // Suspends the context once it has had nothing to play for idleMs.
    settle: function() {
      clearTimeout(webAudio.idleTimer);
      webAudio.idleTimer = setTimeout(function() {
        const ctx = webAudio.context;
        if (ctx.state !== 'running' || webAudio.voices.size || webAudio.waiting.size) return;
        webAudio.idle = true;
        ctx.suspend();
      }, webAudio.idleMs);
    },
  },

  closet_audio_open__deps: ['$webAudio'],
  closet_audio_open: function() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      webAudio.context = new Context();
    } catch (e) {
      return 0;
    }
    const ctx = webAudio.context;
    webAudio.voices = new Map();
    webAudio.waiting = new Map();
    // Browsers let a page sound only once the player has touched it (a touch, a click or a
    // key), some at once; a phone may also stop the sound on its own (a call), which the next
    // touch undoes. A hidden page is silent.
    let allowed = ctx.state === 'running';
    const resume = function() {
      allowed = true;
      if (!document.hidden && !webAudio.idle && ctx.state !== 'running') ctx.resume();
    };
    for (const type of ['touchend', 'mousedown', 'keydown']) {
      document.addEventListener(type, resume, true);
    }
    document.addEventListener('visibilitychange', function() {
      if (document.hidden) {
        ctx.suspend();
      } else if (allowed && (!webAudio.idle || webAudio.waiting.size)) {
        webAudio.idle = false;
        ctx.resume();
      }
    });
    ctx.onstatechange = function() {
      if (ctx.state !== 'running') return;
      allowed = true;
      webAudio.beginWaiting();
      webAudio.settle();
    };
    webAudio.settle();
    return 1;
  },

  closet_audio_buffer__deps: ['$webAudio'],
  closet_audio_buffer: function(samples, frames, channels, rate) {
    let buffer;
    try {
      buffer = webAudio.context.createBuffer(channels, Math.max(frames, 1), rate);
    } catch (e) {
      console.error(
          'sound: a clip of ' + channels + ' channel(s) at ' + rate +
          ' Hz cannot be played here: ' + e);
      return -1;
    }
    const first = samples >> 1;
    for (let c = 0; c < channels; ++c) {
      const out = buffer.getChannelData(c);
      for (let i = 0; i < frames; ++i) out[i] = HEAP16[first + i * channels + c] / 32768;
    }
    webAudio.buffers.push(buffer);
    return webAudio.buffers.length - 1;
  },

  closet_audio_play__deps: ['$webAudio'],
  closet_audio_play: function(voice, buffer, volume, loop, delaySeconds) {
    const ctx = webAudio.context;
    if (ctx.state === 'running' && !webAudio.idle) {
      webAudio.begin(voice, buffer, volume, !!loop, ctx.currentTime + delaySeconds);
    } else {
      webAudio.waiting.set(voice, {
        buffer: buffer,
        volume: volume,
        loop: !!loop,
        delay: delaySeconds,
        asked: performance.now()
      });
      // Played once the context runs again (onstatechange).
      if (webAudio.idle && !document.hidden) {
        webAudio.idle = false;
        ctx.resume();
      }
    }
  },

  closet_audio_stop__deps: ['$webAudio'],
  closet_audio_stop: function(voice) {
    webAudio.waiting.delete(voice);
    const playing = webAudio.voices.get(voice);
    if (!playing) return;
    webAudio.voices.delete(voice);
    playing.source.stop();
    webAudio.settle();
  },

  closet_audio_volume__deps: ['$webAudio'],
  closet_audio_volume: function(voice, volume) {
    const waiting = webAudio.waiting.get(voice);
    if (waiting) waiting.volume = volume;
    const playing = webAudio.voices.get(voice);
    if (playing) playing.gain.gain.value = volume;
  },
});
