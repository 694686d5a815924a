# Every dependency comes from a Debian package (see scripts/deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# The tests' pictures of the window are written as PNG.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
find_package(GTest REQUIRED)

set(HW_SAN_FLAGS "")
# The sanitizer builds optimise at -O1 (after the build type's -O2, so it
# wins): the instrumented code builds in less than half the time, and their
# runs spend their time in the checks and the software renderer, not in our
# code's optimisation.
if(HW_SANITIZE)
  set(HW_SAN_FLAGS -O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(HW_TSAN)
  set(HW_SAN_FLAGS -O1 -fsanitize=thread -fno-omit-frame-pointer)
elseif(HW_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Everything the fuzz targets link is instrumented for coverage and checked
  # by the sanitizers; only the fuzz targets themselves link libFuzzer's main.
  set(HW_SAN_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                   -fno-omit-frame-pointer)
endif()
if(HW_SAN_FLAGS)
  add_compile_options(${HW_SAN_FLAGS})
  add_link_options(${HW_SAN_FLAGS})
endif()

# Every test program links the whole engine with its debug information: LLVM's
# linker does that several times faster than the default one.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld HW_HAVE_LLD)
if(HW_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Dear ImGui's SDL2 and OpenGL3 backends ship as sources with the package.
set(HW_IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
add_library(hw_imgui_backends STATIC
  ${HW_IMGUI_BACKENDS}/imgui_impl_sdl.cpp
  ${HW_IMGUI_BACKENDS}/imgui_impl_opengl3.cpp)
target_include_directories(hw_imgui_backends SYSTEM PUBLIC /usr/include/imgui /usr/include/imgui/backends)
target_link_libraries(hw_imgui_backends PUBLIC PkgConfig::IMGUI PkgConfig::SDL2 PkgConfig::GLEW OpenGL::GL ${CMAKE_DL_LIBS})
# The renderer backend reaches GL through GLEW, which the game has started on
# its context: the loader shipped with it fills one entry past its table.
target_compile_definitions(hw_imgui_backends PRIVATE IMGUI_IMPL_OPENGL_LOADER_CUSTOM)
target_compile_options(hw_imgui_backends PRIVATE -include GL/glew.h)

add_library(hw_deps INTERFACE)
target_include_directories(hw_deps INTERFACE ${CMAKE_SOURCE_DIR})
target_link_libraries(hw_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::SDL2MIXER PkgConfig::GLEW OpenGL::GL
  PkgConfig::PUGIXML PkgConfig::FREETYPE hw_imgui_backends Threads::Threads ${CMAKE_DL_LIBS})
target_compile_options(hw_deps INTERFACE -Wall -Wextra -Wno-unused-parameter -Wno-invalid-offsetof)
# __FILE__ relative to the repository: log records name their source that way.
target_compile_options(hw_deps INTERFACE -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
