#pragma once
// The system's border, menu, caption and scroll-bar sizes, from the widget
// style, in pixels and in twips (times the vertical twips per pixel, rounded).
namespace core {

int borderWidthPixels();
int borderHeightPixels();
int menuHeightPixels();
int captionHeightPixels();
int scrollArrowWidthPixels();

int GetBorderWidthTwips();
int GetBorderHeightTwips();
int GetMenuHeightTwips();
int GetCaptionHeightTwips();
int GetScrollArrowWidthTwips();

} // namespace core
