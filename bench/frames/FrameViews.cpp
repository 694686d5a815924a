// Frames per view: the whole program in a copy of the game's folder at
// 1600 x 900, with the splash, the main menu and each shipped level (with its
// intro showing and after it) run for a fixed number of frames, each view in a
// process of its own that starts at that level, so that its memory is its own.
// Per view it prints the frame rate (slowest and median frame), the draws and
// triangles of each pass, the process's memory (now and at its peak), and the
// frame rate of the bare program
// (bench_bare) drawing as many triangles in as many draws, run right after
// the view so both see the same machine, and the ratio of the two. "cpu ms"
// is the processor time of the drawing thread in the median frame, the
// game's and the bare program's: with LP_NUM_THREADS=0 the software
// rasterizer runs on that thread too, and the figure and the ratio of the two
// ("cpu ratio") hardly move with the machine's load. Game time is stepped a
// 60th of a second a frame, so every run shows the same pictures.
//
//     LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy HEARTHWICK_NO_MESSAGEBOX=1
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_frames
//         [--frames 20] [--warmup 40] [--views Splash,Exterior,...] [--no-bare]
//         [--pictures DIR] [--reference DIR] [--pass-times]
//
// --pictures writes each view's last frame to DIR/<view>.png; --reference
// compares it with DIR/<view>.png of another run and writes where they differ
// to <pictures>/<view>.diff.png. --pass-times finishes and times each pass
// (shadow, reflection, scene, 2-D and copy) and prints the medians: where a
// frame's time goes, at the price of its rate.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Entity/Level.h"
#include "Engine/Graphics/Device/GameWindow.h"
#include "Engine/Graphics/Device/RenderStats.h"
#include "Engine/Platform/Window.h"
#include "Game/GameController.h"
#include "bench/GameRun.h"
#include "bench/frames/Picture.h"

namespace fs = std::filesystem;

namespace
{
struct Settings
{
    int frames = 20;
    int warmup = 40;
    bool bare = true;
    bool passTimes = false;
    std::vector<std::string> views;
    std::string one; // the view this process measures (the parent runs one process per view)
    fs::path pictures;
    fs::path reference;
};

struct View
{
    std::string name;
    std::string level;
    bool intro = false;
};

std::vector<View> AllViews()
{
    std::vector<View> views = {{"Splash", "Splash"}, {"MainMenu", "MainMenu"}};
    for (const char* level : {"Interior", "Exterior", "ExteriorZone1", "ExteriorZone4"})
    {
        views.push_back({std::string(level) + ".intro", level, true});
        views.push_back({level, level, false});
    }
    return views;
}

double MiB(long kib)
{
    return double(kib) / 1024.0;
}

double PeakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return MiB(usage.ru_maxrss);
}

double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    in >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Rates
{
    double min = 0.0;
    double median = 0.0;
    double cpuMs = 0.0; // the drawing thread's processor time in the median frame
};

Rates FramesPerSecond(std::vector<double> seconds)
{
    if (seconds.empty())
        return {};
    std::sort(seconds.begin(), seconds.end());
    return {1.0 / seconds.back(), 1.0 / seconds[seconds.size() / 2], 0.0};
}

// bench_bare beside this program, with the view's totals.
Rates RunBare(const RenderStats::Counts& total, int frames)
{
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string command = (self.parent_path() / "bench_bare").string() + " --draws " +
                                std::to_string(std::max<std::int64_t>(1, total.draws)) + " --triangles " +
                                std::to_string(std::max<std::int64_t>(1, total.triangles)) + " --frames " +
                                std::to_string(frames) + " --width 1600 --height 900";
    Rates r;
    if (FILE* out = popen(command.c_str(), "r"))
    {
        char line[256] = {};
        while (std::fgets(line, sizeof line, out))
            if (const char* at = std::strstr(line, "fps_min"))
                std::sscanf(at, "fps_min %lf fps_median %lf cpu_ms %lf", &r.min, &r.median, &r.cpuMs);
        pclose(out);
    }
    return r;
}

