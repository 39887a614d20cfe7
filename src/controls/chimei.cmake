# The stop-name strip: glyph sampling, layout, strip drawing and scroll model
# in the core; the control itself in the gui library.
set(_d ${CMAKE_CURRENT_LIST_DIR})
target_sources(mtcore PRIVATE
  ${_d}/GlyphDots.h ${_d}/GlyphDots.cpp
  ${_d}/ChimeiLayout.h ${_d}/ChimeiLayout.cpp
  ${_d}/ChimeiStrip.h ${_d}/ChimeiStrip.cpp
  ${_d}/ScrollModel.h ${_d}/ScrollModel.cpp
)
target_sources(mtgui PRIVATE
  ${_d}/ChimeiCtl_DX.h ${_d}/ChimeiCtl_DX.cpp
)
