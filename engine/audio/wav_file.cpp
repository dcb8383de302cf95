/*
 * Turns WAV bytes into a mono clip at the engine's rate, and clips back into WAV bytes.
 * LoadWavFile checks the size, reads the whole file and hands it to DecodeWav, which walks the
 * chunks, then decodes frame by frame and resamples. WriteWavFile builds the complete file in
 * memory before it opens the target. The helpers assemble numbers byte by byte, so the
 * little-endian layout does not depend on the host; ReadU16, ReadU32 and TagIs do no bounds
 * checks, so callers must make sure the bytes exist.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace nf {
namespace {

// Larger files are not sound effects; refusing them keeps a bad path from eating memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
constexpr std::uint16_t kFormatPcm = 1;
// Extensible files carry their real format code later in the fmt chunk, where DecodeWav looks it
// up.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

bool TagIs(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// DecodeWav keeps one only after its checks pass, so channels is 1 or 2, bits are 8 or 16, and
// later divisions by them are never by zero.
struct WavFormat {
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
};

// One PCM frame as a mono value: the channels' mean, scaled to -1–1.
float DecodeFrame(std::span<const std::uint8_t> frame, const WavFormat& format) {
  float sum = 0.0f;
  for (std::size_t c = 0; c < format.channels; ++c) {
    // 8-bit WAV samples are unsigned with silence at 128, so 0 gives -1 and 255 about 0.992;
    // 16-bit ones are signed, so 0x8000 gives -1.
    if (format.bitsPerSample == 8) {
      sum += (static_cast<float>(frame[c]) - 128.0f) / 128.0f;
    } else {
      const auto raw = static_cast<std::int16_t>(ReadU16(frame, c * 2));
      sum += static_cast<float>(raw) / 32768.0f;
    }
  }
  // The mean keeps stereo in range: 16-bit values 16384 and 0 give (0.5 + 0) / 2 = 0.25.
  return sum / static_cast<float>(format.channels);
}

// Linear interpolation onto the engine's rate; sound effects need nothing finer.
std::vector<float> Resample(const std::vector<float>& in, std::uint32_t fromRate) {
  if (fromRate == static_cast<std::uint32_t>(AudioClip::kSampleRate) || in.empty()) return in;
  const double step = static_cast<double>(fromRate) / AudioClip::kSampleRate;
  // Keeps the duration: 100 samples at half the engine's rate give step 0.5 and 200 outputs, and
  // output 3 lies at 1.5, halfway between inputs 1 and 2.
  const auto count = static_cast<std::size_t>(
      std::llround(static_cast<double>(in.size()) * AudioClip::kSampleRate / fromRate));
  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double position = static_cast<double>(i) * step;
    const auto index = std::min(static_cast<std::size_t>(position), in.size() - 1);
    // The last input has no successor, so it blends with itself and is held to the end.
    const std::size_t next = std::min(index + 1, in.size() - 1);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    out[i] = in[index] + (in[next] - in[index]) * fraction;
  }
  return out;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
  for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace

Result<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string_view sourceName) {
  const std::string source(sourceName);
  if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
    return Result<AudioClip>::Error(source + ": expected a RIFF WAVE file (it does not start with RIFF....WAVE)");
  }
  std::optional<WavFormat> format;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t at = 12;
  // Each chunk has a 4-byte tag and a 4-byte size before its body; fewer than 8 bytes left over
  // end the walk without an error.
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = ReadU32(bytes, at + 4);
    const std::size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas body
    // + size could where size_t has 32 bits.
    if (size > bytes.size() - body) {
      if (!TagIs(bytes, at, "data")) {
        return Result<AudioClip>::Error(source + ": a chunk runs past the end of the file (truncated file?)");
      }
      // A writer that died before patching the data size: take what is there.
      data = bytes.subspan(body);
      break;
    }
    if (TagIs(bytes, at, "fmt ")) {
      if (size < 16) return Result<AudioClip>::Error(source + ": fmt chunk: expected at least 16 bytes");
      std::uint16_t tag = ReadU16(bytes, body);
      // The sub-format field starts 24 bytes in with the format code. A chunk under 40 bytes does
      // not hold the whole field, so its tag stays extensible and is refused below.
      if (tag == kFormatExtensible && size >= 40) tag = ReadU16(bytes, body + 24);
      WavFormat parsed{ReadU16(bytes, body + 2), ReadU32(bytes, body + 4), ReadU16(bytes, body + 14)};
      if (tag != kFormatPcm) {
        return Result<AudioClip>::Error(source + ": fmt chunk: expected PCM (format 1), got format " +
                                        std::to_string(tag));
      }
      if (parsed.bitsPerSample != 8 && parsed.bitsPerSample != 16) {
        return Result<AudioClip>::Error(source + ": fmt chunk: expected 8- or 16-bit samples, got " +
                                        std::to_string(parsed.bitsPerSample) + "-bit");
      }
      if (parsed.channels < 1 || parsed.channels > 2) {
        return Result<AudioClip>::Error(source + ": fmt chunk: expected 1 or 2 channels, got " +
                                        std::to_string(parsed.channels));
      }
      if (parsed.sampleRate < 1000 || parsed.sampleRate > 384000) {
        return Result<AudioClip>::Error(source + ": fmt chunk: expected a sample rate of 1000–384000 Hz, got " +
                                        std::to_string(parsed.sampleRate));
      }
      format = parsed;
    } else if (TagIs(bytes, at, "data")) {
      data = bytes.subspan(body, size);
    }
    at = body + size + (size & 1u);  // chunks are padded to an even size
  }
  // Checked after the walk, so a complete data chunk may also come before fmt. If either kind
  // repeats, the last one read counts.
  if (!format) return Result<AudioClip>::Error(source + ": no fmt chunk (expected one before the data)");
  if (!data) return Result<AudioClip>::Error(source + ": no data chunk");

  const std::size_t frameBytes = static_cast<std::size_t>(format->channels) * (format->bitsPerSample / 8u);
  // Rounds down, so an incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2 frames
  // of 4 bytes, and 2 bytes are ignored.
  const std::size_t frames = data->size() / frameBytes;
  std::vector<float> mono(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    mono[i] = DecodeFrame(data->subspan(i * frameBytes, frameBytes), *format);
  }
  return AudioClip(source, Resample(mono, format->sampleRate));
}

Result<AudioClip> LoadWavFile(const std::filesystem::path& path) {
  std::error_code ec;
  // With an error_code a missing file is reported through ec instead of an exception.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Result<AudioClip>::Error(path.string() + ": cannot read the file (" + ec.message() + ")");
  if (size > kMaxFileBytes) {
    return Result<AudioClip>::Error(path.string() + ": expected a sound effect under 64 MiB, got " +
                                    std::to_string(size) + " bytes");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return Result<AudioClip>::Error(path.string() + ": cannot open the file");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Getting fewer bytes than file_size promised sets the fail state, so a partly filled buffer is
  // not decoded.
  if (!in) return Result<AudioClip>::Error(path.string() + ": reading the file failed");
  return DecodeWav(bytes, path.string());
}

Status WriteWavFile(const std::filesystem::path& path, const AudioClip& clip) {
  const auto dataBytes = static_cast<std::uint32_t>(clip.sampleCount() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 100 samples make 200 data bytes, a RIFF
  // size of 236 and a file of 244 bytes.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, kFormatPcm);
  PutU16(out, 1);
  PutU32(out, AudioClip::kSampleRate);
  // Bytes per second, then bytes per frame and bits per sample; all three follow from one 16-bit
  // channel and must change together.
  PutU32(out, AudioClip::kSampleRate * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (float sample : clip.samples()) {
    // The reader divides by 32768; writing with the same scale makes the round trip exact to a step.
    const long scaled = std::lround(static_cast<double>(std::clamp(sample, -1.0f, 1.0f)) * 32768.0);
    // +1.0 scales to 32768, one above the int16 range, and would turn into -32768 without this
    // clamp.
    const auto value = static_cast<std::int16_t>(std::clamp(scaled, -32768L, 32767L));
    PutU16(out, static_cast<std::uint16_t>(value));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return Status::Error(path.string() + ": cannot open the file for writing");
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file) return Status::Error(path.string() + ": writing the file failed");
  return Status::Ok();
}

}  // namespace nf