// The state a level starts in: a first morning shows the intro; a later day,
// with the tutorial done, does not.
void SetDay(bool intro)
{
    GameController& game = GameController::Instance();
    game.DaysPassed = intro ? 1 : 2;
    game.Progression = intro ? 0 : 19;
}

std::string PassFigures(const RenderStats::Counts (&c)[RenderStats::PassCount], bool triangles)
{
    std::ostringstream s;
    for (int p = 0; p < RenderStats::PassCount; ++p)
        s << (p ? "/" : "") << (triangles ? c[p].triangles : c[p].draws);
    return s.str();
}

Settings Parse(int argc, char** argv)
{
    Settings s;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--frames")
            s.frames = std::max(1, std::atoi(next)), ++i;
        else if (a == "--warmup")
            s.warmup = std::max(0, std::atoi(next)), ++i;
        else if (a == "--no-bare")
            s.bare = false;
        else if (a == "--pass-times")
            s.passTimes = true;
        else if (a == "--pictures")
            s.pictures = fs::absolute(next), ++i;
        else if (a == "--reference")
            s.reference = fs::absolute(next), ++i;
        else if (a == "--view")
            s.one = next, ++i;
        else if (a == "--views")
        {
            std::stringstream list(next);
            for (std::string v; std::getline(list, v, ',');)
                s.views.push_back(v);
            ++i;
        }
        else
        {
            std::fprintf(stderr, "bench_frames: unknown argument %s\n", a.c_str());
            std::exit(2);
        }
    }
    return s;
}
// One view in this process: its level is the start level, so the process's
// memory is the view's own. Prints one line the parent reads.
int MeasureView(const Settings& settings, const View& view)
{
    static bool intro = false;
    intro = view.intro;
    GameRun::Game game({"frames_bench", view.level, 1, [] { SetDay(intro); }});
    if (!game.started)
    {
        std::fprintf(stderr, "bench_frames: no window or GL context\n");
        return 1;
    }
    // Frames as fast as they come: the swap interval would cap them at 60.
    if (Platform::Window* window = GameWindow::Instance().hwnd)
        window->SetSwapInterval(0);
    RenderStats::timed = settings.passTimes;
    Application& app = Application::Instance();
    for (int i = 0; i < settings.warmup && app.m_state == 1; ++i)
        app.RunFrame();
    std::vector<double> seconds, cpu;
    std::vector<double> passMs[RenderStats::PassCount];
    for (int i = 0; i < settings.frames && app.m_state == 1; ++i)
    {
        const auto begin = std::chrono::steady_clock::now();
        const double cpuBegin = ThreadSeconds();
        app.RunFrame();
        cpu.push_back(ThreadSeconds() - cpuBegin);
        for (int p = 0; p < RenderStats::PassCount; ++p)
            passMs[p].push_back(RenderStats::lastSeconds[p] * 1000.0);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    const std::string shown = app.m_currentLevel ? app.m_currentLevel->name : "";
    // Before the picture is read: its buffers are the benchmark's, not the game's.
    const double resident = ResidentMiB(), peak = PeakMiB();

    std::string picture = "-";
    if (!settings.pictures.empty())
    {
        const Picture p = Picture::FromBackBuffer(1600, 900);
        p.WritePng((settings.pictures / (view.name + ".png")).string());
        picture = "written";
        Picture before;
        if (!settings.reference.empty() && before.ReadPng((settings.reference / (view.name + ".png")).string()))
        {
            const PictureDifference d = ComparePictures(before, p);
            d.picture.WritePng((settings.pictures / (view.name + ".diff.png")).string());
            char text[96];
            std::snprintf(text, sizeof text, "changed %.2f%%, mean %.2f, largest %d", d.changedShare * 100.0,
                          d.meanError, d.largest);
            picture = text;
        }
    }
    if (shown != view.level)
        picture += " (showing " + shown + ")";
    const Rates rates = FramesPerSecond(seconds);
    std::printf("VIEW %.3f %.3f %.3f", rates.min, rates.median, Median(cpu) * 1000.0);
    for (const RenderStats::Counts& c : RenderStats::last)
        std::printf(" %lld %lld", static_cast<long long>(c.draws), static_cast<long long>(c.triangles));
    for (const std::vector<double>& ms : passMs)
        std::printf(" %.2f", Median(ms));
    std::printf(" %.1f %.1f %s\n", resident, peak, picture.c_str());
    return 0;
}

struct Measured
{
    bool ok = false;
    Rates game;
    RenderStats::Counts passes[RenderStats::PassCount];
    double passMs[RenderStats::PassCount] = {};
    double resident = 0, peak = 0;
    std::string picture;
};

Measured RunView(const Settings& settings, const View& view)
{
    const fs::path self = fs::read_symlink("/proc/self/exe");
    std::string command = self.string() + " --view " + view.name + " --frames " + std::to_string(settings.frames) +
                          " --warmup " + std::to_string(settings.warmup);
    if (settings.passTimes)
        command += " --pass-times";
    if (!settings.pictures.empty())
        command += " --pictures '" + settings.pictures.string() + "'";
    if (!settings.reference.empty())
        command += " --reference '" + settings.reference.string() + "'";
    Measured m;
    if (FILE* out = popen(command.c_str(), "r"))
    {
        char line[1024] = {};
        while (std::fgets(line, sizeof line, out))
        {
            if (std::strncmp(line, "VIEW ", 5) != 0)
                continue;
            std::istringstream in(line + 5);
            in >> m.game.min >> m.game.median >> m.game.cpuMs;
            for (RenderStats::Counts& c : m.passes)
                in >> c.draws >> c.triangles;
            for (double& ms : m.passMs)
                in >> ms;
            in >> m.resident >> m.peak;
            std::getline(in >> std::ws, m.picture);
            m.ok = bool(in) || !m.picture.empty();
        }
        pclose(out);
    }
    return m;
}
} // namespace

