# What the browser build needs around Debian's emscripten (3.1.6: clang 14, libc++ 13).

# Its compiler sees only emscripten's own system headers, which lack Debian's header-only
# libraries (GLM, nlohmann-json, stb). Those hold no platform code, so the build reaches them
# through links in a folder of its own, never through /usr/include itself, whose C library
# headers are the desktop's.
set(HEADER_LIBRARIES ${CMAKE_BINARY_DIR}/header-libraries)
file(MAKE_DIRECTORY ${HEADER_LIBRARIES})
foreach(library glm nlohmann stb)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${library} ${HEADER_LIBRARIES}/${library} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${HEADER_LIBRARIES})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)

# What its C++ library lacks (<coroutine>, doubles in <charconv>), in the standard spelling, so
# the game's code is the same in both builds. Every target made after this links it.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/compat)
add_library(toolchain_compat STATIC ${CMAKE_SOURCE_DIR}/platform/web/compat/charconv.cpp)
link_libraries(toolchain_compat)
# Its coroutines are the experimental ones under the standard names; clang 14 warns of that.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Emscripten catches C++ exceptions only in code built for it, and throwing is slow and big
# everywhere else it is on. The one catch in the game is where a malformed content file's JSON
# error becomes a message; only that file is built for it.
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/prefab_loader.cpp PROPERTIES
  COMPILE_OPTIONS -fexceptions)
add_link_options(-fexceptions)
