// The sound cue: the file crrect_answer3.mp3 of the program folder, opened at start-up under
// one alias and closed at the end. Windows play it after finishing long work when the sound
// setting is on. Every call ignores failures: without the file there is simply no sound.
#pragma once
#include <string_view>

namespace kz {

inline constexpr std::string_view kSoundCueFileName = "crrect_answer3.mp3";

void soundCueOpen();
// Stops the cue and plays it from its start.
void soundCuePlay();
// Stops and closes the cue.
void soundCueClose();

}  // namespace kz
