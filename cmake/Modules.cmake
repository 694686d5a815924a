set(HW_MODULES "" CACHE INTERNAL "")

# The modules' shared precompiled header (see HW_QUICK_BUILD), built once from
# an empty file with the modules' own flags.
if(HW_QUICK_BUILD)
  file(WRITE ${CMAKE_BINARY_DIR}/engine_pch.cpp "// The engine's precompiled header is built with this file.\n")
  add_library(hw_engine_pch OBJECT ${CMAKE_BINARY_DIR}/engine_pch.cpp)
  target_link_libraries(hw_engine_pch PRIVATE hw_deps)
  target_precompile_headers(hw_engine_pch PRIVATE
    <algorithm> <array> <atomic> <cassert> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
    <deque> <fstream> <functional> <list> <map> <memory> <mutex> <set> <string> <string_view>
    <unordered_map> <utility> <vector> <GL/glew.h> <pugixml.hpp>)
endif()

# One OBJECT library per source folder. Object libraries are linked whole,
# so static initialisers (registration tables) can never be dropped. A module
# may sit in a folder of another one: declared first, it keeps its files.
#
#   hw_add_module(<name> <folder> LAYER <n> [USES <module>...])
#
# LAYER places the module in the engine's layers (0 lowest). USES names the
# other modules whose headers its files may include; they sit in its own layer
# or below. cmake/CheckLayers.cmake (run by the tests) fails on any include
# between modules that USES does not allow, unless cmake/LayerExceptions.txt
# lists the edge with its reason.
function(hw_add_module name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "LAYER" "USES")
  if(NOT DEFINED arg_LAYER)
    message(FATAL_ERROR "module ${name}: LAYER is missing")
  endif()
  set_property(GLOBAL APPEND PROPERTY HW_MODULE_NAMES ${name})
  set_property(GLOBAL PROPERTY HW_MODULE_LAYER_${name} ${arg_LAYER})
  set_property(GLOBAL PROPERTY HW_MODULE_USES_${name} "${arg_USES}")
  set_property(GLOBAL PROPERTY HW_MODULE_FOLDER_${name} ${folder})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  list(FILTER srcs EXCLUDE REGEX ".*/Game/main\\.cpp$")
  # A module declared earlier in a folder below this one keeps its own files.
  get_property(declared GLOBAL PROPERTY HW_MODULE_NAMES)
  foreach(other ${declared})
    get_property(otherFolder GLOBAL PROPERTY HW_MODULE_FOLDER_${other})
    if(otherFolder AND NOT other STREQUAL name AND otherFolder MATCHES "^${folder}/")
      list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${otherFolder}/")
    endif()
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_library(hw_${name} OBJECT ${srcs})
  target_link_libraries(hw_${name} PUBLIC hw_deps)
  if(HW_QUICK_BUILD)
    target_precompile_headers(hw_${name} REUSE_FROM hw_engine_pch)
  endif()
  set(HW_MODULES ${HW_MODULES} hw_${name} CACHE INTERNAL "")
endfunction()

# Every module's USES must name a declared module of its own layer or below.
function(hw_check_module_uses)
  get_property(names GLOBAL PROPERTY HW_MODULE_NAMES)
  foreach(name ${names})
    get_property(layer GLOBAL PROPERTY HW_MODULE_LAYER_${name})
    get_property(uses GLOBAL PROPERTY HW_MODULE_USES_${name})
    foreach(used ${uses})
      if(NOT used IN_LIST names)
        message(FATAL_ERROR "module ${name} uses ${used}, which is not a module")
      endif()
      get_property(usedLayer GLOBAL PROPERTY HW_MODULE_LAYER_${used})
      if(usedLayer GREATER layer)
        message(FATAL_ERROR "module ${name} (layer ${layer}) may not use ${used} (layer ${usedLayer}): "
                            "uses point down or sideways; list a forced edge in cmake/LayerExceptions.txt")
      endif()
    endforeach()
  endforeach()
endfunction()

function(hw_link_engine target)
  target_link_libraries(${target} PRIVATE ${HW_MODULES} hw_deps)
endfunction()
