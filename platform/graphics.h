// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Our stand-in for the graphics library the program was written for: graphics
// mode, palette, viewports, solid bars and ellipses, stroked text. Only what
// the program uses, each behaving as the old library did.
#pragma once

// Result codes (graphresult).
enum graphics_errors {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
    grInvalidVersion = -18
};

enum { DETECT = 0, VGA = 9, VGAHI = 2 };
enum font_names { DEFAULT_FONT = 0, TRIPLEX_FONT = 1, SMALL_FONT = 2 };
enum { HORIZ_DIR = 0, VERT_DIR = 1, USER_CHAR_SIZE = 0 };
enum text_just { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };
enum fill_patterns { EMPTY_FILL = 0, SOLID_FILL = 1 };

struct palettetype {
    unsigned char size;
    signed char colors[17];
};

// The linked-in driver and fonts, registered before use.
struct bgi_driver {
    const char* name;
};
struct stroked_font;
extern const bgi_driver EGAVGA_driver;
extern const stroked_font& small_font;
extern const stroked_font& triplex_font;

int registerbgidriver(const bgi_driver& driver);
int registerbgifont(const stroked_font& font);
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult();
const char* grapherrormsg(int errorcode);
void closegraph();
bool graphics_open();

void cleardevice();
void getpalette(palettetype* palette);
void setrgbpalette(int colornum, int red, int green, int blue);

void setviewport(int left, int top, int right, int bottom, int clip);
int getmaxx();
int getmaxy();

void setcolor(int colour);
int getcolor();
void setfillstyle(int pattern, int colour);
void bar(int left, int top, int right, int bottom);
void fillellipse(int x, int y, int xradius, int yradius);

void moveto(int x, int y);
void moverel(int dx, int dy);
int getx();
int gety();

void settextstyle(int font, int direction, int charsize);
void setusercharsize(int multx, int divx, int multy, int divy);
void settextjustify(int horiz, int vert);
void outtext(const char* textstring);
void outtextxy(int x, int y, const char* textstring);
int textwidth(const char* textstring);
int textheight(const char* textstring);
