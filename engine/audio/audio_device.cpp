#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <dlfcn.h>

#include <span>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace nf {
namespace {

// 1024 samples ≈ 23 ms: short enough that a shot sounds with its muzzle flash.
constexpr Uint16 kBufferSamples = 1024;

// Runs on SDL's audio thread.
void FillBuffer(void* userdata, Uint8* stream, int length) {
  auto* mixer = static_cast<AudioMixer*>(userdata);
  const auto samples = static_cast<std::size_t>(length) / sizeof(float);
  mixer->Render(std::span<float>(reinterpret_cast<float*>(stream), samples));
}

// ALSA's own error reporter, which prints a screen of lines to stderr when a machine has
// no sound card; SDL's message says the same in one line.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// SDL loads ALSA itself when it tries that driver; its handler is set on the same shared
// library first. The library stays loaded for the run, as SDL keeps it too. Without ALSA
// there is nothing to quiet.
void QuietAlsaErrors() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
}

}  // namespace

Result<std::unique_ptr<AudioDevice>> AudioDevice::Open(AudioMixer& mixer) {
  using Opened = Result<std::unique_ptr<AudioDevice>>;
  QuietAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return Opened::Error(std::string("SDL audio did not start: ") + SDL_GetError());
  }
  SDL_AudioSpec wanted{};
  wanted.freq = AudioClip::kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = FillBuffer;
  wanted.userdata = &mixer;
  SDL_AudioSpec obtained{};
  // No allowed changes: SDL converts our mono float stream to the hardware's format.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (id == 0) {
    std::string message = std::string("no output device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Opened::Error(std::move(message));
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  std::string description = std::string(driver ? driver : "unknown driver") + ", " +
                            std::to_string(obtained.freq) + " Hz";
  SDL_PauseAudioDevice(id, 0);
  return std::unique_ptr<AudioDevice>(new AudioDevice(id, std::move(description)));
}

AudioDevice::~AudioDevice() {
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace nf
