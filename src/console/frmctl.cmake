target_sources(mtgui PRIVATE
  frmCtl.h frmCtl.cpp
)
