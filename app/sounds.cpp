// The sounds the shell plays for clicks, taps and requests, at the shell's own volumes.
#include "app/app_state.h"
#include "scene/motifs/motifs.h"
#include "scene/tree/tree.h"
#include "sound/sfx.h"

namespace app {

void play_click_sound(int answer) {
  switch (answer) {
    case tree::kClickBurst: sfx::play(sfx::Sound::chime, 0.8f); break;
    case tree::kClickPresent: sfx::play(sfx::Sound::bell, 0.8f); break;
    case tree::kClickSquirrel: sfx::play(sfx::Sound::chirp, 0.7f); break;
    default: break;
  }
}

// The festival scenes are busier to look at, so their sounds stay softer.
void play_motif_sound(int answer) {
  switch (answer) {
    case motifs::kClickChime: sfx::play(sfx::Sound::chime, 0.6f); break;
    case motifs::kClickBell: sfx::play(sfx::Sound::bell, 0.6f); break;
    case motifs::kClickSoftBell: sfx::play(sfx::Sound::bell, 0.4f); break;
    default: break;
  }
}

void shake_with_rustle() {
  const bool snow_fell = tree::shake();
  sfx::play(sfx::Sound::rustle, snow_fell ? 0.8f : 0.5f);
}

}  // namespace app
