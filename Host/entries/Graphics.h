// Host entries of the family "Pictures and graphics": every name the SDK's Linux glue asks for
// in it, with the C type the glue calls it as.
//
//   X(Name, Status, CType, AltCType)
//
// Status: Answered (the host has the entry, with exactly CType), Headless
// (deliberately unanswered: a headless host has no drawing, pictures,
// sockets, windows or IDE dialogs), Later (not answered yet). AltCType is
// the second type the glue casts the same answer to, or none.
#pragma once

#define ZKV_GRAPHICS_ENTRIES(X) \
  X(PluginPictureGetType, Headless, RBInteger(*)(REALpicture), none) \
  X(REALBuildPictureFromBuffer, Headless, REALpicture(*)(uint32_t, uint32_t, RBPixelType, void*, uint32_t), none) \
  X(REALBuildPictureFromPictureDescription, Headless, REALpicture(*)(REALpictureDescription *, RBBoolean), none) \
  X(REALDrawPicturePrimitive, Headless, void (*)(REALgraphics, REALpicture, const Rect *, int), none) \
  X(REALGetControlGraphics, Headless, REALgraphics(*)(REALcontrolInstance), none) \
  X(REALGetGraphicsFontStyle, Headless, void (*)(REALgraphics, REALfontStyle* ), none) \
  X(REALGetGraphicsOrigin, Headless, void(*)(REALgraphics, int32_t *, int32_t *), none) \
  X(REALGetPictureMask, Headless, REALpicture (*)(REALpicture, RBBoolean), none) \
  X(REALGraphicsDC, Headless, unsigned long (*)(REALgraphics), none) \
  X(REALGraphicsGdkDrawable, Headless, void *(*)(REALgraphics), none) \
  X(REALLockPictureDescription, Headless, RBBoolean(*)(REALpicture, REALpictureDescription *, uint32_t), none) \
  X(REALPictureClearCache, Headless, void (*)(REALpicture), none) \
  X(REALSetGraphicsOrigin, Headless, void(*)(REALgraphics, int32_t, int32_t), none) \
  X(REALSetGraphicsStyle, Headless, void (*)(REALgraphics, REALfontStyle* ), none) \
  X(RuntimeGraphicsDrawLine, Headless, void(*)(REALgraphics, RBInteger, RBInteger, RBInteger, RBInteger), void(*)(REALgraphics, double, double, double, double)) \
  X(RuntimeGraphicsDrawString, Headless, void(*)(REALgraphics, REALstring, RBInteger, RBInteger, RBInteger), void(*)(REALgraphics, REALstring, double, double, double)) \
  X(RuntimeGraphicsStringHeight, Headless, RBInteger(*)(REALgraphics, REALstring, RBInteger), double(*)(REALgraphics, REALstring, double)) \
  X(RuntimeGraphicsStringWidth, Headless, RBInteger(*)(REALgraphics, REALstring), double(*)(REALgraphics, REALstring)) \
  X(RuntimeGraphicsTextAscent, Headless, RBInteger(*)(REALgraphics), double(*)(REALgraphics)) \
  X(RuntimeGraphicsTextHeight, Headless, RBInteger(*)(REALgraphics), double(*)(REALgraphics)) \
  X(lockPictureDescription, Headless, void (*)(REALpicture, REALpictureDescription *), none) \
  X(newPicture, Headless, REALpicture(*)(RBInteger, RBInteger, RBInteger), none) \
  X(pluginPictureGraphicsGetter, Headless, REALgraphics(*)(REALpicture), none) \
  X(unlockPictureDescription, Headless, void (*)(REALpicture), none)
