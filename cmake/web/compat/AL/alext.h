/* The few OpenAL Soft extension names the sound backend uses, for emscripten's OpenAL, whose
   headers have none of them. Values as OpenAL Soft defines them; emscripten ignores the
   attributes it does not know, and has no loopback device (its functions are looked up at run
   time and found missing). */
#ifndef PADDOCK_WEB_ALEXT_H
#define PADDOCK_WEB_ALEXT_H
#include <AL/al.h>
#include <AL/alc.h>

#define ALC_FLOAT_SOFT 0x1406
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_HRTF_SOFT 0x1992
#define ALC_MONO_SOFT 0x1500
/* emscripten's OpenAL has no output limiter and refuses a context asked for with an attribute
   it does not know: the limiter's request goes in as ALC_MONO_SOURCES, a hint it takes. */
#define ALC_OUTPUT_LIMITER_SOFT ALC_MONO_SOURCES
#define ALC_STEREO_SOFT 0x1501
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef ALCboolean (*LPALCISRENDERFORMATSUPPORTEDSOFT)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#endif
