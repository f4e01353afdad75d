#pragma once
// What a session's recorders kept of the game's use of its services (sounds played, haptic
// pulses, analytics events, ad requests, addresses opened, shares offered): the view the state
// dump's sections read, so they depend on the recorders and not on the session that owns them.

#include "session/recording_ads.h"
#include "session/recording_analytics.h"
#include "session/recording_audio.h"
#include "session/recording_haptics.h"
#include "session/recording_links.h"
#include "session/recording_share.h"

struct SessionRecords {
  const RecordingAudio& sounds;
  const RecordingHaptics& haptics;
  const RecordingAnalytics& analytics;
  const RecordingAds& ads;
  const RecordingLinks& links;
  const RecordingShare& shares;
};
