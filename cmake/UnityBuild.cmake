# Unity builds (CMAKE_UNITY_BUILD, on in scripts/test) compile each target's sources in batches:
# the heavy headers (the standard library, GoogleTest, Bullet) are parsed once per batch instead
# of once per file, which halves a clean build on two cores.
#
# A source whose file-local names (anonymous namespace, static) clash with a neighbour's in its
# batch compiles alone; list it here. The glTF parser compiles alone because it expands the
# parser's implementation, which must not leak into its neighbours. The race manager compiles
# alone because its coroutine frames hold file-local types, which GCC flags
# (-Wsubobject-linkage) when the file is included into a batch.
set(PADDOCK_UNITY_ALONE
  src/engine/audio/SineTable.cpp
  src/engine/bullet/StaticSetBroadphase.cpp
  src/engine/gl/GlShadowMap.cpp
  src/engine/gltf/TinyGltfParser.cpp
  src/platform/input/Input.cpp
  src/platform/render/Material.cpp
  src/platform/render/Texture2D.cpp
  src/race/RaceManager.cpp
  tests/engine/bullet/MeshShapeTest.cpp
  tests/engine/bullet/StaticRayGridTest.cpp
  tests/vehicle/CarCollidersTest.cpp
  tests/vehicle/SkidEffectsTest.cpp
  tools/trackbuilder/MeshMaker.cpp
  tools/trackbuilder/SceneryKit.cpp
  tools/trackbuilder/TrackBuilder.cpp
  tools/trackbuilder/VenueScenery.cpp)

# The property belongs to the folder whose CMakeLists.txt adds the source; going through the
# targets finds that folder, and skips sources this configuration does not build (the tests
# without PADDOCK_TESTS, the tools in the browser build).
list(TRANSFORM PADDOCK_UNITY_ALONE PREPEND "${CMAKE_SOURCE_DIR}/")
paddock_collect_targets("${CMAKE_SOURCE_DIR}" _unity_targets)
foreach(t ${_unity_targets})
  get_target_property(_sources ${t} SOURCES)
  get_target_property(_dir ${t} SOURCE_DIR)
  if(NOT _sources)
    continue()
  endif()
  foreach(s ${_sources})
    if(NOT IS_ABSOLUTE "${s}")
      set(s "${_dir}/${s}")
    endif()
    cmake_path(NORMAL_PATH s)
    if(s IN_LIST PADDOCK_UNITY_ALONE)
      set_source_files_properties(${s} DIRECTORY ${_dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endforeach()
