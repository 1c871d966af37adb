# The layers as the compiler sees them. Each layer compiles against an include root in the build
# tree that links to the source folders it may use and to nothing else, so including a folder
# outside its layer is "No such file or directory". The headers of the libraries the backends
# wrap sit in the system include directories, where any source would find them; platform/ and
# the game folders also search a directory of stand-ins for them first, each of which stops the
# build with a message that says where the service is. tests/layers checks all of it from
# outside, with the real compile commands.

set(PADDOCK_LAYER_DIR "${CMAKE_BINARY_DIR}/layers")
set(PADDOCK_FORBIDDEN_INCLUDE_DIR "${PADDOCK_LAYER_DIR}/forbidden")

# paddock_include_root(root folder...): ${PADDOCK_LAYER_DIR}/<root> holding one link per
# src/<folder>, and nothing else.
function(paddock_include_root root)
  set(dir "${PADDOCK_LAYER_DIR}/${root}")
  file(MAKE_DIRECTORY "${dir}")
  # A folder dropped from the list loses its link (file(REMOVE) takes the link, not the folder).
  file(GLOB present RELATIVE "${dir}" "${dir}/*")
  foreach(entry ${present})
    if(NOT entry IN_LIST ARGN AND IS_SYMLINK "${dir}/${entry}")
      file(REMOVE "${dir}/${entry}")
    endif()
  endforeach()
  foreach(folder ${ARGN})
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${dir}/${folder}" SYMBOLIC)
  endforeach()
endfunction()

# paddock_forbid_headers(what instead [path...] [FOLDERS folder...]): a stand-in for every header
# of a library found at `path` (a file or a directory, relative to the compiler's system include
# directories). A FOLDERS directory is one its backend puts on the include path itself, so its
# headers get a stand-in under both names (<SDL2/SDL.h> and <SDL.h>).
function(paddock_forbid_headers what instead)
  cmake_parse_arguments(F "" "" "FOLDERS" ${ARGN})
  foreach(sysdir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    foreach(path ${F_UNPARSED_ARGUMENTS} ${F_FOLDERS})
      if(IS_DIRECTORY "${sysdir}/${path}")
        file(GLOB_RECURSE headers RELATIVE "${sysdir}" "${sysdir}/${path}/*")
      elseif(EXISTS "${sysdir}/${path}")
        set(headers "${path}")
      else()
        set(headers "")
      endif()
      foreach(header ${headers})
        set(names "${header}")
        if(path IN_LIST F_FOLDERS)
          string(LENGTH "${path}/" skip)
          string(SUBSTRING "${header}" ${skip} -1 inside)
          list(APPEND names "${inside}")
        endif()
        foreach(name ${names})
          set(text "#error \"<${name}> is ${what}, which only its backend includes: ${instead}\"\n")
          file(CONFIGURE OUTPUT "${PADDOCK_FORBIDDEN_INCLUDE_DIR}/${name}" CONTENT "${text}" @ONLY)
        endforeach()
      endforeach()
    endforeach()
  endforeach()
endfunction()

file(MAKE_DIRECTORY "${PADDOCK_FORBIDDEN_INCLUDE_DIR}")
paddock_forbid_headers("SQLite (engine/sqlite)" "the profile is platform/PlayerPrefs.h"
  sqlite3.h sqlite3ext.h)
paddock_forbid_headers("SDL (engine/sdl)" "input is platform/input/"
  FOLDERS SDL2)
paddock_forbid_headers("OpenGL (engine/gl)" "drawing is platform/render/"
  GL GLES GLES2 GLES3 EGL KHR)
paddock_forbid_headers("OpenAL (engine/openal)" "sound is platform/audio/"
  AL)
paddock_forbid_headers("Bullet (engine/bullet)" "physics is platform/physics/"
  FOLDERS bullet)
paddock_forbid_headers("the glTF parser (engine/gltf)" "models are platform/render/Model.h"
  tiny_gltf.h)

# platform/ sees itself only.
paddock_include_root(platform platform)
# The backends see platform/ (through paddock_platform) and engine/.
paddock_include_root(engine engine)

# paddock_game_folder(name sources...): the object library of a game folder. It sees platform/,
# itself and the game folders PADDOCK_GAME_USES_<name> lists; the folders' objects make up
# paddock_game together.
function(paddock_game_folder name)
  if(NOT DEFINED PADDOCK_GAME_USES_${name})
    message(FATAL_ERROR "game folder ${name}: say which game folders its sources use with "
                        "PADDOCK_GAME_USES_${name} in the top CMakeLists.txt")
  endif()
  paddock_include_root(${name} ${name} ${PADDOCK_GAME_USES_${name}})
  add_library(paddock_${name}_objects OBJECT ${ARGN})
  target_include_directories(paddock_${name}_objects BEFORE PRIVATE
    "${PADDOCK_FORBIDDEN_INCLUDE_DIR}" "${PADDOCK_LAYER_DIR}/${name}")
  target_link_libraries(paddock_${name}_objects PUBLIC paddock_platform)
  set_property(GLOBAL APPEND PROPERTY PADDOCK_GAME_FOLDERS ${name})
endfunction()
