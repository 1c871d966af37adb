# Unity builds (CMAKE_UNITY_BUILD, on in scripts/test) compile each target's sources in batches:
# the heavy headers (the standard library, GoogleTest, Bullet) are parsed once per batch instead
# of once per file, which halves a clean build on two cores.
#
# A source whose file-local names (anonymous namespace, static) clash with a neighbour's in its
# batch compiles alone; list it here. The glTF parser compiles alone because it expands the
# parser's implementation, which must not leak into its neighbours.
set(PADDOCK_UNITY_ALONE
  src/engine/audio/SineTable.cpp
  src/engine/bullet/StaticSetBroadphase.cpp
  src/engine/gl/GlShadowMap.cpp
  src/engine/gltf/TinyGltfParser.cpp
  src/platform/input/Input.cpp
  src/platform/render/Material.cpp
  src/platform/render/Texture2D.cpp
  tests/engine/bullet/MeshShapeTest.cpp
  tests/engine/bullet/StaticRayGridTest.cpp
  tests/vehicle/CarCollidersTest.cpp
  tests/vehicle/SkidEffectsTest.cpp
  tools/trackbuilder/MeshMaker.cpp
  tools/trackbuilder/SceneryKit.cpp
  tools/trackbuilder/TrackBuilder.cpp
  tools/trackbuilder/VenueScenery.cpp)

foreach(f ${PADDOCK_UNITY_ALONE})
  # The property belongs to the folder whose CMakeLists.txt adds the source.
  get_filename_component(_dir ${CMAKE_SOURCE_DIR}/${f} DIRECTORY)
  while(NOT EXISTS ${_dir}/CMakeLists.txt)
    get_filename_component(_dir ${_dir} DIRECTORY)
  endwhile()
  set_source_files_properties(${CMAKE_SOURCE_DIR}/${f} DIRECTORY ${_dir}
                              PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
