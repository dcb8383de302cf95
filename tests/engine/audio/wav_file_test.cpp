/*
 * Builds WAV files in memory and checks how they decode into mono clips at 44100 Hz. The Put
 * functions append little-endian fields and tags, WavBytes assembles them into a plain file, and
 * DecodeWav reads the bytes together with a name for its messages. Only the round trip, which goes
 * through WriteWavFile and LoadWavFile, and the missing-file test use paths.
 */
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace nf {
namespace {

// The process id keeps test processes that run at the same time from overwriting each other's
// files.
std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("nightfort-audio-" + std::to_string(::getpid()) + "-" + name);
}

// Writes the low byte first, as WAV requires, whatever the byte order of the machine. Bits above
// the lowest 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Low half first, so 44100, or 0xAC44, becomes the bytes 44 AC 00 00.
void Put32(std::vector<std::uint8_t>& out, unsigned value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
  for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

// A canonical WAV file around `data` (already in the given layout).
std::vector<std::uint8_t> WavBytes(unsigned format, unsigned channels, unsigned rate, unsigned bits,
                                   const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  // The size leaves out the RIFF tag and the size field itself: 4 bytes of "WAVE", 8 + 16 of the
  // fmt chunk and 8 of the data header make 36.
  Put32(out, static_cast<unsigned>(36 + data.size()));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, format);
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second, then bytes per frame below. Stereo 8-bit at 22050 Hz gives 44100 and 2.
  Put32(out, rate * channels * bits / 8);
  Put16(out, channels * bits / 8);
  Put16(out, bits);
  PutTag(out, "data");
  Put32(out, static_cast<unsigned>(data.size()));
  for (std::uint8_t byte : data) out.push_back(byte);
  return out;
}

TEST(WavFile, AWrittenClipLoadsBackWithinOneStepOf16Bits) {
  std::vector<float> samples(2000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.9f * std::sin(0.05f * static_cast<float>(i));
  samples[7] = 1.5f;  // written clamped
  const std::filesystem::path path = TempPath("round-trip.wav");
  ASSERT_TRUE(WriteWavFile(path, AudioClip("written", samples)).ok());

  Result<AudioClip> loaded = LoadWavFile(path);
  // Deleting the file before the checks means that a fatal failure leaves nothing behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  ASSERT_EQ(loaded->sampleCount(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The expected value is clamped as well, so sample 7 has to come back as 1 and not as 1.5 or
    // wrapped to a negative number.
    ASSERT_NEAR(loaded->samples()[i], std::clamp(samples[i], -1.0f, 1.0f), 1.0 / 32767.0) << "sample " << i;
  }
  EXPECT_EQ(loaded->name(), path.string());
}

TEST(WavFile, Stereo8BitAtAnotherRateIsDownmixedAndResampled) {
  // 100 frames at 22050 Hz: left at +0.5, right at 0, so the mono mix is +0.25.
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 100; ++i) {
    // 8-bit WAV samples are unsigned with silence at 128, so 192 is (192 - 128) / 128 = 0.5 and
    // 128 is 0.
    data.push_back(192);
    data.push_back(128);
  }
  Result<AudioClip> clip = DecodeWav(WavBytes(1, 2, 22050, 8, data), "stereo.wav");
  ASSERT_TRUE(clip.ok()) << clip.message();
  // Going from 22050 to 44100 Hz doubles the frames while the length in seconds stays. A constant
  // input has to stay constant, also at the last samples, where interpolation has no following
  // frame.
  EXPECT_EQ(clip->sampleCount(), 200u);
  EXPECT_NEAR(clip->length(), 100.0 / 22050.0, 1e-9);
  for (float sample : clip->samples()) ASSERT_NEAR(sample, 0.25f, 1e-6);
}