int main(int argc, char** argv)
{
    const Settings settings = Parse(argc, argv);
    std::vector<View> views;
    for (const View& v : AllViews())
        if (settings.views.empty() ||
            std::find(settings.views.begin(), settings.views.end(), v.name) != settings.views.end())
            views.push_back(v);
    if (!settings.pictures.empty())
        fs::create_directories(settings.pictures);
    if (!settings.one.empty())
    {
        for (const View& v : AllViews())
            if (v.name == settings.one)
                return MeasureView(settings, v);
        std::fprintf(stderr, "bench_frames: no view %s\n", settings.one.c_str());
        return 2;
    }

    std::printf("load average at the start: %s\n\n", LoadAverage().c_str());
    std::printf("%-20s %8s %8s %7s  %-28s %-36s %8s %8s %7s %6s %6s %7s %7s  %s\n", "view", "fps min", "median",
                "cpu ms", "draws shadow/refl/scene/2d", "triangles shadow/refl/scene/2d", "bare min", "median",
                "cpu ms", "ratio", "cpu", "MiB", "peak", "picture");
    for (const View& view : views)
    {
        const Measured m = RunView(settings, view);
        if (!m.ok)
        {
            std::printf("%-20s failed\n", view.name.c_str());
            continue;
        }
        const RenderStats::Counts total = RenderStats::Total(m.passes);
        const Rates bare = settings.bare ? RunBare(total, settings.frames) : Rates{};
        std::printf("%-20s %8.2f %8.2f %7.1f  %-28s %-36s %8.2f %8.2f %7.1f %6.2f %6.2f %7.0f %7.0f  %s\n",
                    view.name.c_str(), m.game.min, m.game.median, m.game.cpuMs, PassFigures(m.passes, false).c_str(),
                    PassFigures(m.passes, true).c_str(), bare.min, bare.median, bare.cpuMs,
                    bare.median > 0 ? m.game.median / bare.median : 0.0,
                    m.game.cpuMs > 0 ? bare.cpuMs / m.game.cpuMs : 0.0, m.resident, m.peak, m.picture.c_str());
        if (settings.passTimes)
            std::printf("%-20s pass ms shadow %.1f  reflection %.1f  scene %.1f  2d %.1f\n", "", m.passMs[0],
                        m.passMs[1], m.passMs[2], m.passMs[3]);
        std::fflush(stdout);
    }
    std::printf("\nload average at the end: %s\n", LoadAverage().c_str());
    return 0;
}
