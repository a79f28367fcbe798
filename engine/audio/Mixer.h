// The software mixer: a fixed set of voices of 16-bit clips summed into float stereo, either
// pulled by the SDL audio device from its own thread or, with the silent device, rendered on
// the main thread by Update() so that tests and headless runs see sounds start and end exactly
// as a device would play them. Clips play at their own rate: a voice steps through its clip at
// pitch x clip rate / output rate. Streamed clips are read from their files as they play.
//
// Threads: every call here is for the main thread. The main thread keeps its own view of
// each voice (playing, gain, pitch, position) and sends changes to the mixing side through
// a lock-free queue; the mixing side reports progress through atomics that Update() reads.
// Neither side ever waits for the other.
//
// The frame loop owes it: Open(headless) at start-up, Update(unscaled delta) once per frame
// after the game's updates, Close() before SDL shuts down. The device opens on a thread of
// its own; until it is ready (and when it can't be had) the silent device plays every voice,
// so sounds started early go on from where they are when the device takes over.
#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// One voice of the mixer. A handle stays safe to use after its voice ends: it then simply
// stops matching (IsPlaying is false, changes are ignored).
struct VoiceId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: no voice
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

class Mixer {
public:
    // The rate of the game's sounds, asked of the device so that they play without conversion.
    static constexpr int kPreferredRate = 44100;
    static constexpr int kDeviceBufferFrames = 1024;
    static constexpr int kMaxVoices = 128;
    // Gain changes and stops glide over this many frames (about 5 ms) so they never click.
    static constexpr int kRampFrames = 256;
    // The limiter keeps the sum's peaks at or below this level.
    static constexpr float kLimiterCeiling = 0.9f;

    // Opens the audio output and returns at once: the silent device now, and unless `silent`
    // the SDL device (float stereo at kPreferredRate or the device's own rate) on a thread,
    // taken over by a later Update(). When no device can be opened the mixer logs a warning
    // and stays silent. Reopening closes first.
    static void Open(bool silent);
    // Stops every voice and closes the device. Handles from before stay harmless. Waits for
    // the device only when it is still being opened.
    static void Close();
    static bool isOpen();
    static bool isSilent();       // open without a device (or not open)
    static bool deviceOpening();  // the device is still being opened
    static int outputRate();      // the rate voices are mixed at; kPreferredRate until a device says otherwise

    // Once per frame. Silent: mixes `unscaledDeltaSeconds` worth of audio, advancing every
    // voice as a device would. With a device: takes in what the device thread has played.
    // Either way, hands over the commands queued since the last call.
    static void Update(float unscaledDeltaSeconds);
    // How many times Update() has run since start-up (lets a harness tell whether the frame loop drives it).
    static int64_t updateCount();

    // Starts `clip` at the given gain (>= 0) and pitch (playback speed, 0..8; 0 holds the voice
    // where it is). An empty handle, logged, when every voice is busy or the mixer isn't open.
    static VoiceId Play(std::shared_ptr<const AudioClip> clip, float gain, float pitch, bool loop);
    // Changes a playing voice's gain (it glides there) and pitch. Changes are folded per voice
    // and sent at the next Update() or Mix(): the last one of a frame wins.
    static void SetParams(VoiceId voice, float gain, float pitch);
    // Stops a voice with a short fade. IsPlaying() turns false at once.
    static void Stop(VoiceId voice);
    static bool IsPlaying(VoiceId voice);
    // What the main thread last gave the voice; 0 when it isn't playing.
    static float Gain(VoiceId voice);
    static float Pitch(VoiceId voice);
    // Position in the clip in seconds, as of the last Update(); 0 when the voice isn't playing.
    static double Position(VoiceId voice);
    // Voices that are playing, as the main thread sees them.
    static int playingVoices();

    // Renders the next `frames` frames of interleaved stereo into `out`, exactly as the device
    // callback does, and takes in the progress. Only with the silent device (tests and
    // benchmarks pull the mix through it); with a real device it logs an error and writes silence.
    static void Mix(float* out, int frames);

    // What the mixing has cost: CPU time spent inside the mixing (device callback or silent
    // render) against the audio time it produced.
    struct Stats {
        double mixSeconds = 0;
        double audioSeconds = 0;
        int64_t blocks = 0;
    };
    static Stats stats();
    static void ResetStats();
};

}  // namespace engine
