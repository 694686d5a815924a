// Writes the short placeholder sounds of the game into a folder: tiny 16-bit
// mono WAV files, and Ogg Vorbis for names ending in ".ogg".
// Usage: hw_audio_gen OUTDIR NAME...
// Every file is written to a temporary name and renamed, so two builds that
// generate at the same time never leave a half-written sound behind.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Voice
{
    double startHz;
    double endHz;
    double seconds;
    double gain;
    bool noise;
};

// A name decides the shape of its sound, so every run writes the same bytes.
Voice VoiceFor(const std::string& name)
{
    auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
    if (has("BGM") || has("Ambience"))
        return {220.0, 220.0, 1.0, 0.15, false};
    if (has("Fire") || has("Frying") || has("Chop") || has("Slice"))
        return {0.0, 0.0, 0.3, 0.2, true};
    if (has("SelectUp"))
        return {660.0, 880.0, 0.06, 0.3, false};
    if (has("SelectConfirm"))
        return {880.0, 1320.0, 0.08, 0.3, false};
    if (has("ShipHorn"))
        return {110.0, 105.0, 0.5, 0.3, false};
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    const double base = 300.0 + (h % 600);
    return {base, base * (1.0 + ((h >> 10) % 5) * 0.1), 0.12, 0.25, false};
}

std::vector<float> Synthesize(const Voice& v)
{
    const int n = static_cast<int>(v.seconds * kRate);
    std::vector<float> out(static_cast<std::size_t>(n));
    std::uint32_t rng = 12345u;
    double phase = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double t = static_cast<double>(i) / n;
        // Short fades at both ends avoid clicks when a sound starts or stops.
        const double fade = std::min(1.0, std::min(i, n - 1 - i) / (0.005 * kRate));
        double s;
        if (v.noise)
        {
            rng = rng * 1664525u + 1013904223u;
            s = ((rng >> 9) / 4194304.0) * 2.0 - 1.0;
        }
        else
        {
            phase += 2.0 * kPi * (v.startHz + (v.endHz - v.startHz) * t) / kRate;
            s = std::sin(phase);
        }
        out[static_cast<std::size_t>(i)] = static_cast<float>(s * v.gain * fade);
    }
    return out;
}

void Put16(std::FILE* f, std::uint16_t v)
{
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

void Put32(std::FILE* f, std::uint32_t v)
{
    Put16(f, static_cast<std::uint16_t>(v));
    Put16(f, static_cast<std::uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& pcm)
{
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f)
        return false;
    const std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1); // PCM
    Put16(f, 1); // mono
    Put32(f, kRate);
    Put32(f, kRate * 2);
    Put16(f, 2);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, bytes);
    for (float s : pcm)
        Put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
    return std::fclose(f) == 0;
}

bool WriteOgg(const std::filesystem::path& path, const std::vector<float>& pcm)
{
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f)
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.1f) != 0)
    {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1); // fixed serial: identical output on every run
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0)
    {
        std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), f);
        std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), f);
    }

    std::size_t done = 0;
    bool eos = false;
    while (!eos)
    {
        const std::size_t chunk = std::min<std::size_t>(1024, pcm.size() - done);
        if (chunk == 0)
            vorbis_analysis_wrote(&vd, 0);
        else
        {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            for (std::size_t i = 0; i < chunk; ++i)
                buf[0][i] = pcm[done + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            done += chunk;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op))
            {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0)
                {
                    std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), f);
                    std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), f);
                    if (ogg_page_eos(&og))
                        eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s OUTDIR NAME...\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Unique per process, so parallel builds never share a temporary file.
    const std::string tag = std::to_string(static_cast<long>(::getpid()));
    int failures = 0;
    for (int i = 2; i < argc; ++i)
    {
        const std::string name = argv[i];
        const std::vector<float> pcm = Synthesize(VoiceFor(name));
        const fs::path target = dir / name;
        const fs::path tmp = dir / (".tmp." + tag + "." + name);
        const bool isOgg = name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0;
        const bool ok = isOgg ? WriteOgg(tmp, pcm) : WriteWav(tmp, pcm);
        if (ok)
            fs::rename(tmp, target, ec);
        if (!ok || ec)
        {
            std::fprintf(stderr, "cannot write %s\n", target.string().c_str());
            fs::remove(tmp, ec);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
