// The yardstick of the frame benchmark: a bare SDL2 + OpenGL 3.3 program that
// clears and draws a given number of lit triangles in a given number of draws
// into a window, as fast as it can, and prints its frame rate. The draws are
// cells of a grid over the whole window, each a patch of small triangles with
// per-pixel diffuse light from one direction, so the triangles cover the
// window once. Nothing of the engine is used.
//
//     bench_bare --draws 595 --triangles 126800 --frames 30 [--width 1600 --height 900]
//
// prints one line: "bare draws D triangles T frames N fps_min X fps_median Y
// cpu_ms Z", Z being the median frame's processor time on the drawing thread.
#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace
{
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform vec2 u_scale;
out vec3 vNormal;
void main() {
    vNormal = aNormal;
    gl_Position = vec4(aPos.xy * u_scale - 1.0, aPos.z, 1.0);
}
)";

const char* const kFragment = R"(#version 330 core
uniform vec3 u_lightDir;
uniform vec3 u_colour;
in vec3 vNormal;
out vec4 FragColor;
void main() {
    float d = max(dot(normalize(vNormal), -u_lightDir), 0.0);
    FragColor = vec4(u_colour * (0.25 + d), 1.0);
}
)";

GLuint Compile(GLenum type, const char* source)
{
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "bench_bare: shader: %s\n", log);
    }
    return s;
}

struct Draw
{
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indices = 0;
    float colour[3] = {};
};

// One cell of the grid: quads x quadsDown quads (two triangles each), then the
// odd triangle when the count is odd.
Draw MakeCell(float x0, float y0, float w, float h, long triangles, int index)
{
    struct Vertex
    {
        float p[3];
        float n[3];
    };
    std::vector<Vertex> v;
    std::vector<unsigned> idx;
    const long quads = std::max(1L, triangles / 2);
    const long across = std::max(1L, long(std::lround(std::sqrt(double(quads) * w / std::max(h, 1e-3f)))));
    const long down = (quads + across - 1) / across;
    auto vertex = [&](float x, float y) {
        // A gently bumped surface, so the light differs pixel to pixel.
        const float nx = 0.4f * std::sin(x * 0.05f), ny = 0.4f * std::cos(y * 0.07f);
        const float len = std::sqrt(nx * nx + ny * ny + 1.0f);
        v.push_back({{x, y, 0.5f}, {nx / len, ny / len, 1.0f / len}});
        return unsigned(v.size() - 1);
    };
    long made = 0;
    for (long j = 0; j < down && made < triangles; ++j)
        for (long i = 0; i < across && made < triangles; ++i)
        {
            const float ax = x0 + w * float(i) / float(across), bx = x0 + w * float(i + 1) / float(across);
            const float ay = y0 + h * float(j) / float(down), by = y0 + h * float(j + 1) / float(down);
            const unsigned a = vertex(ax, ay), b = vertex(bx, ay), c = vertex(bx, by), d = vertex(ax, by);
            idx.insert(idx.end(), {a, b, c});
            ++made;
            if (made < triangles)
            {
                idx.insert(idx.end(), {a, c, d});
                ++made;
            }
        }
    Draw d;
    d.indices = GLsizei(idx.size());
    d.colour[0] = 0.4f + 0.3f * float(index % 3) / 2.0f;
    d.colour[1] = 0.5f;
    d.colour[2] = 0.4f + 0.3f * float(index % 5) / 4.0f;
    glGenVertexArrays(1, &d.vao);
    glGenBuffers(1, &d.vbo);
    glGenBuffers(1, &d.ebo);
    glBindVertexArray(d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(unsigned)), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return d;
}

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long Argument(int argc, char** argv, const char* name, long fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::strtol(argv[i + 1], nullptr, 10);
    return fallback;
}
} // namespace

int main(int argc, char** argv)
{
    const long draws = std::max(1L, Argument(argc, argv, "--draws", 100));
    const long triangles = std::max(draws, Argument(argc, argv, "--triangles", 10000));
    const long frames = std::max(1L, Argument(argc, argv, "--frames", 30));
    const int width = int(Argument(argc, argv, "--width", 1600));
    const int height = int(Argument(argc, argv, "--height", 900));

    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "bench_bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    glewExperimental = GL_TRUE;
    if (!context || glewInit() != GLEW_OK)
    {
        std::fprintf(stderr, "bench_bare: no OpenGL 3.3 context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);

    GLuint program = glCreateProgram();
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "u_scale"), 2.0f / float(width), 2.0f / float(height));
    const float l[3] = {-0.3f, -0.4f, -0.87f};
    glUniform3fv(glGetUniformLocation(program, "u_lightDir"), 1, l);
    const GLint colour = glGetUniformLocation(program, "u_colour");

    // Cells of about the window's shape; the triangles shared out evenly.
    const long across = std::max(1L, long(std::ceil(std::sqrt(double(draws) * width / height))));
    const long down = (draws + across - 1) / across;
    std::vector<Draw> cells;
    for (long i = 0; i < draws; ++i)
    {
        const long share = triangles / draws + (i < triangles % draws ? 1 : 0);
        const float w = float(width) / float(across), h = float(height) / float(down);
        cells.push_back(MakeCell(w * float(i % across), h * float(i / across), w, h, share, int(i)));
    }

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    std::vector<double> seconds, cpu;
    for (long f = 0; f < frames + 3; ++f)
    {
        const auto begin = std::chrono::steady_clock::now();
        const double cpuBegin = ThreadSeconds();
        SDL_Event e;
        while (SDL_PollEvent(&e))
        {}
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const Draw& d : cells)
        {
            glUniform3fv(colour, 1, d.colour);
            glBindVertexArray(d.vao);
            glDrawElements(GL_TRIANGLES, d.indices, GL_UNSIGNED_INT, nullptr);
        }
        SDL_GL_SwapWindow(window);
        if (f >= 3) // the first frames set the driver up
        {
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
            cpu.push_back(ThreadSeconds() - cpuBegin);
        }
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("bare draws %ld triangles %ld frames %ld fps_min %.2f fps_median %.2f cpu_ms %.2f\n", draws, triangles,
                frames, 1.0 / seconds.back(), 1.0 / seconds[seconds.size() / 2], cpu[cpu.size() / 2] * 1000.0);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
