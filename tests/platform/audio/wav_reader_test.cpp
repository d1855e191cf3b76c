/*
 * Builds WAV files byte by byte in memory and checks that the reader turns them into mono 16-bit
 * clips, or gives no clip and an exact reason. The helpers stack up: integers go into chunk
 * bodies, chunks into a RIFF container, and a format description plus sample bytes into a whole
 * file. Tests then decode that file as it is, or first cut it short or overwrite a few bytes. The
 * last tests go through real files in a temporary folder and read the failure reason from the log
 * instead.
 */
#include "platform/audio/wav_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "platform/core/log.h"

namespace ph {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low byte first, as RIFF requires, and drops anything above 16 bits: 0x1234 becomes 34
// 12.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutChunk(Bytes& b, const char* id, const Bytes& body) {
  b.insert(b.end(), id, id + 4);
  // The size field leaves out the pad byte: a 3-byte body is declared as 3 but takes up 4, so that
  // the next chunk starts at an even offset.
  Put32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}

// The defaults describe a valid file, 16-bit mono PCM at 8000 Hz, so a test names just the fields
// it changes. The subtype is written only for extensible formats, where it carries the real format
// code.
struct Fmt {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  bool extensible = false;
  uint16_t subtype = 1;
};

Bytes FmtBody(const Fmt& f) {
  Bytes b;
  // Bytes per frame: 16-bit stereo gives 2 * 2 = 4. The integer division turns 12 bits into 1
  // byte.
  const uint16_t align = static_cast<uint16_t>(f.channels * (f.bits / 8));
  Put16(b, f.extensible ? 0xFFFE : f.tag);
  Put16(b, f.channels);
  Put32(b, f.rate);
  Put32(b, f.rate * align);
  Put16(b, align);
  Put16(b, f.bits);
  if (f.extensible) {
    // The extension's size: 2 bytes of valid bits, 4 of speaker mask and 16 of subformat GUID make
    // 22.
    Put16(b, 22);
    Put16(b, f.bits);
    // Front centre for mono, front left plus front right otherwise.
    Put32(b, f.channels == 1 ? 0x4 : 0x3);
    Put16(b, f.subtype);
    // Follows the two subtype bytes to complete the 16-byte GUID.
    const uint8_t tail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), std::begin(tail), std::end(tail));
  }
  return b;
}

