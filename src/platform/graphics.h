// The drawing surface (640 × 720 palette indices, rows 480–719 off-screen) and the drawing calls
// of the old graphics library, by their names. Every call clips to the surface.
#pragma once

#include <cstdint>
#include <string>

namespace zu {

struct Rect {
  int16_t left, top, right, bottom;  // inclusive
};

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;    // visible rows
inline constexpr int kSurfaceHeight = 720;   // visible + off-screen rows

enum FillStyle { EMPTY_FILL = 0, SOLID_FILL = 1 };
enum LineStyle { SOLID_LINE = 0, DOTTED_LINE = 1 };
enum WriteMode { COPY_PUT = 0, XOR_PUT = 1 };
enum TextJustify { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };

// Mode. EnterGraphicsMode loads the default VGA palette and clears the surface; on failure it
// returns false and `reason` says why (the caller prints the driver message and exits).
[[nodiscard]] bool EnterGraphicsMode(std::string& reason);
void restorecrtmode();
bool InGraphicsMode();

int getmaxx();  // 639
int getmaxy();  // 479

void setrgbpalette(int index, int red, int green, int blue);  // 6-bit levels
struct PaletteEntry { uint8_t red, green, blue; };           // 6-bit levels
const PaletteEntry* CurrentPalette();                          // 256 entries

void setcolor(int color);
int getcolor();
void setfillstyle(int pattern, int color);
void setlinestyle(int style, unsigned pattern, int thickness);
void setwritemode(int mode);
int getwritemode();
void settextjustify(int horizontal, int vertical);
void gettextjustify(int& horizontal, int& vertical);

void putpixel(int x, int y, int color);
int getpixel(int x, int y);  // 0 outside the surface

void bar(int left, int top, int right, int bottom);        // filled, no outline, copy mode
void rectangle(int left, int top, int right, int bottom);  // colour, line style, write mode
void line(int x1, int y1, int x2, int y2);
void moveto(int x, int y);
void lineto(int x, int y);
int getx();
int gety();

// Text in the 8 × 8 font; `text` is CP866. Drawn in the current colour, justified as set.
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);   // 8 per character
int textheight(const char* text);  // 8

// Saving and restoring rectangles. The buffer holds a 4-byte header (width − 1, height − 1 as
// 16-bit words) and the pixels; putimage always copies.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* buffer);
void putimage(int left, int top, const void* buffer, int op);

// The whole surface, row-major, 640 bytes a row (for backends and tests).
uint8_t* SurfacePixels();
// Set whenever the visible part changed since the last ClearScreenChanged.
bool ScreenChanged();
void ClearScreenChanged();

}  // namespace zu
