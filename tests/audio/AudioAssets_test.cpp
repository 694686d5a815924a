// The generated sounds in Assets/Audio: they load through the audio manager,
// stay below full scale, loop without a jump, differ from one another, and
// cover every sound the code and the data name.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Engine/Audio/AudioManager.h"
#include "Engine/Core/ErrorLog.h"

namespace fs = std::filesystem;

namespace
{
// The source folder is fixed when the test is built, so the sounds are found from any working
// directory.
const fs::path kSource = HW_SOURCE_DIR;
const fs::path kAudio = kSource / "Assets/Audio";

// Reads in binary mode so no byte is altered. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The samples of a 16-bit mono PCM WAV, -1..1; empty when the file is not one.
std::vector<double> ReadWav(const fs::path& p)
{
    const std::string b = ReadAll(p);
    // Reads four bytes, lowest first: 44 AC 00 00 in hex is 44100. Each goes through unsigned
    // char, since a negative char would fill the higher bits with ones. The caller makes sure that
    // four bytes are there.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
    };
    std::vector<double> out;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return out;
    std::size_t at = 12;
    // Walks the chunks, each with an eight-byte header, until "data" is found. Every pass moves on
    // by at least eight bytes, so a chunk of size zero cannot hold it up.
    while (at + 8 <= b.size())
    {
        const std::uint32_t size = u32(at + 4);
        if (b.compare(at, 4, "data") == 0)
        {
            // Stops at the chunk's declared end or the file's end, whichever comes first, so a
            // size larger than the file reads nothing beyond it. A single byte left over is
            // dropped.
            for (std::size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < b.size(); i += 2)
            {
                // The cast to 16 bits restores the sign: bytes 00 80 make 0x8000, which becomes
                // -32768 and so -1.0.
                const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(b[i]) |
                                                         static_cast<unsigned char>(b[i + 1]) << 8);
                out.push_back(v / 32768.0);
            }
            break;
        }
        // Chunks are padded to an even length: one of 5 bytes is passed by moving 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1u);
    }
    return out;
}

std::vector<fs::path> Sounds(const char* extension)
{
    std::vector<fs::path> out;
    for (const fs::directory_entry& e : fs::directory_iterator(kAudio))
        if (e.path().extension() == extension && e.path().filename().string()[0] != '.')
            out.push_back(e.path());
    // Directory order is unspecified; sorting keeps the order of checks and messages the same on
    // each run.
    std::sort(out.begin(), out.end());
    return out;
}

// Music, ambience and the kitchen's steady noises are played in loops.
bool Loops(const std::string& name)
{
    // The match is on any part of the name and decides which end check a sound gets. A looping
    // sound with none of these parts is checked as one that plays once.
    for (const char* part : {"BGM", "Ambience", "Fire", "Frying"})
        if (name.find(part) != std::string::npos)
            return true;
    return false;
}

// A coarse picture of a sound: its length, its loudness over 16 slices, and how fast it swings.
struct Fingerprint
{
    double seconds = 0.0;
    // Relative to the loudest slice, which is 1, so a mere change of volume does not make two
    // sounds distinct.
    double envelope[16] = {};
    double crossings = 0.0; // zero crossings per second

    // Length, envelope and crossings must all be close for a match. Sounds of 1.00 and 1.03
    // seconds differ by 0.03, more than 2% of the longer (0.0206), and so are distinct whatever
    // the rest says.
    bool SameAs(const Fingerprint& o) const
    {
        double envelopeGap = 0.0;
        for (int i = 0; i < 16; ++i)
            envelopeGap = std::max(envelopeGap, std::abs(envelope[i] - o.envelope[i]));
        return std::abs(seconds - o.seconds) < 0.02 * std::max(seconds, o.seconds) && envelopeGap < 0.1 &&
               std::abs(crossings - o.crossings) < 0.05 * std::max(crossings, o.crossings);
    }
};

Fingerprint Print(const std::vector<double>& s)
{
    Fingerprint f;
    // ReadWav does not return a sample rate, so 22050 is taken for every file.
    f.seconds = s.size() / 22050.0;
    // Starts just above zero so that a silent sound is not divided by zero below.
    double top = 1e-9;
    for (int k = 0; k < 16; ++k)
    {
        // Multiplying before dividing spreads the remainder and loses no sample: 100 samples split
        // at 0, 6, 12, 18 and so on up to 100.
        const std::size_t a = s.size() * k / 16, b = s.size() * (k + 1) / 16;
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i)
            sum += s[i] * s[i];
        f.envelope[k] = b > a ? std::sqrt(sum / (b - a)) : 0.0;
        top = std::max(top, f.envelope[k]);
    }
    for (double& e : f.envelope)
        e /= top;
    int crossings = 0;
    // Zero counts as positive here, so a wave that touches zero from above and rises again adds no
    // crossing.
    for (std::size_t i = 1; i < s.size(); ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    f.crossings = crossings / std::max(f.seconds, 1e-6);
    return f;
}

