// The music layer's reset: each file clears its own globals.
#include "music/music.h"

#include "music/music_internal.h"

void ResetMusicGlobals() {
  ResetPlayerStateGlobals();
  ResetModuleGlobals();
  ResetSequencerGlobals();
  ResetSoundBlasterGlobals();
}
