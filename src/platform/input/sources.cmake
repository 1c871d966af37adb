# Input: keys, named axes and buttons, mouse, touches, tilt, and the source interface the
# window backend and the scripted runs implement.
list(APPEND PLATFORM_SOURCES
  input/IInputSource.cpp
  input/Input.cpp
  input/InputBindings.cpp
  input/KeyCode.cpp
)