TEST(AudioAssets, EverySoundLoadsThroughTheAudioManagerWithoutAnError)
{
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::vector<fs::path> wavs = Sounds(".wav"), oggs = Sounds(".ogg");
    ASSERT_FALSE(wavs.empty());
    ASSERT_FALSE(oggs.empty());

    const std::size_t recordsBefore = ErrorLog::Instance().m_records.size();
    AudioManager& a = AudioManager::Instance();
    a.soundFolder = kAudio.string() + "/";
    a.Init();
    ASSERT_TRUE(AudioManager::IsReady());
    EXPECT_EQ(ErrorLog::Instance().m_records.size(), recordsBefore);
    EXPECT_EQ(a.soundNames.size(), wavs.size() + oggs.size());
    for (const std::vector<fs::path>* list : {&wavs, &oggs})
        for (const fs::path& p : *list)
        {
            SCOPED_TRACE(p.filename().string());
            const int index = a.GetSoundIndex(p.filename().string());
            ASSERT_GE(index, 0);
            EXPECT_TRUE(a.sounds.count(static_cast<std::uint8_t>(index)));
        }
    // The manager is a singleton, so it is stopped and given its usual folder back for later
    // tests.
    a.Shutdown();
    a.soundFolder = "Assets/Audio/";
}

TEST(AudioAssets, SoundsStayBelowFullScaleAndJoinWithoutAClick)
{
    for (const fs::path& p : Sounds(".wav"))
    {
        const std::string name = p.filename().string();
        SCOPED_TRACE(name);
        const std::vector<double> s = ReadWav(p);
        // Has to stop the test here: front(), back() and the division by size - 1 below need
        // samples.
        ASSERT_GT(s.size(), 100u);
        double peak = 0.0, step = 0.0, biggestStep = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i)
        {
            peak = std::max(peak, std::abs(s[i]));
            if (i > 0)
            {
                step += std::abs(s[i] - s[i - 1]);
                biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
            }
        }
        step /= static_cast<double>(s.size() - 1);
        EXPECT_LT(peak, 0.891); // -1 dBFS
        EXPECT_GT(peak, 0.1);   // and loud enough to be heard
        if (Loops(name))
        {
            // The end runs into the start like any two neighbouring samples.
            const double seam = std::abs(s.front() - s.back());
            // The jump from end to start may be four times the mean step, but at least 0.005 is
            // allowed so quiet sounds can pass: a mean step of 0.001 gives 0.004, and 0.005
            // applies.
            EXPECT_LE(seam, std::max(4.0 * step, 0.005)) << "mean step " << step;
            EXPECT_LE(seam, biggestStep);
        }
        else
        {
            // A sound played once begins and ends in silence, so it must start and stop near zero
            // to avoid a click.
            EXPECT_LT(std::abs(s.front()), 0.01);
            EXPECT_LT(std::abs(s.back()), 0.01);
        }
    }
}

TEST(AudioAssets, EachSoundIsDistinct)
{
    std::vector<std::pair<std::string, Fingerprint>> prints;
    for (const fs::path& p : Sounds(".wav"))
        prints.emplace_back(p.filename().string(), Print(ReadWav(p)));
    // Starting j at i + 1 compares each pair once and no sound with itself.
    for (std::size_t i = 0; i < prints.size(); ++i)
        for (std::size_t j = i + 1; j < prints.size(); ++j)
            EXPECT_FALSE(prints[i].second.SameAs(prints[j].second)) << prints[i].first << " and " << prints[j].first;
}

TEST(AudioAssets, EverySoundTheCodeAndDataNameExists)
{
    std::set<std::string> named;
    const std::regex literal(R"(Audio_[A-Za-z0-9_]+\.(wav|ogg))");
    // The pattern itself contains a bracket followed by a quote, which would end a plain raw
    // string; the "re" delimiter prevents that.
    const std::regex voice(R"re(Audio="([^"]+)")re");
    for (const char* dir : {"Game", "Engine", "Data", "Config"})
    {
        // Iterating over a folder that does not exist would throw.
        if (!fs::exists(kSource / dir))
            continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSource / dir))
        {
            if (!e.is_regular_file())
                continue;
            const std::string text = ReadAll(e.path());
            for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
                named.insert(m->str());
            // Takes the captured value between the quotes, not the whole match, and whatever it
            // names must exist as a file.
            for (std::sregex_iterator m(text.begin(), text.end(), voice), end; m != end; ++m)
                named.insert((*m)[1].str());
        }
    }
    // The ones the level functions and stations play must be among them.
    for (const char* must : {"Audio_BGM.wav", "Audio_ExteriorBGM.wav", "Audio_DayAmbience.wav",
                             "Audio_NightAmbience.wav", "Audio_SelectConfirm.wav", "Audio_SelectUp.wav"})
        EXPECT_TRUE(named.count(must)) << must;
    for (const std::string& n : named)
        EXPECT_TRUE(fs::exists(kAudio / n)) << n << " is named but not generated";
}
} // namespace
