# User interface: canvases, anchored rectangles, graphics, controls and the pointer router.
# Retained and headless: the window backend only draws these objects and feeds events in.
list(APPEND PLATFORM_SOURCES
  ui/Button.cpp
  ui/Canvas.cpp
  ui/Dropdown.cpp
  ui/DropdownBlocker.cpp
  ui/DropdownItem.cpp
  ui/Graphic.cpp
  ui/Image.cpp
  ui/InputField.cpp
  ui/RectTransform.cpp
  ui/Screen.cpp
  ui/Selectable.cpp
  ui/Slider.cpp
  ui/Text.cpp
  ui/Toggle.cpp
  ui/UIEvents.cpp
  ui/UIInput.cpp
  ui/UINavigation.cpp
  ui/VectorShape.cpp
)
