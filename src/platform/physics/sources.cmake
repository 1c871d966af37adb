# Physics components and the service interface; a backend (engine/bullet) does the simulation.
list(APPEND PLATFORM_SOURCES
  physics/Physics.cpp
  physics/Rigidbody.cpp
  physics/Collider.cpp
  physics/BoxCollider.cpp
  physics/SphereCollider.cpp
  physics/CapsuleCollider.cpp
  physics/MeshCollider.cpp
  physics/TerrainCollider.cpp
  physics/WheelCollider.cpp
)
