// sdlAudioLibraries.h -- SDL2_mixer and FluidSynth, loaded when the sound
// device opens rather than with the program.
//
// Between them they bring some forty libraries (GLib, libsndfile, JACK,
// PulseAudio ...) whose loading took a fifth of the time to the first frame;
// they now load on the sound device's own thread.
#pragma once

#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <string>

// The formatter cannot settle on one layout for these lists.
// clang-format off
#define RAVMEL_MIXER_CALLS(X) \
    X(Mix_OpenAudio) X(Mix_QuerySpec) X(Mix_AllocateChannels) X(Mix_Volume) \
    X(Mix_QuickLoad_RAW) X(Mix_FreeChunk) X(Mix_HaltChannel) X(Mix_PlayChannelTimed) \
    X(Mix_HookMusic)

#define RAVMEL_SYNTH_CALLS(X) \
    X(new_fluid_settings) X(fluid_settings_setnum) X(fluid_settings_setstr) \
    X(fluid_settings_setint) X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_set_gain) \
    X(fluid_synth_sfload) X(fluid_synth_write_s16) X(fluid_synth_system_reset) \
    X(new_fluid_player) X(delete_fluid_player) X(fluid_player_add_mem) \
    X(fluid_player_set_loop) X(fluid_player_play) X(fluid_player_stop)
// clang-format on

#define RAVMEL_DECLARE_CALL(name) decltype(&::name) name = nullptr;

struct MixerCalls {
    RAVMEL_MIXER_CALLS(RAVMEL_DECLARE_CALL)
};
struct SynthCalls {
    RAVMEL_SYNTH_CALLS(RAVMEL_DECLARE_CALL)
    void (*omp_set_num_threads)(int) = nullptr; // FluidSynth's OpenMP runtime, if it has one
};

extern MixerCalls mixer;
extern SynthCalls synth;

// Load SDL2_mixer and FluidSynth and find their calls; false, with the
// reason, when one cannot be used. Loading again does nothing.
bool loadMixer(std::string& error);
bool loadSynth(std::string& error);
