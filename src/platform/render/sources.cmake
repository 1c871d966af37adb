# Scene data the renderer draws and the game logic reads (no drawing here).
list(APPEND PLATFORM_SOURCES
  render/Bounds.cpp
  render/Mesh.cpp
  render/Texture2D.cpp
  render/Material.cpp
  render/Model.cpp
  render/Renderer.cpp
  render/MeshFilter.cpp
  render/MeshRenderer.cpp
  render/MeshInstances.cpp
  render/LODGroup.cpp
  render/SplatMap.cpp
  render/TerrainData.cpp
  render/Terrain.cpp
  # Cameras, lights, effects and their maths.
  Matrix4x4.cpp
  render/Animator.cpp
  render/Camera.cpp
  render/Display.cpp
  render/DisplaySettings.cpp
  render/FlareLayer.cpp
  render/GL.cpp
  render/Light.cpp
  render/ParticleSystem.cpp
  render/SkidMarks.cpp
  render/DebugLines.cpp
  render/QualitySettings.cpp
  render/RenderSettings.cpp
  render/RenderTexture.cpp
  render/Skybox.cpp
  render/TextMesh.cpp
)
# PNG decoding for textures; the link waits until the platform target exists.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
cmake_language(DEFER CALL target_link_libraries paddock_platform PRIVATE PkgConfig::STB)
