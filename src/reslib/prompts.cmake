target_sources(mtgui PRIVATE
  Prompts.h Prompts.cpp
)