Bytes Riff(const std::vector<std::pair<const char*, Bytes>>& chunks) {
  Bytes body = {'W', 'A', 'V', 'E'};
  for (const auto& [id, data] : chunks) PutChunk(body, id, data);
  Bytes out = {'R', 'I', 'F', 'F'};
  // Counts "WAVE" and the chunks but not the 8 bytes before them. A plain file without samples
  // declares 4 + 24 + 8 = 36 and is 44 bytes long.
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes Pcm16(std::initializer_list<int> samples) {
  Bytes b;
  for (int s : samples) Put16(b, static_cast<uint16_t>(static_cast<int16_t>(s)));
  return b;
}

Bytes Wav(const Fmt& f, const Bytes& data) {
  return Riff({{"fmt ", FmtBody(f)}, {"data", data}});
}

std::vector<int16_t> SamplesOf(const AudioClip& clip) {
  return {clip.Samples().begin(), clip.Samples().end()};
}

TEST(WavReader, DecodesEverySupportedLayoutToMono16) {
  float floats[] = {0.5f, -0.25f};
  Bytes floatData(sizeof floats);
  std::memcpy(floatData.data(), floats, sizeof floats);
  struct Case {
    const char* what;
    Bytes file;
    std::vector<int16_t> samples;
  };
  // Worked values: 8-bit samples are centred on 128, so 255 gives (255 - 128) * 256 = 32512.
  // Stereo is averaged and rounded, so 300 and 301 give 301. The 24-bit value -1 rounds to 0,
  // where a plain shift would leave -1. Float 0.5 scales by 32768 to 16384.
  const Case cases[] = {
      {"16-bit mono, exact", Wav({}, Pcm16({0, 1, -1, 32767, -32768})), {0, 1, -1, 32767, -32768}},
      {"8-bit is unsigned", Wav({.bits = 8}, {128, 255, 0, 192}), {0, 32512, -32768, 16384}},
      {"stereo mixes down", Wav({.channels = 2}, Pcm16({10000, -2000, 300, 301})), {4000, 301}},
      {"24-bit", Wav({.bits = 24}, {0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF}), {16384, 0}},
      {"32-bit float", Wav({.tag = 3, .bits = 32}, floatData), {16384, -8192}},
      {"extensible PCM, as OpenAL's recorder writes it",
       Wav({.extensible = true}, Pcm16({1234, -4321})),
       {1234, -4321}},
      {"odd-sized chunk before fmt is skipped with its pad byte",
       Riff({{"LIST", {1, 2, 3}}, {"fmt ", FmtBody({})}, {"data", Pcm16({77})}}),
       {77}},
      {"a partial last frame is dropped", Wav({.channels = 2}, Pcm16({100, 100, 5})), {100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto clip = DecodeWav(c.file, "clip", error);
    // Must be an ASSERT, because the lines below dereference the clip.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(SamplesOf(*clip), c.samples);
    EXPECT_EQ(clip->SampleRate(), 8000);
  }
}

TEST(WavReader, ACutOffDataChunkKeepsTheSamplesThatArrived) {
  Bytes file = Wav({}, Pcm16({1, 2, 3, 4}));
  // Five of the eight data bytes remain while the header still declares eight. The odd fifth byte
  // is half a sample and must not show up in the result.
  file.resize(file.size() - 3);  // one and a half samples lost
  std::string error;
  auto clip = DecodeWav(file, "cut", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(SamplesOf(*clip), (std::vector<int16_t>{1, 2}));
}

TEST(WavReader, RejectsFilesItCannotPlayAndSaysWhy) {
  Bytes notWave = Wav({}, Pcm16({1}));
  // The form type sits at offset 8, after "RIFF" and the size.
  std::memcpy(notWave.data() + 8, "AVI ", 4);
  struct Case {
    Bytes file;
    const char* error;
  };
  // Messages are compared in full, including the wording after the SDL prefix. The extensible row
  // with subtype 2 expects the same error as plain tag 2, which shows that the subtype decides the
  // format.
  const Case cases[] = {
      {{}, "it is empty"},
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A'},
       "SDL cannot read it: Could not read RIFF form type"},
      {notWave, "SDL cannot read it: RIFF form type is not WAVE (not a Waveform file)"},
      {Riff({{"data", Pcm16({1})}}), "SDL cannot read it: Missing fmt chunk in WAVE file"},
      {Riff({{"fmt ", FmtBody({})}}), "SDL cannot read it: Missing data chunk in WAVE file"},
      {Riff({{"fmt ", Bytes(14, 0)}, {"data", Pcm16({1})}}),
       "SDL cannot read it: Invalid number of channels"},
      {Wav({.tag = 2}, Pcm16({1})), "SDL cannot read it: Invalid MS ADPCM bits per sample of 16"},
      {Wav({.bits = 12}, Pcm16({1})), "SDL cannot read it: 12-bit PCM format not supported"},
      {Wav({.tag = 3, .bits = 16}, Pcm16({1})),
       "SDL cannot read it: 16-bit IEEE floating-point format not supported"},
      {Wav({.channels = 0}, Pcm16({1})), "SDL cannot read it: Invalid number of channels"},
      {Wav({.rate = 0}, Pcm16({1})), "SDL cannot read it: Invalid sample rate"},
      {Wav({.extensible = true, .subtype = 2}, Pcm16({1})),
       "SDL cannot read it: Invalid MS ADPCM bits per sample of 16"},
      {Wav({}, {}), "it holds no samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::string error;
    EXPECT_FALSE(DecodeWav(c.file, "bad", error));
    EXPECT_EQ(error, c.error);
  }

  Bytes badAlign = Wav({.channels = 2}, Pcm16({1, 2}));
  // Offset 12 skips the RIFF header, 8 the chunk header and 12 the tag, channels, rate and byte
  // rate. The correct value here is 4; FmtBody cannot produce a wrong one, so it is patched in
  // afterwards.
  badAlign[12 + 8 + 12] = 3;  // blockAlign of the fmt chunk
  std::string error;
  EXPECT_FALSE(DecodeWav(badAlign, "bad", error));
  EXPECT_EQ(error, "SDL cannot read it: Unsupported block alignment");
}

TEST(WavReader, NoPrefixOfAFileCrashesTheReader) {
  const Bytes file = Riff({{"LIST", {1, 2, 3}},
                           {"fmt ", FmtBody({.channels = 2, .extensible = true})},
                           {"data", Pcm16({1, 2, 3, 4, 5, 6})}});
  // Runs from no bytes up to and including the complete file.
  for (size_t n = 0; n <= file.size(); ++n) {
    std::string error;
    auto clip = DecodeWav(std::span(file.data(), n), "prefix", error);
    // A cut inside the data chunk may still give a clip, so either outcome passes, but a failure
    // must come with a reason.
    EXPECT_TRUE(clip || !error.empty()) << n;
    if (clip) {
      // Six stereo samples make three frames, hence at most three mono samples.
      EXPECT_LE(clip->Samples().size(), 3u);
    }
  }
}

class WavFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run in parallel out of each other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("parkhand-wav-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path Write(const std::string& name, const Bytes& bytes) {
    const auto path = dir / name;
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path;
  }
  std::filesystem::path dir;
};

TEST_F(WavFileTest, LoadsAFileNamedAfterItsStem) {
  // 4410 samples at 44100 Hz last exactly the 0.1 s checked below.
  std::vector<int> samples(4410, 1000);
  Bytes data;
  for (int s : samples) Put16(data, static_cast<uint16_t>(s));
  auto clip = LoadWav(Write("ding.wav", Wav({.rate = 44100}, data)));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "ding");
  EXPECT_DOUBLE_EQ(clip->Length(), 0.1);
  // A name passed in takes the place of the file's stem.
  EXPECT_EQ(LoadWav(dir / "ding.wav", "bell")->Name(), "bell");
}

TEST_F(WavFileTest, ABadOrMissingFileLogsAnErrorAndGivesNoClip) {
  LogCapture log;
  const auto text = Write("notes.wav", {'h', 'e', 'l', 'l', 'o'});
  EXPECT_FALSE(LoadWav(text));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot load audio clip \"" + text.string() +
                                                "\": SDL cannot read it: Could not read RIFF "
                                                "header"));
  EXPECT_FALSE(LoadWav(dir / "missing.wav"));
  EXPECT_TRUE(log.Contains(
      LogLevel::Error,
      "Cannot load audio clip \"" + (dir / "missing.wav").string() + "\": no such file"));
  EXPECT_FALSE(LoadWav(dir));                                // a folder
  ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);  // a plain open would wait for good
  EXPECT_FALSE(LoadWav(dir / "pipe.wav"));
  EXPECT_TRUE(log.Contains(
      LogLevel::Error,
      "Cannot load audio clip \"" + (dir / "pipe.wav").string() + "\": not a regular file"));
  // One line for each of the four failed loads: text, missing file, folder and pipe.
  EXPECT_EQ(log.Lines().size(), 4u);
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Error);
}

}  // namespace
}  // namespace ph
