# The browser build (emcmake, scripts/web): what the desktop takes from Debian's packages comes
# from elsewhere here, under the names the rest of the build already uses.
#   - header-only libraries (nlohmann/json, stb, tinygltf) and OpenGL's type header: the host's
#     files, each linked alone into a folder of their own, so the host's /usr/include with its
#     C library never lands on emscripten's include path;
#   - Bullet and SQLite: compiled from their Debian source packages (PADDOCK_WEB_BULLET_DIR,
#     PADDOCK_WEB_SQLITE_DIR, fetched by scripts/web);
#   - OpenAL and WebGL 2: emscripten's own libraries.
# pkg-config reads .pc files written here, and nothing else.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/web/WebPlatform.cmake is for the emscripten build")
endif()
set(PADDOCK_WEB_BULLET_DIR "" CACHE PATH "Bullet's unpacked Debian source (apt-get source bullet)")
set(PADDOCK_WEB_SQLITE_DIR "" CACHE PATH "A folder holding SQLite's sqlite3.c and sqlite3.h")
set(PADDOCK_WEB_CONTENT_DIR "${CMAKE_SOURCE_DIR}/build/content" CACHE PATH
  "A desktop build's content folder, with the track builder's scenes and meshes")
foreach(v PADDOCK_WEB_BULLET_DIR PADDOCK_WEB_SQLITE_DIR)
  if(NOT IS_DIRECTORY "${${v}}")
    message(FATAL_ERROR "${v} is not set to a folder (scripts/web sets it)")
  endif()
endforeach()

# Neither tests nor benchmarks: they run on the desktop build.
set(PADDOCK_TESTS OFF CACHE BOOL "" FORCE)
set(PADDOCK_BENCH OFF CACHE BOOL "" FORCE)

set(_web "${CMAKE_BINARY_DIR}/web-deps")
set(_hdr "${_web}/include")
file(MAKE_DIRECTORY "${_hdr}/GL" "${_web}/pkgconfig" "${_web}/cmake")
foreach(link nlohmann stb tiny_gltf.h GL/glcorearb.h)
  if(NOT EXISTS "/usr/include/${link}")
    message(FATAL_ERROR "/usr/include/${link} is missing: scripts/deps --web installs it")
  endif()
  file(CREATE_LINK "/usr/include/${link}" "${_hdr}/${link}" SYMBOLIC)
endforeach()
set(TINYGLTF_INCLUDE_DIR "${_hdr}" CACHE PATH "" FORCE)

# nlohmann_json's package, pointing at the folder above.
file(WRITE "${_web}/cmake/nlohmann_jsonConfig.cmake"
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
  "    INTERFACE_INCLUDE_DIRECTORIES \"${_hdr}\")\n"
  "endif()\n")
file(WRITE "${_web}/cmake/nlohmann_jsonConfigVersion.cmake"
  "set(PACKAGE_VERSION 3.11)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
set(nlohmann_json_DIR "${_web}/cmake" CACHE PATH "" FORCE)

# Bullet: the three libraries the game links, each from the single source file Bullet ships
# that includes all of that library's files (one compile each, no unity build needed).
set(_bullet_src "${PADDOCK_WEB_BULLET_DIR}/src")
foreach(lib LinearMath BulletCollision BulletDynamics)
  add_library(${lib} STATIC "${_bullet_src}/bt${lib}All.cpp")
  target_include_directories(${lib} SYSTEM PUBLIC "${_bullet_src}")
  # Bullet's own code: its warnings are not ours to fix.
  target_compile_options(${lib} PRIVATE -w)
endforeach()
target_link_libraries(BulletCollision PUBLIC LinearMath)
target_link_libraries(BulletDynamics PUBLIC BulletCollision)

# SQLite: one thread, no extensions loaded at run time, the default file locking of the
# browser's file system (there is no other process to share the profile with).
add_library(paddock_web_sqlite3 STATIC "${PADDOCK_WEB_SQLITE_DIR}/sqlite3.c")
target_include_directories(paddock_web_sqlite3 SYSTEM PUBLIC "${PADDOCK_WEB_SQLITE_DIR}")
target_compile_definitions(paddock_web_sqlite3 PRIVATE SQLITE_THREADSAFE=0
  SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_MEMSTATUS=0)
target_compile_options(paddock_web_sqlite3 PRIVATE -w)
# FindSQLite3 keeps a target that already exists.
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES INTERFACE_LINK_LIBRARIES paddock_web_sqlite3)
set(SQLite3_INCLUDE_DIR "${PADDOCK_WEB_SQLITE_DIR}" CACHE PATH "" FORCE)
set(SQLite3_LIBRARY "${CMAKE_BINARY_DIR}/libpaddock_web_sqlite3.a" CACHE FILEPATH "" FORCE)

# The stb libraries' code and what a page lacks of the C library (cmake/web/compat).
add_library(paddock_web_libs STATIC "${CMAKE_SOURCE_DIR}/cmake/web/compat/paddock_web_libs.c")
target_include_directories(paddock_web_libs SYSTEM PRIVATE "${_hdr}/stb")
target_compile_options(paddock_web_libs PRIVATE -w)

# pkg-config's view: stb and tinygltf's folder, Bullet's headers, emscripten's OpenAL.
file(WRITE "${_web}/pkgconfig/stb.pc" "Name: stb\nDescription: stb\nVersion: 0\nCflags: -I${_hdr}/stb\n")
file(WRITE "${_web}/pkgconfig/bullet.pc"
  "Name: bullet\nDescription: Bullet\nVersion: 3.24\nCflags: -I${_bullet_src}\n")
file(WRITE "${_web}/pkgconfig/openal.pc" "Name: openal\nDescription: OpenAL\nVersion: 1.1\n")
set(ENV{PKG_CONFIG_LIBDIR} "${_web}/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# C++ exceptions are on (the JSON reader and the sound synthesiser throw and catch); no
# threads, so the page needs no cross-origin isolation: what the desktop runs on a worker
# runs in place (std::launch::deferred in the engine's scene loader).
add_compile_options(-fexceptions)
# What emscripten's C++ library lacks (cmake/web/compat: <coroutine>, std::bit_cast, OpenAL
# Soft's extension names).
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/compat")
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/compat/paddock_web_compat.h"
  -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
