set(HW_MODULES "" CACHE INTERNAL "")

# One OBJECT library per source folder. Object libraries are linked whole,
# so static initialisers (registration tables) can never be dropped.
function(hw_add_module name folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  list(FILTER srcs EXCLUDE REGEX ".*/Game/main\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  add_library(hw_${name} OBJECT ${srcs})
  target_link_libraries(hw_${name} PUBLIC hw_deps)
  set(HW_MODULES ${HW_MODULES} hw_${name} CACHE INTERNAL "")
endfunction()

function(hw_link_engine target)
  target_link_libraries(${target} PRIVATE ${HW_MODULES} hw_deps)
endfunction()
