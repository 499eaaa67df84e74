# WebAssembly for a browser tab and for node, with Debian's emscripten; tests
# under node. Checked before CMake detects anything, so that a missing tool
# leaves no cache that a later configure would take over.
set(emscripten_toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${emscripten_toolchain})
  message(FATAL_ERROR "emscripten not found; install it (Debian, Ubuntu: apt-get install emscripten)")
endif()
find_program(node_program node NO_CACHE)
if(NOT node_program)
  message(FATAL_ERROR "node not found; install it (Debian, Ubuntu: apt-get install nodejs)")
endif()
include(${emscripten_toolchain})

# emcc's JavaScript optimiser finds its modules where Debian keeps them,
# whichever node is on PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
# The programs run under node itself, without the flags emscripten's own
# emulator setting passes, which newer node refuses.
set(CMAKE_CROSSCOMPILING_EMULATOR ${node_program})