TEST(WavFile, AnExtensibleHeaderWithPcmInsideLoads) {
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  // 4 bytes of "WAVE", 8 + 40 of the longer fmt chunk, and 8 + 4 of the data chunk.
  Put32(out, 4 + 48 + 12);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 40);
  // The tag of the extensible format, which moves the real format into the first two bytes of the
  // sub-format GUID.
  Put16(out, 0xFFFE);
  Put16(out, 1);
  Put32(out, 44100);
  Put32(out, 88200);
  Put16(out, 2);
  Put16(out, 16);
  Put16(out, 22);     // extension size
  Put16(out, 16);     // valid bits
  Put32(out, 0x4);    // channel mask: front centre
  Put16(out, 1);      // sub-format GUID, starting with the PCM tag
  // Fills the GUID up to 16 bytes. The zeros are not the usual PCM tail, so loading has to work
  // from the tag alone.
  for (int i = 0; i < 14; ++i) out.push_back(0);
  PutTag(out, "data");
  Put32(out, 4);
  Put16(out, 0x4000);  // +0.5
  Put16(out, 0xC000);  // -0.5
  Result<AudioClip> clip = DecodeWav(out, "extensible.wav");
  ASSERT_TRUE(clip.ok()) << clip.message();
  ASSERT_EQ(clip->sampleCount(), 2u);
  // An exact comparison works because 0x4000 is 16384 and 16384 / 32768 is exactly 0.5; a scale of
  // 32767 would give 0.500015. The file is already at the clip's rate, so resampling changes
  // nothing either.
  EXPECT_EQ(clip->samples()[0], 0.5f);
  EXPECT_EQ(clip->samples()[1], -0.5f);
}

TEST(WavFile, ResamplingKeepsAToneAtItsPitch) {
  // One second of a 1 kHz tone at 48 kHz, 16-bit mono.
  std::vector<std::uint8_t> data;
  for (int i = 0; i < 48000; ++i) {
    const auto value = static_cast<int>(std::lround(20000.0 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / 48000.0)));
    // The mask keeps the low 16 bits of the two's complement value, so -1 is stored as 0xFFFF.
    Put16(data, static_cast<unsigned>(value) & 0xFFFF);
  }
  Result<AudioClip> clip = DecodeWav(WavBytes(1, 1, 48000, 16, data), "tone.wav");
  ASSERT_TRUE(clip.ok()) << clip.message();
  EXPECT_EQ(clip->sampleCount(), 44100u);
  int crossings = 0;
  for (std::size_t i = 1; i < clip->sampleCount(); ++i) {
    if ((clip->samples()[i - 1] < 0) != (clip->samples()[i] < 0)) ++crossings;
  }
  // 1000 cycles with two crossings each. Together with the sample count above, which makes the
  // clip one second long, this fixes the pitch.
  EXPECT_NEAR(crossings, 2000, 2);
}

TEST(WavFile, BadFilesNameTheFileAndWhatWasExpected) {
  std::vector<std::uint8_t> truncated = WavBytes(1, 1, 44100, 16, std::vector<std::uint8_t>(8, 0));
  truncated.resize(30);  // cuts the fmt chunk short
  std::vector<std::uint8_t> noData = WavBytes(1, 1, 44100, 16, {});
  // 12 bytes of RIFF header and 24 of the fmt chunk make 36, so the file stops just before the
  // data chunk's header.
  noData.resize(36);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* fragment;
  };
  const Case cases[] = {
      {"not a WAV file", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "expected a RIFF WAVE file"},
      {"24-bit samples", WavBytes(1, 1, 44100, 24, std::vector<std::uint8_t>(6, 0)), "expected 8- or 16-bit samples, got 24-bit"},
      {"float samples", WavBytes(3, 1, 44100, 32, std::vector<std::uint8_t>(8, 0)), "expected PCM (format 1), got format 3"},
      {"three channels", WavBytes(1, 3, 44100, 16, std::vector<std::uint8_t>(6, 0)), "expected 1 or 2 channels, got 3"},
      {"an absurd rate", WavBytes(1, 1, 10, 16, std::vector<std::uint8_t>(2, 0)), "expected a sample rate"},
      {"a truncated chunk", truncated, "runs past the end"},
      {"no data chunk", noData, "no data chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result<AudioClip> clip = DecodeWav(c.bytes, "sounds/bad.wav");
    ASSERT_FALSE(clip.ok());
    // The match can only be at position 0, so the message has to start with the name given to
    // DecodeWav.
    EXPECT_EQ(clip.message().rfind("sounds/bad.wav: ", 0), 0u) << clip.message();
    EXPECT_NE(clip.message().find(c.fragment), std::string::npos) << clip.message();
  }
}

TEST(WavFile, AMissingFileIsAnErrorNamingIt) {
  // The directory does not exist either, so opening the file fails.
  Result<AudioClip> clip = LoadWavFile("/nonexistent/nightfort/shot.wav");
  ASSERT_FALSE(clip.ok());
  EXPECT_NE(clip.message().find("/nonexistent/nightfort/shot.wav"), std::string::npos);
}

}  // namespace
}  // namespace nf
