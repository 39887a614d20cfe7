#pragma once
// Pictures the widget style draws from its own resources, made ready before
// the first paint without Qt's image reader: the reader loads every image-format
// plug-in (nine libraries, about 6 ms and 1.7 MB) before it tries its built-in
// PNG decoder, and the style's group-box frame would be the only picture read
// at start-up.

// Decodes the Fusion style's group-box frame and puts it in the pixmap cache
// under the name the style looks for. Call after the application object is
// made; where anything fails the style reads the picture itself as before.
void preloadStyleImages();
